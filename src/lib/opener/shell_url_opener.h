#pragma once
// Opens links with Windows' default handler for their scheme (ShellExecuteW
// with the "open" verb).
#include <functional>
#include <optional>
#include <string>

#include "common/host_services.h"

namespace orvella {

class ShellUrlOpener final : public UrlOpener {
 public:
  // Hands one UTF-16 URL to the shell; returns an error sentence when it could
  // not be handed over.
  using ShellOpen = std::function<std::optional<std::string>(const std::wstring& url)>;

  ShellUrlOpener();  // asks the shell for real
  explicit ShellUrlOpener(ShellOpen shellOpen);

  std::optional<std::string> open(const std::string& url, const std::optional<std::string>& with) override;

 private:
  ShellOpen shellOpen_;
};

inline constexpr const char* kShellOpenFailed =
    "ORVELLA could not hand the link to Windows. Check that a web browser is set as the default app.";

}  // namespace orvella

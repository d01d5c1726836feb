#pragma once
// Opens links with the desktop's default handler through xdg-open.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/host_services.h"

namespace orvella {

class XdgUrlOpener final : public UrlOpener {
 public:
  // Starts a program from an argument vector (no shell) without waiting for
  // it; returns an error sentence when it could not be started.
  using Spawn = std::function<std::optional<std::string>(const std::vector<std::string>& argv)>;

  XdgUrlOpener();  // spawns for real
  explicit XdgUrlOpener(Spawn spawn);

  std::optional<std::string> open(const std::string& url, const std::optional<std::string>& with) override;

 private:
  Spawn spawn_;
};

// posix_spawnp with stdin and stdout on /dev/null; the child is reaped on a
// detached thread so the caller never blocks.
std::optional<std::string> spawnDetached(const std::vector<std::string>& argv);

inline constexpr const char* kOpenerUnavailable =
    "ORVELLA could not hand the link to the system. Check that xdg-open is installed.";

}  // namespace orvella

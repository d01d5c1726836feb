#include "opener/open_url_command.h"

#include "opener/url_scope.h"

namespace orvella {

CommandOutcome openUrlCommand(UrlOpener& opener, const std::string& url, const std::optional<std::string>& with) {
  // Letting the page name the program would let page input choose what runs.
  if (with) return CommandOutcome::failure(kOpenWithRefused);
  if (!isUrlInOpenerScope(url)) return CommandOutcome::failure(kUrlOutsideScope);
  if (auto error = opener.open(url, std::nullopt)) return CommandOutcome::failure(*error);
  return CommandOutcome::success();
}

}  // namespace orvella

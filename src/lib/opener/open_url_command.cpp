#include "opener/open_url_command.h"

#include "opener/url_scope.h"

namespace orvella {

Outcome<> openUrlCommand(UrlOpener& opener, const std::string& url, const std::optional<std::string>& with) {
  // Letting the page name the program would let page input choose what runs.
  if (with) return Outcome<>::failure(kOpenWithRefused);
  if (!isUrlInOpenerScope(url)) return Outcome<>::failure(kUrlOutsideScope);
  if (auto error = opener.open(url, std::nullopt)) return Outcome<>::failure(*error);
  return Outcome<>::success();
}

}  // namespace orvella

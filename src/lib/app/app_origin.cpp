#include "app/app_origin.h"

#include "app/app_identity.h"

namespace orvella::app {

bool isAppOriginUri(std::string_view uri) {
  const std::string_view origin = kUiOrigin;
  if (uri.substr(0, origin.size()) != origin) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace orvella::app

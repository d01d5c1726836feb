#include "app/deep_links.h"

#include <glib.h>

#include <string_view>

#include "app/app_identity.h"

namespace orvella::app {

std::vector<std::string> deepLinksIn(const std::vector<std::string>& arguments) {
  std::vector<std::string> links;
  for (const auto& argument : arguments) {
    // URI schemes compare case-insensitively; g_uri_peek_scheme lower-cases.
    const char* scheme = g_uri_peek_scheme(argument.c_str());
    if (scheme != nullptr && std::string_view(scheme) == kDeepLinkScheme) links.push_back(argument);
  }
  return links;
}

}  // namespace orvella::app

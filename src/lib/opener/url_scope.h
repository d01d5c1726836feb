#pragma once
#include <string_view>

namespace orvella {

// Links the host hands to the system: web pages, mail and phone numbers only.
// Control characters are never passed on.
bool isUrlInOpenerScope(std::string_view url);

}  // namespace orvella

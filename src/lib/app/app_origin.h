#pragma once
#include <string_view>

namespace orvella::app {

// True for "orvella://app" and any URI below it; "orvella://app.evil/" and
// "orvella://apple/" are not the app's origin.
bool isAppOriginUri(std::string_view uri);

}  // namespace orvella::app

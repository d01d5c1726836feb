#pragma once
#include <webkit2/webkit2.h>

namespace orvella::app {

// Keeps every frame of the view on orvella://app: navigations elsewhere and
// new-window requests are refused. External links go through the opener.
void applyNavigationPolicy(WebKitWebView* view);

}  // namespace orvella::app

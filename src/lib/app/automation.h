#pragma once
// WebDriver support, switched on only by the --automation flag: WebKitWebDriver
// starts the app and drives its one web view.
#include <webkit2/webkit2.h>

namespace orvella::app {

// *view is read when the driver asks for a view, so it may be set later.
void allowAutomation(WebKitWebContext* context, WebKitWebView** view);

}  // namespace orvella::app

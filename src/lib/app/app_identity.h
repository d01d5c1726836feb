#pragma once
// Fixed identity and window settings of the desktop app.

namespace orvella::app {

inline constexpr const char* kApplicationId = "com.orvella.companion";
inline constexpr const char* kProductName = "ORVELLA";
inline constexpr const char* kWindowName = "main";
inline constexpr const char* kWindowTitle = "ORVELLA";
inline constexpr int kDefaultWidth = 1440;
inline constexpr int kDefaultHeight = 900;
inline constexpr int kMinimumWidth = 1060;
inline constexpr int kMinimumHeight = 700;

// The embedded UI is served under this scheme and host; the origin is
// "orvella://app", which the local services allow for CORS.
inline constexpr const char* kUiScheme = "orvella";
inline constexpr const char* kUiHost = "app";
inline constexpr const char* kUiOrigin = "orvella://app";
inline constexpr const char* kStartPage = "orvella://app/index.html";

inline constexpr const char* kDeepLinkScheme = "eveauth-orvella";
inline constexpr const char* kDeepLinkEvent = "deep-link://new-url";

// Name WebDriver asks for as "browserName".
inline constexpr const char* kAutomationBrowserName = "orvella";
inline constexpr const char* kAutomationFlag = "--automation";
// With --automation: stay the one instance, so a test can hand a second start
// (a deep link from the desktop) over to the driven copy.
inline constexpr const char* kKeepSingleInstanceFlag = "--keep-single-instance";

// Script message handler that carries host commands from the page.
inline constexpr const char* kBridgeHandlerName = "orvella";

}  // namespace orvella::app

#include "app/navigation_policy.h"

#include <string_view>

#include "app/app_origin.h"

namespace orvella::app {
namespace {

// Frames created by the app's own pages may start empty; those inherit the
// app's origin.
bool isAllowedTarget(std::string_view uri) {
  return isAppOriginUri(uri) || uri == "about:blank" || uri == "about:srcdoc";
}

gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
      WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      if (uri != nullptr && isAllowedTarget(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    default:
      return FALSE;  // responses: WebKit's default handling
  }
}

// No second window or web view is ever created.
GtkWidget* refuseNewView(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

void applyNavigationPolicy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(decidePolicy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(refuseNewView), nullptr);
}

}  // namespace orvella::app

#include "app/automation.h"

#include "app/app_identity.h"

namespace orvella::app {
namespace {

WebKitWebView* provideView(WebKitAutomationSession*, gpointer view) {
  return *static_cast<WebKitWebView**>(view);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, kAutomationBrowserName);
  webkit_application_info_set_version(info, 0, 9, 43);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(provideView), view);
}

}  // namespace

void allowAutomation(WebKitWebContext* context, WebKitWebView** view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(onAutomationStarted), view);
}

}  // namespace orvella::app

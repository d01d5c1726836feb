#include "app/web_view_setup.h"

#include <utility>

#include "app/app_identity.h"
#include "app/link_click_script.h"
#include "app/navigation_policy.h"
#include "app/ui_scheme_handler.h"
#include "graphics/gpu_presence.h"

namespace orvella::app {
namespace {

// Marks the page as drawn without a GPU, so its styles can leave out the
// full-window glows and shadows that the CPU would repaint on every scroll.
constexpr const char* kPlainDrawingMark = R"JS(
(() => {
  const mark = () => document.documentElement.setAttribute('data-drawing', 'plain');
  if (document.documentElement) mark();
  else document.addEventListener('readystatechange', mark, { once: true });
})();
)JS";

void markPlainDrawing(WebKitUserContentManager* contentManager) {
  WebKitUserScript* script = webkit_user_script_new(kPlainDrawingMark, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager, script);
  webkit_user_script_unref(script);
}

}  // namespace

WebKitWebContext* createWebContext(const WebViewOptions& options, std::shared_ptr<ReplyTexts> replyTexts) {
  gchar* dataDirectory = g_build_filename(g_get_user_data_dir(), kApplicationId, "webkit", nullptr);
  gchar* cacheDirectory = g_build_filename(g_get_user_cache_dir(), kApplicationId, "webkit", nullptr);
  WebKitWebsiteDataManager* dataManager = webkit_website_data_manager_new(
      "base-data-directory", dataDirectory, "base-cache-directory", cacheDirectory, nullptr);
  g_free(dataDirectory);
  g_free(cacheDirectory);

  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(dataManager);
  g_object_unref(dataManager);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  registerUiScheme(context, options.uiFiles, std::move(replyTexts));
  return context;
}

WebKitUserContentManager* createContentManager() {
  WebKitUserContentManager* contentManager = webkit_user_content_manager_new();
  addLinkClickRule(contentManager);
  return contentManager;
}

WebKitWebView* createWebView(WebKitWebContext* context, WebKitUserContentManager* contentManager, bool automation) {
  WebKitSettings* settings = webkit_settings_new_with_settings(
      "enable-developer-extras", FALSE, "javascript-can-open-windows-automatically", FALSE,
      "enable-back-forward-navigation-gestures", FALSE, nullptr);
  // Without a GPU, GL compositing runs on a software rasteriser and each change
  // on screen costs several frames; plain drawing keeps the page responsive.
  if (!graphics::gpuAvailable()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    markPlainDrawing(contentManager);
  }
  // is-controlled-by-automation is construct-only.
  GObject* object = static_cast<GObject*>(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                                       "user-content-manager", contentManager, "settings", settings,
                                                       "is-controlled-by-automation", automation ? TRUE : FALSE,
                                                       nullptr));
  g_object_unref(settings);
  if (object == nullptr || !WEBKIT_IS_WEB_VIEW(object)) return nullptr;
  WebKitWebView* view = WEBKIT_WEB_VIEW(object);
  applyNavigationPolicy(view);
  return view;
}

}  // namespace orvella::app

#include "app/link_click_script.h"

namespace orvella::app {
namespace {

// A link with an address, clicked with the primary button, without Meta or
// Alt, not already handled, either target="_blank" or with Ctrl or Shift held,
// and a web, mail or phone address: open it outside the web view instead.
constexpr const char* kLinkClickRule = R"JS(
(() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.orvella;
  if (!handler || window.__orvellaLinkClickRule) return;
  Object.defineProperty(window, '__orvellaLinkClickRule', { value: true });
  const externalProtocols = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const start = event.target instanceof Element ? event.target : null;
    const link = start && start.closest('a[href], area[href]');
    if (!link || typeof link.href !== 'string' || link.href === '') return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(link.href); } catch { return; }
    if (!externalProtocols.includes(url.protocol)) return;
    event.preventDefault();
    handler.postMessage({ cmd: 'plugin:opener|open_url', args: { url: url.href } }).catch(() => {});
  });
})();
)JS";

}  // namespace

void addLinkClickRule(WebKitUserContentManager* contentManager) {
  WebKitUserScript* script = webkit_user_script_new(kLinkClickRule, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contentManager, script);
  webkit_user_script_unref(script);
}

}  // namespace orvella::app

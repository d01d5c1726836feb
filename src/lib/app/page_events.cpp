#include "app/page_events.h"

namespace orvella::app {
namespace {

// ASCII-only JSON is also a valid JavaScript expression; broken UTF-8 is
// replaced rather than thrown on.
std::string asScriptLiteral(const Json& value) {
  return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

PageEventSink::~PageEventSink() { detach(); }

void PageEventSink::attach(WebKitWebView* view) {
  detach();
  view_ = view;
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void PageEventSink::detach() {
  if (view_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  view_ = nullptr;
}

void PageEventSink::emit(const std::string& name, const Json& payload) {
  std::string script = "window.dispatchEvent(new CustomEvent(" + asScriptLiteral(Json(name)) +
                       ", {detail: " + asScriptLiteral(payload) + "}));";
  mainThread_.post([this, script = std::move(script)] { dispatchInPage(script); });
}

void PageEventSink::dispatchInPage(const std::string& script) {
  if (view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace orvella::app

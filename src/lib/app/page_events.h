#pragma once
// Window events for the page: window.dispatchEvent(new CustomEvent(name, {detail})).
#include <webkit2/webkit2.h>

#include "common/host_services.h"

namespace orvella::app {

class PageEventSink final : public EventSink {
 public:
  explicit PageEventSink(MainThread& mainThread) : mainThread_(mainThread) {}
  ~PageEventSink() override;

  // Main thread only. Events emitted while no view is attached are dropped.
  void attach(WebKitWebView* view);
  void detach();

  // Any thread.
  void emit(const std::string& name, const Json& payload) override;

 private:
  void dispatchInPage(const std::string& script);

  MainThread& mainThread_;
  WebKitWebView* view_ = nullptr;  // weak
};

}  // namespace orvella::app

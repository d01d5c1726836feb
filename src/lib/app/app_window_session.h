#pragma once
// The window "main" with its web view: creation, the page's life (first load,
// web process failure) and teardown when the window closes.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "app/command_bridge.h"
#include "app/page_events.h"
#include "app/reply_texts.h"
#include "app/web_view_setup.h"

namespace orvella::app {

class AppWindowSession {
 public:
  struct Callbacks {
    std::function<void()> pageLoaded;         // first load of the start page finished
    std::function<void(int status)> failed;  // the page can never be shown; stop with this status
  };

  AppWindowSession(GtkApplication* application, CommandDispatcher& dispatcher, PageEventSink& events,
                   const WebViewOptions& options, Callbacks callbacks);
  ~AppWindowSession();
  AppWindowSession(const AppWindowSession&) = delete;
  AppWindowSession& operator=(const AppWindowSession&) = delete;

  // Creates the view and the window and starts loading the UI. False (with a
  // message on stderr) when the web view cannot be created.
  bool open();

 private:
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  static void onViewClose(WebKitWebView*, gpointer self);
  static void onWindowDestroyed(GtkWidget*, gpointer self);
  static void endWebProcess(WebKitWebView* view);

  GtkApplication* application_;
  PageEventSink& events_;
  WebViewOptions options_;
  Callbacks callbacks_;
  std::shared_ptr<ReplyTexts> replyTexts_;  // shared by the scheme and the bridge
  WebKitWebContext* context_;
  WebKitUserContentManager* contentManager_;
  std::unique_ptr<CommandBridge> bridge_;
  WebKitWebView* view_ = nullptr;  // owned by the window
  GtkWidget* window_ = nullptr;
  bool pageLoaded_ = false;
};

}  // namespace orvella::app

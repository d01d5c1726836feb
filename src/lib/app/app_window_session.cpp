#include "app/app_window_session.h"

#include <iostream>

#include "app/app_identity.h"
#include "app/automation.h"
#include "app/main_window.h"

namespace orvella::app {

AppWindowSession::AppWindowSession(GtkApplication* application, CommandDispatcher& dispatcher, PageEventSink& events,
                                   const WebViewOptions& options, Callbacks callbacks)
    : application_(application),
      events_(events),
      options_(options),
      callbacks_(std::move(callbacks)),
      replyTexts_(std::make_shared<ReplyTexts>()),
      context_(createWebContext(options, replyTexts_)),
      contentManager_(createContentManager()),
      bridge_(std::make_unique<CommandBridge>(dispatcher, contentManager_, replyTexts_)) {
  if (options_.automation) allowAutomation(context_, &view_);
}

AppWindowSession::~AppWindowSession() {
  events_.detach();
  if (view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(view_, this);
    endWebProcess(view_);
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
  bridge_.reset();
  g_object_unref(contentManager_);
  g_object_unref(context_);
}

bool AppWindowSession::open() {
  view_ = createWebView(context_, contentManager_, options_.automation);
  if (view_ == nullptr) {
    std::cerr << "ORVELLA could not create its web view. Check that WebKitGTK 4.1 is installed correctly.\n";
    return false;
  }
  bridge_->setView(view_);
  events_.attach(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), this);
  // WebDriver's "close window" reaches the app as the view's close request.
  if (options_.automation) g_signal_connect(view_, "close", G_CALLBACK(onViewClose), this);

  window_ = createMainWindow(application_, view_);
  g_signal_connect(window_, "destroy", G_CALLBACK(onWindowDestroyed), this);
  webkit_web_view_load_uri(view_, kStartPage);
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
  return true;
}

void AppWindowSession::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* session = static_cast<AppWindowSession*>(self);
  // A new page never reads the reply texts its predecessor left.
  if (event == WEBKIT_LOAD_STARTED) session->replyTexts_->clear();
  if (event != WEBKIT_LOAD_FINISHED || session->pageLoaded_) return;
  session->pageLoaded_ = true;
  if (session->callbacks_.pageLoaded) session->callbacks_.pageLoaded();
}

// Before the first page the web process cannot start at all (broken install,
// sandbox failure): say so and stop. Later a crash only costs the page, which
// is reloaded; everything the UI keeps is in its persistent storage.
void AppWindowSession::onWebProcessTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
  auto* session = static_cast<AppWindowSession*>(self);
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  if (!session->pageLoaded_) {
    std::cerr << "ORVELLA could not start its web view: the WebKitGTK web process stopped before the first page "
                 "was shown. Check that WebKitGTK 4.1 is installed correctly.\n";
    if (session->callbacks_.failed) session->callbacks_.failed(1);
    return;
  }
  webkit_web_view_load_uri(view, kStartPage);
}

void AppWindowSession::onViewClose(WebKitWebView*, gpointer self) {
  auto* session = static_cast<AppWindowSession*>(self);
  if (session->window_ != nullptr) gtk_widget_destroy(session->window_);
}

// A web process left to end on its own takes one to ten seconds after the
// window has gone (tearing down its software GL compositor), and the app's
// desktop session waits for it. What the page stored is already with WebKit's
// network process, which writes it out and ends on its own, so the page's
// process is ended at once.
void AppWindowSession::endWebProcess(WebKitWebView* view) {
  if (view != nullptr) webkit_web_view_terminate_web_process(view);
}

void AppWindowSession::onWindowDestroyed(GtkWidget*, gpointer self) {
  auto* session = static_cast<AppWindowSession*>(self);
  if (session->view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(session->view_, session);
    endWebProcess(session->view_);
  }
  session->events_.detach();
  session->bridge_->setView(nullptr);
  session->window_ = nullptr;
  session->view_ = nullptr;
}

}  // namespace orvella::app

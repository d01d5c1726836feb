#pragma once
// The GtkApplication: single instance per user session, command-line and
// deep-link handling, and the host services the page's commands reach.
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_window_session.h"
#include "app/glib_main_thread.h"
#include "app/page_events.h"
#include "bridge/command_dispatcher.h"
#include "listener/sso_listener.h"
#include "opener/xdg_url_opener.h"

namespace orvella::app {

class DesktopApp {
 public:
  // With automation the app accepts a WebDriver session and is not unique
  // (parallel test runs must not hand over to each other) unless
  // keepSingleInstance asks for the normal rule.
  DesktopApp(bool automation, bool keepSingleInstance);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  int run(int argc, char** argv);

 private:
  static gint onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self);
  int handleCommandLine(const std::vector<std::string>& arguments);
  bool openWindow();
  void announceDeepLinks(const std::vector<std::string>& links);

  bool automation_;
  // Shared host state comes first: commands and the listener thread reach it.
  SsoCallbackState ssoState_;
  GlibMainThread mainThread_;
  PageEventSink events_{mainThread_};
  XdgUrlOpener opener_;
  std::unique_ptr<Vault> vault_;
  std::unique_ptr<SaveFileDialog> saveDialog_;
  std::unique_ptr<CommandDispatcher> dispatcher_;
  GtkApplication* application_ = nullptr;
  std::unique_ptr<AppWindowSession> session_;
  std::optional<std::string> currentDeepLink_;
  std::vector<std::string> startupDeepLinks_;
  int exitStatus_ = 0;
};

}  // namespace orvella::app

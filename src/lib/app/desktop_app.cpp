#include "app/desktop_app.h"

#include <glib-unix.h>

#include <csignal>
#include <utility>

#include "app/app_identity.h"
#include "app/deep_links.h"
#include "app/gtk_save_dialog.h"
#include "embedded/ui_files.h"
#include "vault/platform_vault.h"

namespace orvella::app {

DesktopApp::DesktopApp(bool automation, bool keepSingleInstance)
    : automation_(automation), vault_(makePlatformVault()) {
  g_set_prgname(kApplicationId);
  g_set_application_name(kProductName);
  // Under a session bus a second start hands its arguments to the first copy
  // and exits; without one every start is its own primary.
  auto flags = static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_COMMAND_LINE |
                                              (automation_ && !keepSingleInstance ? G_APPLICATION_NON_UNIQUE : 0));
  application_ = gtk_application_new(kApplicationId, flags);
  saveDialog_ = makeSaveDialog(application_, automation_);
  HostContext host{mainThread_, events_, opener_, *vault_, ssoState_, GatewayEndpoints{}};
  host.saveDialog = saveDialog_.get();
  dispatcher_ = std::make_unique<CommandDispatcher>(std::move(host));
  g_signal_connect(application_, "command-line", G_CALLBACK(onCommandLine), this);
  // A session logout or `kill` ends the app the normal way (see the destructor),
  // so the web view's storage is written out.
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(signal, [](gpointer app) -> gboolean {
      g_application_quit(G_APPLICATION(app));
      return G_SOURCE_CONTINUE;
    }, application_);
  }
}

// The way out, after the window closed or a signal asked to quit: no sign-in
// return is taken any more (the port is free at once), then the page and its
// web process end, then the commands' threads (transfers still running are
// abandoned). Vault writes run on the main thread inside their command, so
// none is cut short.
DesktopApp::~DesktopApp() {
  stopSsoCallbackListener(ssoState_);
  session_.reset();
  dispatcher_.reset();
  g_object_unref(application_);
}

int DesktopApp::run(int argc, char** argv) {
  const int status = g_application_run(G_APPLICATION(application_), argc, argv);
  return exitStatus_ != 0 ? exitStatus_ : status;
}

gint DesktopApp::onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self) {
  gint argc = 0;
  gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
  std::vector<std::string> arguments;
  for (gint i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  g_strfreev(argv);
  return static_cast<DesktopApp*>(self)->handleCommandLine(arguments);
}

// The first call comes from this process's own start; later ones are second
// launches handing over. Those only update the deep link: the window is not
// raised or focused.
int DesktopApp::handleCommandLine(const std::vector<std::string>& arguments) {
  const auto links = deepLinksIn(arguments);
  if (!links.empty()) currentDeepLink_ = links.back();
  if (session_ == nullptr) {
    startupDeepLinks_ = links;
    if (!openWindow()) exitStatus_ = 1;
    return exitStatus_;
  }
  announceDeepLinks(links);
  return 0;
}

bool DesktopApp::openWindow() {
  // The window's WM_CLASS (instance and class) and its Wayland app ID are the
  // application ID, which is also the desktop entry's name and StartupWMClass:
  // launchers group the window with the entry. GTK's start-up derives the
  // class from the program name ("Com.…"), so it is set once GTK runs.
  gdk_set_program_class(kApplicationId);
  AppWindowSession::Callbacks callbacks;
  // A page only hears events once it is loaded, so the start's own links wait.
  callbacks.pageLoaded = [this] { announceDeepLinks(std::exchange(startupDeepLinks_, {})); };
  callbacks.failed = [this](int status) {
    exitStatus_ = status;
    g_application_quit(G_APPLICATION(application_));
  };
  session_ = std::make_unique<AppWindowSession>(application_, *dispatcher_, events_,
                                                WebViewOptions{embeddedUiFiles(), automation_}, std::move(callbacks));
  return session_->open();
}

void DesktopApp::announceDeepLinks(const std::vector<std::string>& links) {
  if (links.empty()) return;
  events_.emit(kDeepLinkEvent, Json(links));
}

}  // namespace orvella::app

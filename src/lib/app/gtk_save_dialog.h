#pragma once
// The save dialog on Linux: GTK's native file chooser, over the app's window.
#include <gtk/gtk.h>

#include <memory>

#include "common/host_services.h"

namespace orvella::app {

// Under --automation only, the environment variable ORVELLA_TEST_SAVE_FILE
// answers the dialog instead (the test names the file the "dialog" returns;
// empty means the player cancelled). Nothing the page sends can reach it.
std::unique_ptr<SaveFileDialog> makeSaveDialog(GtkApplication* application, bool automation);

}  // namespace orvella::app

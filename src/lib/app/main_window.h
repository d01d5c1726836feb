#pragma once
// The window "main": title, size limits and icons; holds the web view.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace orvella::app {

// Not centred: the window manager places it. The window takes the view.
GtkWidget* createMainWindow(GtkApplication* application, WebKitWebView* view);

}  // namespace orvella::app

#include "app/main_window.h"

#include "app/app_identity.h"

namespace orvella::app {
namespace {

constexpr const char* kIconResources[] = {
    "/com/orvella/companion/icons/32x32.png",
    "/com/orvella/companion/icons/128x128.png",
    "/com/orvella/companion/icons/256x256.png",
};

void setWindowIcons(GtkWindow* window) {
  GList* icons = nullptr;
  for (const char* resource : kIconResources) {
    if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(resource, nullptr)) icons = g_list_append(icons, icon);
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

}  // namespace

GtkWidget* createMainWindow(GtkApplication* application, WebKitWebView* view) {
  GtkWidget* widget = gtk_application_window_new(application);
  GtkWindow* window = GTK_WINDOW(widget);
  gtk_widget_set_name(widget, kWindowName);
  gtk_window_set_title(window, kWindowTitle);
  gtk_window_set_default_size(window, kDefaultWidth, kDefaultHeight);
  GdkGeometry limits{};
  limits.min_width = kMinimumWidth;
  limits.min_height = kMinimumHeight;
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_decorated(window, TRUE);
  gtk_window_set_deletable(window, TRUE);
  gtk_window_set_position(window, GTK_WIN_POS_NONE);
  gtk_window_set_keep_above(window, FALSE);
  gtk_window_set_skip_taskbar_hint(window, FALSE);
  setWindowIcons(window);

  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return widget;
}

}  // namespace orvella::app

#include "app/glib_main_thread.h"

#include <glib.h>

namespace orvella::app {

void GlibMainThread::post(std::function<void()> task) {
  auto* queued = new std::function<void()>(std::move(task));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      queued, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace orvella::app

#pragma once
#include "common/host_services.h"

namespace orvella::app {

// Queues tasks on the GLib default main context (the GTK main loop). Always
// queues, even from the main thread, so callers never re-enter themselves.
class GlibMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;
};

}  // namespace orvella::app

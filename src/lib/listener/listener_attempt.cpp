#include "listener/listener_attempt.h"

namespace orvella {

std::shared_ptr<ListenerAttempt> ListenerAttempt::create() {
  std::optional<WakeSignal> wake = WakeSignal::create();
  if (!wake) return nullptr;
  return std::make_shared<ListenerAttempt>(std::move(*wake));
}

void ListenerAttempt::abandon() { wake_.raise(); }

void ListenerAttempt::markClosed() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  closedChanged_.notify_all();
}

bool ListenerAttempt::waitUntilClosed(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return closedChanged_.wait_for(lock, limit, [this] { return closed_; });
}

}  // namespace orvella

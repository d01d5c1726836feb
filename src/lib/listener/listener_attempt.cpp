#include "listener/listener_attempt.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace orvella {

std::shared_ptr<ListenerAttempt> ListenerAttempt::create() {
  SocketHandle wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!wake) return nullptr;
  return std::make_shared<ListenerAttempt>(std::move(wake));
}

void ListenerAttempt::abandon() {
  const std::uint64_t one = 1;
  // Only fails when the counter is already far from zero: it is readable then.
  [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}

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

#pragma once
// The stop switch of one sign-in attempt's listener thread. A new attempt, or
// the UI giving up, ends a listener that is still waiting: its sockets close
// without a capture, and the caller waits until they are closed so the port is
// free again when it returns.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "listener/loopback_socket.h"

namespace orvella {

class ListenerAttempt {
 public:
  // Nothing when the system cannot give the attempt its wake-up signal.
  static std::shared_ptr<ListenerAttempt> create();

  // Watched by the listener thread beside its sockets; ready once abandoned.
  NativeSocket wakeSocket() const { return wake_.socket(); }

  void abandon();
  // The listener thread calls this after its last socket is closed.
  void markClosed();
  // True once the thread has closed its sockets (at once when it already has).
  bool waitUntilClosed(std::chrono::milliseconds limit);

  explicit ListenerAttempt(WakeSignal wake) : wake_(std::move(wake)) {}

 private:
  WakeSignal wake_;
  std::mutex mutex_;
  std::condition_variable closedChanged_;
  bool closed_ = false;
};

}  // namespace orvella

#pragma once
// The runner's "main thread": tasks posted from any thread wait in a queue
// until the runner's loop takes them.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "common/host_services.h"

namespace orvella {

class QueueMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override;
  // Blocks until a task is queued, then runs it on the calling thread.
  void runNext();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace orvella

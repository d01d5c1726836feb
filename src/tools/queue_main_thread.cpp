#include "queue_main_thread.h"

namespace orvella {

void QueueMainThread::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void QueueMainThread::runNext() {
  std::function<void()> task;
  {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return !queue_.empty(); });
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  task();
}

}  // namespace orvella

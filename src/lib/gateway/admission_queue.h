#pragma once
// A cap on the transfers running at once: at most `limit` run, the rest wait
// and start in the order they arrived. Kept apart from the HTTP library so
// every platform's client follows the same rule. Not thread-safe: one owner.
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace orvella {

// Enough for the pages of a large asset load side by side, far below the
// open-file limits of the systems the host runs on.
inline constexpr std::size_t kMaxTransfersInFlight = 64;

template <typename T>
class AdmissionQueue {
 public:
  explicit AdmissionQueue(std::size_t limit) : limit_(limit == 0 ? 1 : limit) {}

  void push(T item) { waiting_.push_back(std::move(item)); }

  // The longest-waiting item once a place is free; it takes the place.
  std::optional<T> admit() {
    if (running_ >= limit_ || waiting_.empty()) return std::nullopt;
    T item = std::move(waiting_.front());
    waiting_.pop_front();
    ++running_;
    return item;
  }

  // A running item has ended: its place is free.
  void release() {
    if (running_ > 0) --running_;
  }

  std::size_t running() const { return running_; }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::size_t limit_;
  std::size_t running_ = 0;
  std::deque<T> waiting_;
};

}  // namespace orvella

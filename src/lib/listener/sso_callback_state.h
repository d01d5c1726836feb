#pragma once
// The host's single sign-in return slot, shared between the command thread and
// the listener threads, beside the stop switch of the listener still waiting.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "listener/listener_attempt.h"

namespace orvella {

// Holds nothing or one captured return URL, always under its lock. Copies of a
// handle share the same slot, so a listener thread keeps it alive on its own.
// Each operation throws std::system_error when the lock cannot be taken.
class SsoCallbackState {
 public:
  SsoCallbackState();

  void clear();
  void store(std::string url);  // a newer capture replaces an uncollected one
  std::optional<std::string> take();

  // Makes `next` the attempt in progress and hands back the one it replaces.
  std::shared_ptr<ListenerAttempt> exchangeAttempt(std::shared_ptr<ListenerAttempt> next);

 private:
  struct Slot {
    std::mutex mutex;
    std::optional<std::string> url;
    std::shared_ptr<ListenerAttempt> attempt;
  };
  std::shared_ptr<Slot> slot_;
};

}  // namespace orvella

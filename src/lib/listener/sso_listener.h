#pragma once
// Loopback sign-in return listener on 127.0.0.1:8765 and its shared slot.
#include <mutex>
#include <optional>
#include <string>

#include "bridge/host_services.h"
#include "bridge/outcome.h"

namespace orvella {

// The one piece of state shared between threads: a slot holding nothing or
// one captured sign-in return URL, always accessed under its lock.
class SsoCallbackState {
 public:
  void clear();
  void store(std::string url);
  std::optional<std::string> take();

 private:
  std::mutex mutex_;
  std::optional<std::string> url_;
};

// start_sso_callback_listener: binds the port, empties the slot and starts one
// detached single-use listener thread. Returns null or the failure sentence.
CommandOutcome startSsoCallbackListener(SsoCallbackState& state, EventSink& events);

// take_sso_callback: moves the captured URL out (string), or null.
CommandOutcome takeSsoCallback(SsoCallbackState& state);

}  // namespace orvella

#pragma once
// Loopback sign-in return listener on localhost:8765 (127.0.0.1 and, where the
// machine has it, ::1) and its shared slot.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/host_services.h"
#include "common/outcome.h"
#include "listener/sso_callback_state.h"

namespace orvella {

inline constexpr std::uint16_t kSsoCallbackPort = 8765;

struct ListenerSettings {
  std::uint16_t port = kSsoCallbackPort;  // 0 picks a free one
  // A browser sends its request line at once; a connection that has not sent
  // it by then is closed without an answer and the listener keeps waiting.
  std::chrono::milliseconds readDeadline{5000};
};

// start_sso_callback_listener: ends this process's listener of an earlier
// attempt that still waits (it closes without a capture), binds the port,
// empties the slot and starts one detached single-use listener thread. Fails
// with a sentence. The thread shares the slot; `events` must live
// as long as the host does.
Outcome<> startSsoCallbackListener(SsoCallbackState& state, EventSink& events);

// The same with other settings (tests use a free port so they never compete
// with a real sign-in for 8765; *boundPort reports it). Return URLs always
// name the registered origin http://localhost:8765.
Outcome<> startSsoCallbackListenerWith(SsoCallbackState& state, EventSink& events, const ListenerSettings& settings,
                                            std::uint16_t* boundPort = nullptr);

// stop_sso_callback_listener: ends a listener that still waits, so the port is
// free when the sign-in is given up. Never fails.
Outcome<> stopSsoCallbackListener(SsoCallbackState& state);

// take_sso_callback: moves the captured URL out, or nothing when none waits.
Outcome<std::optional<std::string>> takeSsoCallback(SsoCallbackState& state);

}  // namespace orvella

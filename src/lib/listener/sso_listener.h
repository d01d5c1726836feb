#pragma once
// Loopback sign-in return listener on 127.0.0.1:8765 and its shared slot.
#include <cstdint>

#include "bridge/host_services.h"
#include "bridge/outcome.h"
#include "listener/sso_callback_state.h"

namespace orvella {

inline constexpr std::uint16_t kSsoCallbackPort = 8765;

// start_sso_callback_listener: binds the port, empties the slot and starts one
// detached single-use listener thread. Returns null or the failure sentence.
// The thread shares the slot; `events` must live as long as the host does.
CommandOutcome startSsoCallbackListener(SsoCallbackState& state, EventSink& events);

// The same on another port (0 picks a free one, reported in *boundPort), so
// tests never compete with a real sign-in for 8765. Return URLs always name
// the registered origin http://localhost:8765.
CommandOutcome startSsoCallbackListenerOn(SsoCallbackState& state, EventSink& events, std::uint16_t port,
                                          std::uint16_t* boundPort = nullptr);

// take_sso_callback: moves the captured URL out (string), or null.
CommandOutcome takeSsoCallback(SsoCallbackState& state);

}  // namespace orvella

#include "listener/sso_listener.h"

#include <system_error>
#include <thread>

#include "listener/callback_request.h"
#include "listener/loopback_socket.h"

namespace orvella {
namespace {

constexpr std::string_view kPortUnavailable =
    "ORVELLA could not open its local sign-in return port. Close any previous ORVELLA sign-in attempt and try again.";
constexpr std::string_view kCannotPrepare = "ORVELLA could not prepare its secure sign-in return.";
constexpr std::string_view kCannotRead = "ORVELLA could not read its secure sign-in return.";

// Enough for any request line a browser sends; a longer one is cut here.
constexpr std::size_t kRequestHeadLimit = 8192;

// Serves exactly one connection, then closes the listening socket. Nothing
// may escape this thread: an uncaught exception would end the host.
void serveOneConnection(SocketHandle listener, SsoCallbackState state, EventSink& events) noexcept {
  try {
    std::optional<SocketHandle> connection = acceptOne(listener);
    if (!connection) return;
    const std::optional<std::string> head = readRequestHead(*connection, kRequestHeadLimit);
    if (!head) return;
    const std::string target = requestTargetOf(*head);
    writeIgnoringErrors(*connection, kSsoAnswerPage);
    if (const std::optional<std::string> url = callbackUrlFor(target)) {
      try {
        state.store(*url);
      } catch (const std::system_error&) {
        // The slot's lock is unusable: the capture is lost, the event still goes out.
      }
      try {
        events.emit("sso://callback", Json(*url));
      } catch (...) {
      }
    }
  } catch (...) {
  }
}

}  // namespace

CommandOutcome startSsoCallbackListenerOn(SsoCallbackState& state, EventSink& events, std::uint16_t port,
                                          std::uint16_t* boundPort) {
  std::optional<SocketHandle> listener = listenOnLoopback(port);
  if (!listener) return CommandOutcome::failure(std::string(kPortUnavailable));
  try {
    state.clear();
  } catch (const std::system_error&) {
    return CommandOutcome::failure(std::string(kCannotPrepare));
  }
  if (boundPort) *boundPort = boundPortOf(*listener);
  try {
    std::thread(serveOneConnection, std::move(*listener), state, std::ref(events)).detach();
  } catch (const std::system_error&) {
    return CommandOutcome::failure(std::string(kCannotPrepare));
  }
  return CommandOutcome::success();
}

CommandOutcome startSsoCallbackListener(SsoCallbackState& state, EventSink& events) {
  return startSsoCallbackListenerOn(state, events, kSsoCallbackPort);
}

CommandOutcome takeSsoCallback(SsoCallbackState& state) {
  try {
    std::optional<std::string> url = state.take();
    return CommandOutcome::success(url ? Json(std::move(*url)) : Json(nullptr));
  } catch (const std::system_error&) {
    return CommandOutcome::failure(std::string(kCannotRead));
  }
}

}  // namespace orvella

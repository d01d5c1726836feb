#include "listener/sso_listener.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "listener/callback_request.h"
#include "listener/listener_attempt.h"
#include "listener/loopback_socket.h"

namespace orvella {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kPortUnavailable =
    "ORVELLA could not open its local sign-in return port. Close any previous ORVELLA sign-in attempt and try again.";
constexpr std::string_view kCannotPrepare = "ORVELLA could not prepare its secure sign-in return.";
constexpr std::string_view kCannotRead = "ORVELLA could not read its secure sign-in return.";

// Enough for any request line a browser sends; a longer one is cut here.
constexpr std::size_t kRequestHeadLimit = 8192;
// Connections still owing their request line. Beyond this the oldest goes:
// silent connections must not crowd out the browser's.
constexpr std::size_t kMaxWaitingConnections = 16;
// An abandoned listener closes in microseconds; this only bounds a stuck one.
constexpr std::chrono::milliseconds kCloseWait{2000};
// When the process is out of file descriptors the waiting connection stays in
// the queue; accepting is tried again after this pause instead of at once.
constexpr std::chrono::milliseconds kAcceptBackoff{100};

struct WaitingConnection {
  SocketHandle socket;
  std::string bytes;
  Clock::time_point deadline;
};

class ListenerThread {
 public:
  ListenerThread(LoopbackListeners sockets, std::chrono::milliseconds readDeadline, SsoCallbackState state,
                 EventSink& events, std::shared_ptr<ListenerAttempt> attempt)
      : sockets_(std::move(sockets)),
        readDeadline_(readDeadline),
        state_(std::move(state)),
        events_(events),
        attempt_(std::move(attempt)) {}

  // Serves exactly one request, from either address, then closes every
  // socket (a connection that closes without sending one does not count).
  // Nothing may escape this thread: an uncaught exception would end the host.
  void run() noexcept {
    try {
      serve();
    } catch (...) {
    }
    waiting_.clear();
    sockets_.v4.reset();
    sockets_.v6.reset();
    attempt_->markClosed();
  }

 private:
  enum class Step { kContinue, kDone };

  void serve() {
    std::vector<Watched> watched;
    for (;;) {
      watched.clear();
      // While accepting is paused the listening sockets are left out.
      const bool accepting = Clock::now() >= acceptPausedUntil_;
      watched.push_back({attempt_->wakeSocket()});
      watched.push_back({accepting ? sockets_.v4.get() : kNoSocket});
      watched.push_back({accepting && sockets_.v6 ? sockets_.v6.get() : kNoSocket});
      for (const WaitingConnection& connection : waiting_) watched.push_back({connection.socket.get()});

      if (!waitUntilReady(watched, waitTimeoutMs())) return;
      if (watched[0].ready) return;  // abandoned: close without a capture

      // Connections first (their indexes shift once new ones are accepted).
      for (std::size_t i = waiting_.size(); i-- > 0;) {
        if (!watched[3 + i].ready) continue;
        if (readFrom(i) == Step::kDone) return;
      }
      if (watched[1].ready && acceptFrom(sockets_.v4) == Step::kDone) return;
      if (watched[2].ready && acceptFrom(sockets_.v6) == Step::kDone) return;
      dropExpired();
    }
  }

  int waitTimeoutMs() const {
    const Clock::time_point now = Clock::now();
    std::optional<Clock::time_point> first;
    if (acceptPausedUntil_ > now) first = acceptPausedUntil_;
    for (const WaitingConnection& connection : waiting_) {
      first = std::min(first.value_or(connection.deadline), connection.deadline);
    }
    if (!first) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*first - now).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
  }

  Step acceptFrom(const SocketHandle& listener) {
    for (;;) {
      Accepted accepted = acceptWaiting(listener);
      switch (accepted.status) {
        case AcceptStatus::accepted:
          break;
        case AcceptStatus::noneWaiting:
          return Step::kContinue;
        case AcceptStatus::outOfResources:
          // Out of descriptors or memory for a moment (many transfers at
          // once): the browser's connection waits in the queue; try again shortly.
          acceptPausedUntil_ = Clock::now() + kAcceptBackoff;
          return Step::kContinue;
        case AcceptStatus::failed:
          // The socket itself failed, which ends the listener.
          return Step::kDone;
      }
      if (waiting_.size() >= kMaxWaitingConnections) waiting_.pop_front();
      waiting_.push_back({std::move(accepted.connection), {}, Clock::now() + readDeadline_});
    }
  }

  Step readFrom(std::size_t index) {
    WaitingConnection& connection = waiting_[index];
    char buffer[4096];
    const std::size_t wanted = std::min(sizeof buffer, kRequestHeadLimit - connection.bytes.size());
    const Received got = receiveSome(connection.socket, buffer, wanted);
    if (got.status == ReceiveStatus::wouldBlock) return Step::kContinue;
    if (got.status != ReceiveStatus::received && connection.bytes.empty()) {
      // Closed or reset before sending anything (a port probe): no request,
      // so it does not use up the listener, which keeps waiting for the browser.
      waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
      return Step::kContinue;
    }
    if (got.status == ReceiveStatus::received) connection.bytes.append(buffer, got.size);
    // A peer that ends or fails after sending part of a request is answered
    // with what had arrived.
    if (got.status != ReceiveStatus::received || requestHeadComplete(connection.bytes, kRequestHeadLimit)) {
      answer(connection);
      return Step::kDone;
    }
    return Step::kContinue;
  }

  void dropExpired() {
    const Clock::time_point now = Clock::now();
    std::erase_if(waiting_, [now](const WaitingConnection& connection) { return connection.deadline <= now; });
  }

  void answer(WaitingConnection& connection) {
    const std::string target = requestTargetOf(connection.bytes);
    writeIgnoringErrors(connection.socket, kSsoAnswerPage);
    if (const std::optional<std::string> url = callbackUrlFor(target)) {
      try {
        state_.store(*url);
      } catch (const std::system_error&) {
        // The slot's lock is unusable: the capture is lost, the event still goes out.
      }
      try {
        events_.emit("sso://callback", Json(*url));
      } catch (...) {
      }
    }
  }

  LoopbackListeners sockets_;
  std::chrono::milliseconds readDeadline_;
  SsoCallbackState state_;
  EventSink& events_;
  std::shared_ptr<ListenerAttempt> attempt_;
  std::deque<WaitingConnection> waiting_;
  Clock::time_point acceptPausedUntil_{};
};

void endWaitingAttempt(SsoCallbackState& state) {
  if (std::shared_ptr<ListenerAttempt> earlier = state.exchangeAttempt(nullptr)) {
    earlier->abandon();
    earlier->waitUntilClosed(kCloseWait);
  }
}

}  // namespace

Outcome<> startSsoCallbackListenerWith(SsoCallbackState& state, EventSink& events, const ListenerSettings& settings,
                                            std::uint16_t* boundPort) {
  try {
    endWaitingAttempt(state);
  } catch (const std::system_error&) {
    return Outcome<>::failure(std::string(kCannotPrepare));
  }
  std::optional<LoopbackListeners> sockets = listenOnLoopback(settings.port);
  if (!sockets) return Outcome<>::failure(std::string(kPortUnavailable));
  std::shared_ptr<ListenerAttempt> attempt = ListenerAttempt::create();
  if (!attempt) return Outcome<>::failure(std::string(kCannotPrepare));
  try {
    state.clear();
    state.exchangeAttempt(attempt);
  } catch (const std::system_error&) {
    return Outcome<>::failure(std::string(kCannotPrepare));
  }
  if (boundPort) *boundPort = sockets->port;
  try {
    auto thread = std::make_unique<ListenerThread>(std::move(*sockets), settings.readDeadline, state, events, attempt);
    std::thread([thread = std::move(thread)] { thread->run(); }).detach();
  } catch (const std::exception&) {
    attempt->markClosed();  // the sockets went with the thread that never ran
    return Outcome<>::failure(std::string(kCannotPrepare));
  }
  return Outcome<>::success();
}

Outcome<> startSsoCallbackListener(SsoCallbackState& state, EventSink& events) {
  return startSsoCallbackListenerWith(state, events, ListenerSettings{});
}

Outcome<> stopSsoCallbackListener(SsoCallbackState& state) {
  try {
    endWaitingAttempt(state);
  } catch (const std::system_error&) {
    // Nothing to stop that could be reached; the next start tries again.
  }
  return Outcome<>::success();
}

Outcome<std::optional<std::string>> takeSsoCallback(SsoCallbackState& state) {
  try {
    return Outcome<std::optional<std::string>>::success(state.take());
  } catch (const std::system_error&) {
    return Outcome<std::optional<std::string>>::failure(std::string(kCannotRead));
  }
}

}  // namespace orvella

// The listener against real loopback sockets. Each test takes a free port so
// runs never compete with each other or with a real sign-in on 8765; one test
// covers 8765 itself.
#include "listener/sso_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <mutex>
#include <thread>

#include "listener/loopback_socket.h"
#include <vector>

namespace orvella {
namespace {

using namespace std::chrono_literals;

const std::string kPortSentence =
    "ORVELLA could not open its local sign-in return port. Close any previous ORVELLA sign-in attempt and try again.";

// Written out here rather than taken from the code, so a change to the page shows.
const std::string kExpectedPage =
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n"
    "<!doctype html><title>ORVELLA connected</title><body style=\"font-family:system-ui;background:#10141d;"
    "color:#e9f8f8;padding:3rem\"><h1>Connection received</h1><p>You can return to ORVELLA.</p></body>";

class RecordingEvents final : public EventSink {
 public:
  void emit(const std::string& name, const Json& payload) override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(name, payload);
  }
  std::vector<std::pair<std::string, Json>> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, Json>> events_;
};

bool ipv6LoopbackAvailable() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

enum class Family { kV4, kV6 };

int connectTo(std::uint16_t port, Family family = Family::kV4) {
  const int fd = ::socket(family == Family::kV4 ? AF_INET : AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  int result;
  if (family == Family::kV4) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  } else {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  if (result != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// Everything the peer sends until it closes (or 5 s pass).
std::string readToEnd(int fd) {
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  return answer;
}

// Sends the chunks with a pause between them (separate packets), then reads
// the answer until the listener closes the connection.
std::string exchange(std::uint16_t port, const std::vector<std::string>& chunks, bool endSending = false,
                     Family family = Family::kV4) {
  const int fd = connectTo(port, family);
  if (fd < 0) return "<connect failed>";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(50ms);
    ::send(fd, chunks[i].data(), chunks[i].size(), MSG_NOSIGNAL);
  }
  if (endSending) ::shutdown(fd, SHUT_WR);
  std::string answer = readToEnd(fd);
  ::close(fd);
  return answer;
}

// A finished listener closes its socket right after the connection; allow it
// a moment, then the operating system must refuse new connections.
bool nothingListensOn(std::uint16_t port, Family family = Family::kV4) {
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = connectTo(port, family);
    if (fd < 0 && errno == ECONNREFUSED) return true;
    if (fd >= 0) ::close(fd);
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// A listening socket held by a separate process, as another program would.
class OtherProcessHolding {
 public:
  OtherProcessHolding(std::uint16_t port, Family family) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      const int fd = ::socket(family == Family::kV4 ? AF_INET : AF_INET6, SOCK_STREAM, 0);
      const int on = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
      int bound;
      if (family == Family::kV4) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      } else {
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      }
      const char status = bound == 0 && ::listen(fd, 4) == 0 ? '1' : '0';
      [[maybe_unused]] const ssize_t written = ::write(ready[1], &status, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char status = '0';
    listening_ = ::read(ready[0], &status, 1) == 1 && status == '1';
    ::close(ready[0]);
  }
  ~OtherProcessHolding() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }
  bool listening() const { return listening_; }

 private:
  pid_t child_ = -1;
  bool listening_ = false;
};

// A port free on both loopback addresses right now.
std::uint16_t freePort() {
  std::optional<LoopbackListeners> probe = listenOnLoopback(0);
  return probe ? probe->port : 0;
}

class SsoListener : public testing::Test {
 protected:
  std::uint16_t start(std::chrono::milliseconds readDeadline = 5000ms) {
    std::uint16_t port = 0;
    const Outcome<> outcome = startSsoCallbackListenerWith(state, events, {0, readDeadline}, &port);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    EXPECT_NE(port, 0);
    return port;
  }
  std::optional<std::string> take() {
    const auto outcome = takeSsoCallback(state);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    return outcome.value;
  }

  SsoCallbackState state;
  RecordingEvents events;
};

TEST_F(SsoListener, CapturedReturnIsTakenOnceAndAnnounced) {
  const std::uint16_t port = start();
  const std::string answer =
      exchange(port, {"GET /callback?code=abc&state=xyz HTTP/1.1\r\nHost: localhost:8765\r\nAccept: */*\r\n\r\n"});
  EXPECT_EQ(answer, kExpectedPage);
  const std::string url = "http://localhost:8765/callback?code=abc&state=xyz";
  EXPECT_EQ(take(), url);
  EXPECT_EQ(take(), std::nullopt);
  EXPECT_EQ(take(), std::nullopt);
  ASSERT_EQ(events.events().size(), 1u);
  EXPECT_EQ(events.events()[0].first, "sso://callback");
  EXPECT_EQ(events.events()[0].second, url);
  EXPECT_TRUE(nothingListensOn(port));
}

struct RequestCase {
  const char* name;
  std::vector<std::string> chunks;
  std::optional<std::string> captured;
  bool endSending = false;
};

class OneConnection : public SsoListener, public testing::WithParamInterface<RequestCase> {};

// Whatever arrives, the browser gets the page, only a /callback target is
// kept and announced, and the listener is gone afterwards.
TEST_P(OneConnection, AnswersCapturesOnlyCallbackAndEnds) {
  const RequestCase& c = GetParam();
  const std::uint16_t port = start();
  EXPECT_EQ(exchange(port, c.chunks, c.endSending), kExpectedPage);
  if (c.captured) {
    EXPECT_EQ(take(), *c.captured);
    ASSERT_EQ(events.events().size(), 1u);
    EXPECT_EQ(events.events()[0].second, *c.captured);
  } else {
    EXPECT_EQ(take(), std::nullopt);
    EXPECT_TRUE(events.events().empty());
  }
  EXPECT_TRUE(nothingListensOn(port));
}

std::string garbage(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 0x2545F491;
  for (char& b : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<char>(x & 0xFF);
    if (b == '\n') b = '\r';
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, OneConnection,
    testing::Values(
        RequestCase{"Favicon", {"GET /favicon.ico HTTP/1.1\r\n\r\n"}, std::nullopt},
        RequestCase{"Root", {"GET / HTTP/1.1\r\n\r\n"}, std::nullopt},
        RequestCase{"ExactCallback", {"GET /callback HTTP/1.1\r\n\r\n"}, "http://localhost:8765/callback"},
        RequestCase{"CallbackPrefix", {"GET /callbackX?code=1 HTTP/1.1\r\n\r\n"}, "http://localhost:8765/callbackX?code=1"},
        RequestCase{"ShortOfCallback", {"GET /callbac HTTP/1.1\r\n\r\n"}, std::nullopt},
        RequestCase{"InvalidUtf8",
                    {"GET /callback?state=\xFF\xC3( HTTP/1.1\r\n\r\n"},
                    "http://localhost:8765/callback?state=\xEF\xBF\xBD\xEF\xBF\xBD("},
        RequestCase{"RequestLineSplitOverPackets",
                    {"GET /callback?code=ab", "c&state=xyz HTTP/1.1\r\n\r\n"},
                    "http://localhost:8765/callback?code=abc&state=xyz"},
        RequestCase{"SilentClientEndsSending", {}, std::nullopt, true},
        RequestCase{"RequestWithoutLineBreakThenEnd", {"GET /callback?code=1"}, "http://localhost:8765/callback?code=1",
                    true},
        RequestCase{"EightKilobytesOfGarbage", {garbage(8192)}, std::nullopt},
        RequestCase{"LongCallbackCutAtLimit",
                    {"GET /callback?code=" + std::string(9000, 'a')},
                    "http://localhost:8765/callback?code=" + std::string(8192 - 19, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

// An attempt abandoned in this process (the player pressed CONNECT again)
// must not keep the port: the new start takes over, the old listener closes
// its connections without capturing anything.
TEST_F(SsoListener, NewStartReplacesAWaitingListenerOfThisProcess) {
  const std::uint16_t port = start();
  const int oldClient = connectTo(port);
  ASSERT_GE(oldClient, 0);
  const std::string partial = "GET /callback?code=old&state=1";  // no line break yet
  ::send(oldClient, partial.data(), partial.size(), MSG_NOSIGNAL);
  std::this_thread::sleep_for(50ms);

  std::uint16_t again = 0;
  const Outcome<> second = startSsoCallbackListenerWith(state, events, {port, 5000ms}, &again);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(again, port);
  EXPECT_EQ(readToEnd(oldClient), "");  // closed, no answer page
  ::close(oldClient);
  EXPECT_EQ(take(), std::nullopt);
  EXPECT_TRUE(events.events().empty());

  EXPECT_EQ(exchange(port, {"GET /callback?code=new HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=new");
}

TEST_F(SsoListener, StopFreesThePortWithoutACapture) {
  const std::uint16_t port = start();
  EXPECT_TRUE(stopSsoCallbackListener(state).ok);
  EXPECT_TRUE(nothingListensOn(port));
  EXPECT_EQ(take(), std::nullopt);
  EXPECT_TRUE(stopSsoCallbackListener(state).ok);  // nothing left to stop
  std::uint16_t again = 0;
  ASSERT_TRUE(startSsoCallbackListenerWith(state, events, {port, 5000ms}, &again).ok);
  EXPECT_EQ(exchange(port, {"GET /callback?code=2 HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=2");
}

struct HeldPortCase {
  const char* name;
  Family heldOn;
};

class PortHeldElsewhere : public SsoListener, public testing::WithParamInterface<HeldPortCase> {};

// Another program on either loopback address gets the port sentence, and we
// keep nothing bound on the other one.
TEST_P(PortHeldElsewhere, StartFailsWithThePortSentence) {
  if (GetParam().heldOn == Family::kV6 && !ipv6LoopbackAvailable()) {
    GTEST_SKIP() << "this machine has no IPv6 loopback";
  }
  const std::uint16_t port = freePort();
  ASSERT_NE(port, 0);
  OtherProcessHolding other(port, GetParam().heldOn);
  ASSERT_TRUE(other.listening());
  const Outcome<> outcome = startSsoCallbackListenerWith(state, events, {port, 5000ms});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, kPortSentence);
  const Family free = GetParam().heldOn == Family::kV4 ? Family::kV6 : Family::kV4;
  if (free == Family::kV4 || ipv6LoopbackAvailable()) {
    EXPECT_TRUE(nothingListensOn(port, free));
  }
}

INSTANTIATE_TEST_SUITE_P(Held, PortHeldElsewhere,
                         testing::Values(HeldPortCase{"OnIpv4Loopback", Family::kV4},
                                         HeldPortCase{"OnIpv6Loopback", Family::kV6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Browsers try "localhost" as ::1 first: the return arrives there too, and
// one request on either address ends the listener on both.
TEST_F(SsoListener, ReturnOnIpv6LoopbackIsCapturedAndEndsBothSockets) {
  if (!ipv6LoopbackAvailable()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  const std::uint16_t port = start();
  EXPECT_EQ(exchange(port, {"GET /callback?code=six HTTP/1.1\r\n\r\n"}, false, Family::kV6), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=six");
  EXPECT_TRUE(nothingListensOn(port, Family::kV6));
  EXPECT_TRUE(nothingListensOn(port, Family::kV4));
}

// A client that connects and sends nothing, or never a line break, cannot
// hold the single-use listener: the browser's request is served beside it, and
// once its read deadline passes it is closed without an answer or a capture.
TEST_F(SsoListener, SilentClientsNeitherBlockNorConsumeTheListener) {
  const std::uint16_t port = start(300ms);
  const int silent = connectTo(port);
  const int noLineBreak = connectTo(port);
  ASSERT_GE(silent, 0);
  ASSERT_GE(noLineBreak, 0);
  ::send(noLineBreak, "GET /callback?code=squat", 24, MSG_NOSIGNAL);

  // Past the deadline both are closed with nothing, and the listener still waits.
  EXPECT_EQ(readToEnd(silent), "");
  EXPECT_EQ(readToEnd(noLineBreak), "");
  ::close(silent);
  ::close(noLineBreak);
  EXPECT_EQ(take(), std::nullopt);

  const int stillSilent = connectTo(port);
  ASSERT_GE(stillSilent, 0);
  EXPECT_EQ(exchange(port, {"GET /callback?code=real HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=real");
  EXPECT_EQ(readToEnd(stillSilent), "");  // closed with the listener
  ::close(stillSilent);
  EXPECT_TRUE(nothingListensOn(port));
}

// The listener closes the browser's connection first, which leaves that
// connection in TIME_WAIT on the port; the next attempt must still bind.
TEST_F(SsoListener, NextAttemptBindsWhileTheLastConnectionLingers) {
  const std::uint16_t port = start();
  exchange(port, {"GET /callback?code=1 HTTP/1.1\r\n\r\n"});
  ASSERT_TRUE(nothingListensOn(port));
  std::uint16_t again = 0;
  const Outcome<> outcome = startSsoCallbackListenerWith(state, events, {port, 5000ms}, &again);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(again, port);
  EXPECT_EQ(exchange(port, {"GET /callback?code=2 HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=2");
}

TEST_F(SsoListener, NewStartDiscardsAnUncollectedReturn) {
  const std::uint16_t first = start();
  exchange(first, {"GET /callback?code=old HTTP/1.1\r\n\r\n"});
  const std::uint16_t second = start();
  EXPECT_EQ(take(), std::nullopt);
  exchange(second, {"GET /callback?code=new HTTP/1.1\r\n\r\n"});
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=new");
}

TEST_F(SsoListener, ANewerCaptureReplacesAnUncollectedOne) {
  state.store("http://localhost:8765/callback?code=old");
  state.store("http://localhost:8765/callback?code=new");
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=new");
  EXPECT_EQ(take(), std::nullopt);
}

TEST_F(SsoListener, ClientThatClosesAtOnceEndsTheListenerQuietly) {
  const std::uint16_t port = start();
  const int fd = connectTo(port);
  ASSERT_GE(fd, 0);
  linger abort{1, 0};  // close with a reset, so the answer meets a dead peer
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(fd);
  EXPECT_TRUE(nothingListensOn(port));
  EXPECT_EQ(take(), std::nullopt);
  EXPECT_TRUE(events.events().empty());
}

TEST_F(SsoListener, ListensOnTheRegisteredPort) {
  const Outcome<> outcome = startSsoCallbackListener(state, events);
  if (!outcome.ok && outcome.error == kPortSentence) GTEST_SKIP() << "port 8765 is held by another process";
  ASSERT_TRUE(outcome.ok) << outcome.error;
  ASSERT_TRUE(startSsoCallbackListener(state, events).ok);  // takes over from the first
  EXPECT_EQ(exchange(8765, {"GET /callback?code=1&state=2 HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=1&state=2");
  EXPECT_TRUE(nothingListensOn(8765));
}

}  // namespace
}  // namespace orvella

// The listener against real loopback sockets. Each test takes a free port so
// runs never compete with each other or with a real sign-in on 8765; one test
// covers 8765 itself.
#include "listener/sso_listener.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "../support/test_socket.h"
#include "listener/loopback_socket.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::Family;
using test::ipv6LoopbackAvailable;
using test::TestSocket;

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

// Sends the chunks with a pause between them (separate packets), then reads
// the answer until the listener closes the connection.
std::string exchange(std::uint16_t port, const std::vector<std::string>& chunks, bool endSending = false,
                     Family family = Family::kV4) {
  TestSocket client = TestSocket::connectTo(port, family);
  if (!client) return "<connect failed>";
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (i > 0) std::this_thread::sleep_for(50ms);
    client.sendAll(chunks[i]);
  }
  if (endSending) client.shutdownSending();
  return client.readToEnd();
}

// A finished listener closes its socket right after the connection; allow it
// a moment, then the operating system must refuse new connections.
bool nothingListensOn(std::uint16_t port, Family family = Family::kV4) {
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (TestSocket::refusedOn(port, family)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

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
  TestSocket oldClient = TestSocket::connectTo(port);
  ASSERT_TRUE(oldClient);
  oldClient.sendAll("GET /callback?code=old&state=1");  // no line break yet
  std::this_thread::sleep_for(50ms);

  std::uint16_t again = 0;
  const Outcome<> second = startSsoCallbackListenerWith(state, events, {port, 5000ms}, &again);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(again, port);
  EXPECT_EQ(oldClient.readToEnd(), "");  // closed, no answer page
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
  const TestSocket other = TestSocket::listenOn(port, GetParam().heldOn);
  ASSERT_TRUE(other);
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
  TestSocket silent = TestSocket::connectTo(port);
  TestSocket noLineBreak = TestSocket::connectTo(port);
  ASSERT_TRUE(silent);
  ASSERT_TRUE(noLineBreak);
  noLineBreak.sendAll("GET /callback?code=squat");

  // Past the deadline both are closed with nothing, and the listener still waits.
  EXPECT_EQ(silent.readToEnd(), "");
  EXPECT_EQ(noLineBreak.readToEnd(), "");
  EXPECT_EQ(take(), std::nullopt);

  TestSocket stillSilent = TestSocket::connectTo(port);
  ASSERT_TRUE(stillSilent);
  EXPECT_EQ(exchange(port, {"GET /callback?code=real HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=real");
  EXPECT_EQ(stillSilent.readToEnd(), "");  // closed with the listener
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

// A port probe (connect, then close, reset or stop sending without a
// request) is not a sign-in return: the listener keeps waiting for the browser.
TEST_F(SsoListener, ConnectionsThatCloseWithoutARequestLeaveTheListenerWaiting) {
  const std::uint16_t port = start();
  enum class Close { kPlain, kReset, kStopSending };
  for (const Close how : {Close::kPlain, Close::kReset, Close::kStopSending}) {
    TestSocket probe = TestSocket::connectTo(port);
    ASSERT_TRUE(probe);
    if (how == Close::kReset) probe.resetOnClose();
    if (how == Close::kStopSending) {
      probe.shutdownSending();
      EXPECT_EQ(probe.readToEnd(), "");  // closed without an answer
    }
  }
  EXPECT_EQ(exchange(port, {"GET /callback?code=after-probes HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=after-probes");
  ASSERT_EQ(events.events().size(), 1u);
  EXPECT_TRUE(nothingListensOn(port));
}

// No other program can bind the port beside a waiting listener, not even one
// that asks to share it, so none can take the browser's return.
TEST_F(SsoListener, NoOtherSocketCanBindBesideTheListener) {
  const std::uint16_t port = start();
  for (const Family family : {Family::kV4, Family::kV6}) {
    if (family == Family::kV6 && !ipv6LoopbackAvailable()) continue;
    EXPECT_FALSE(TestSocket::listenOn(port, family));
    EXPECT_FALSE(TestSocket::listenOn(port, family, true));
  }
  EXPECT_EQ(exchange(port, {"GET /callback?code=ours HTTP/1.1\r\n\r\n"}), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=ours");
}

// Windows has no per-process descriptor limit to lower; its listener takes
// WSAEMFILE and WSAENOBUFS as the same pause (docs/windows.md).
#ifndef _WIN32
// Descriptors of this process that fill its table up to a lowered limit, and
// give it back (limit and descriptors) when they go.
class FullDescriptorTable {
 public:
  FullDescriptorTable() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(spare + 8);
    ::close(spare);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (;;) {
      const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd < 0) break;
      held_.push_back(fd);
    }
    full_ = errno == EMFILE;
  }
  ~FullDescriptorTable() { release(); }
  bool full() const { return full_; }
  void release() {
    for (const int fd : held_) ::close(fd);
    held_.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
  bool full_ = false;
};

// A process out of descriptors (more transfers than the table holds) cannot
// take the browser's connection: the listener waits and takes it once there
// is room, instead of ending and losing the sign-in.
TEST_F(SsoListener, WaitsOutAFullDescriptorTable) {
  const std::uint16_t port = start();
  const int browser = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // made while there is room
  ASSERT_GE(browser, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{5, 0};
  ::setsockopt(browser, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  {
    FullDescriptorTable table;
    ASSERT_TRUE(table.full());
    ASSERT_EQ(::connect(browser, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /callback?code=squeezed HTTP/1.1\r\n\r\n";
    ::send(browser, request.data(), request.size(), MSG_NOSIGNAL);
    // The listener meets the full table as soon as the connection is queued;
    // give it several of its retries before making room.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(take(), std::nullopt);
  }
  EXPECT_EQ(TestSocket(browser).readToEnd(), kExpectedPage);
  EXPECT_EQ(take(), "http://localhost:8765/callback?code=squeezed");
}
#endif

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

#include "listener/loopback_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/test_socket.h"

namespace orvella {
namespace {

using test::Family;
using test::TestSocket;

// A connection accepted from `listener`, waiting at most a few seconds.
SocketHandle acceptOne(const SocketHandle& listener) {
  for (int i = 0; i < 300; ++i) {
    Accepted accepted = acceptWaiting(listener);
    if (accepted.status == AcceptStatus::accepted) return std::move(accepted.connection);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

// A browser that goes away before the answer must not take the host with it
// (on Linux a plain write to a closed peer raises SIGPIPE).
TEST(LoopbackSocket, WritingToAVanishedPeerIsQuiet) {
  std::optional<LoopbackListeners> listeners = listenOnLoopback(0);
  ASSERT_TRUE(listeners);
  TestSocket browser = TestSocket::connectTo(listeners->port);
  ASSERT_TRUE(browser);
  SocketHandle ours = acceptOne(listeners->v4);
  ASSERT_TRUE(ours);
  browser.resetOnClose();
  browser.close();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  writeIgnoringErrors(ours, "HTTP/1.1 200 OK\r\n");
  writeIgnoringErrors(ours, "more");
  SUCCEED();
}

TEST(LoopbackSocket, RequestHeadEndsAtTheFirstLineBreakOrTheLimit) {
  EXPECT_FALSE(requestHeadComplete("", 8192));
  EXPECT_FALSE(requestHeadComplete("GET /callback?code=1", 8192));
  EXPECT_TRUE(requestHeadComplete("GET / HTTP/1.1\r\n", 8192));
  EXPECT_TRUE(requestHeadComplete("GET / HTTP/1.1\n", 8192));
  EXPECT_TRUE(requestHeadComplete("0123", 4));
}

TEST(LoopbackSocket, ListensOnBothLoopbackAddressesOnOnePort) {
  std::optional<LoopbackListeners> listeners = listenOnLoopback(0);
  ASSERT_TRUE(listeners);
  EXPECT_NE(listeners->port, 0);
  EXPECT_TRUE(listeners->v4);
  if (!test::ipv6LoopbackAvailable()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  ASSERT_TRUE(listeners->v6);
  TestSocket overIpv6 = TestSocket::connectTo(listeners->port, Family::kV6);
  EXPECT_TRUE(overIpv6);
  EXPECT_TRUE(acceptOne(listeners->v6));
  // Neither address can be taken while we listen.
  EXPECT_FALSE(listenOnLoopback(listeners->port));
}

// The listener learns of an abandoned attempt by watching the wake-up signal
// beside its sockets.
TEST(LoopbackSocket, WakeSignalMakesTheWaitReturn) {
  std::optional<WakeSignal> wake = WakeSignal::create();
  ASSERT_TRUE(wake);
  std::vector<Watched> watched = {{wake->socket()}, {kNoSocket}};
  ASSERT_TRUE(waitUntilReady(watched, 0));
  EXPECT_FALSE(watched[0].ready);
  std::thread raiser([&wake] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    wake->raise();
  });
  ASSERT_TRUE(waitUntilReady(watched, 5000));
  raiser.join();
  EXPECT_TRUE(watched[0].ready);
  EXPECT_FALSE(watched[1].ready);
}

}  // namespace
}  // namespace orvella

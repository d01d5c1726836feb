#include "listener/loopback_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvella {
namespace {

// A browser that goes away before the answer must not take the host with it:
// a plain write to a closed peer raises SIGPIPE, which ends the process.
TEST(LoopbackSocket, WritingToAVanishedPeerIsQuiet) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  SocketHandle ours(ends[0]);
  SocketHandle(ends[1]).reset();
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

bool ipv6LoopbackAvailable() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

TEST(LoopbackSocket, ListensOnBothLoopbackAddressesOnOnePort) {
  std::optional<LoopbackListeners> listeners = listenOnLoopback(0);
  ASSERT_TRUE(listeners);
  EXPECT_NE(listeners->port, 0);
  EXPECT_TRUE(listeners->v4);
  if (!ipv6LoopbackAvailable()) GTEST_SKIP() << "this machine has no IPv6 loopback";
  ASSERT_TRUE(listeners->v6);
  sockaddr_in6 address{};
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(listeners->v6.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
  EXPECT_EQ(ntohs(address.sin6_port), listeners->port);
  // Neither address can be taken while we listen.
  EXPECT_FALSE(listenOnLoopback(listeners->port));
}

}  // namespace
}  // namespace orvella

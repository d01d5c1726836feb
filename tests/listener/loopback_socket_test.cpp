#include "listener/loopback_socket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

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

TEST(LoopbackSocket, ReadStopsAtTheFirstLineBreakOrTheLimit) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  SocketHandle ours(ends[0]), theirs(ends[1]);
  writeIgnoringErrors(theirs, "GET / HTTP/1.1\r\nHost: x\r\n");
  EXPECT_EQ(readRequestHead(ours, 8192), "GET / HTTP/1.1\r\nHost: x\r\n");  // one chunk, kept whole
  writeIgnoringErrors(theirs, "0123456789");
  EXPECT_EQ(readRequestHead(ours, 4), "0123");
  theirs.reset();
  EXPECT_EQ(readRequestHead(ours, 8192), "456789");  // end of stream
  EXPECT_EQ(readRequestHead(ours, 8192), "");
}

}  // namespace
}  // namespace orvella

#include "gateway/transfer_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "local_http_server.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

// Calls of one loop that have ended.
class Finishes {
 public:
  TransferLoop::Finished counter() {
    return [this](HttpGetResult result) {
      std::lock_guard lock(mutex_);
      if (result.outcome == TransferOutcome::received && result.status == 200) ++answered_;
      ++ended_;
      changed_.notify_all();
    };
  }
  bool waitFor(int count, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return ended_ >= count; });
  }
  int answered() {
    std::lock_guard lock(mutex_);
    return answered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int ended_ = 0;
  int answered_ = 0;
};

std::string pathOf(int call) { return "/v4/characters/" + std::to_string(call) + "/skills/"; }

TEST(TransferLoop, RunsAtMost64CallsAtOnceAndStartsTheRestInOrder) {
  constexpr int kCalls = 200;
  std::atomic<bool> released{false};
  LocalHttpServer server([&released](ServerConnection& connection) {
    // Every answer waits until the test has counted the connections.
    while (!released.load()) std::this_thread::sleep_for(5ms);
    connection.send(httpResponse(200, {}, "[]"));
  });
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = true; }
  } releaseOnExit{released};

  Finishes finishes;
  TransferLoop loop;
  for (int call = 0; call < kCalls; ++call) {
    loop.start(HttpGetRequest{server.baseUrl() + pathOf(call), {}, {}, {}}, {}, finishes.counter());
  }
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (server.connectionCount() < 64 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  // While no answer has come, no further connection may open.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(server.connectionCount(), 64);
  EXPECT_EQ(server.peakOpenConnections(), 64);
  std::set<std::string> first;
  for (const std::string& request : server.requests()) first.insert(request.substr(4, request.find(" HTTP") - 4));
  std::set<std::string> expected;
  for (int call = 0; call < 64; ++call) expected.insert(pathOf(call));
  EXPECT_EQ(first, expected) << "the first 64 calls go first";

  released = true;
  ASSERT_TRUE(finishes.waitFor(kCalls, 60s));
  EXPECT_EQ(finishes.answered(), kCalls);
  EXPECT_EQ(server.connectionCount(), kCalls);
}

TEST(TransferLoop, SendsNothingWhoseBytesWouldChangeTheRequest) {
  auto server = LocalHttpServer([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  struct Case {
    HttpGetRequest request;
    TransferOutcome outcome;
  };
  const Case cases[] = {
      {{server.baseUrl() + "/v4/", {"Authorization: Bearer a\r\nX-Injected: 1"}, {}, {}}, TransferOutcome::refused},
      {{server.baseUrl() + "/v4/", {std::string("If-None-Match: a\0b", 18)}, {}, {}}, TransferOutcome::refused},
      {{server.baseUrl() + "/v4/ HTTP/1.1\r\nX: 1", {}, {}, {}}, TransferOutcome::unreachable},  // no usable address
  };
  for (const Case& c : cases) EXPECT_EQ(getAndWait(c.request, {}).outcome, c.outcome) << c.request.url;
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST(TransferLoop, ARequestWithoutARedirectScopeGetsTheRedirectAsItsAnswer) {
  auto server = LocalHttpServer(
      [](ServerConnection& connection) { connection.send(httpResponse(302, {"Location: /v4/characters/1/x/"}, "")); });
  const HttpGetResult result = getAndWait(HttpGetRequest{server.baseUrl() + "/v4/characters/1/y/", {}, {}, {}}, {});
  EXPECT_EQ(result.outcome, TransferOutcome::received);
  EXPECT_EQ(result.status, 302);
  EXPECT_EQ(server.connectionCount(), 1);
}

}  // namespace
}  // namespace orvella

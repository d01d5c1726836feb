#include "sso/sso_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

#include "../gateway/local_http_server.h"
#include "../support/queued_main_thread.h"
#include "gateway/transfer_loop.h"
#include "sso/sso_texts.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

class SsoClientTest : public ::testing::Test {
 protected:
  template <typename T>
  T await(const std::function<void(std::function<void(T)>)>& start) {
    std::optional<T> answer;
    start([&answer](T value) { answer = std::move(value); });
    EXPECT_TRUE(mainThread.runUntil([&answer] { return answer.has_value(); }));
    return answer ? std::move(*answer) : T{};
  }

  test::QueuedMainThread mainThread;
  TransferLoop network;
};

// A form with a code verifier or a refresh token goes only to the address the
// metadata named: a redirect is an answer, never followed with the form.
TEST_F(SsoClientTest, FollowsNoRedirectWithAForm) {
  LocalHttpServer elsewhere([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "{}")); });
  LocalHttpServer sso([&elsewhere](ServerConnection& connection) {
    connection.send(httpResponse(307, {"Location: " + elsewhere.baseUrl() + "/v2/oauth/token"}, ""));
  });
  SsoClient client(network, mainThread, sso.baseUrl(), TransferLimits{});
  SsoMetadata metadata{sso.baseUrl(), sso.baseUrl() + "/authorize", sso.baseUrl() + "/v2/oauth/token",
                       sso.baseUrl() + "/oauth/jwks", sso.baseUrl() + "/v2/oauth/revoke"};

  const auto exchanged = await<Outcome<TokenSet>>([&](auto done) {
    client.exchangeCode(metadata, "code", std::string(43, 'v'), "0a1b2c3d4e5f60718293a4b5c6d7e8f9", done);
  });
  EXPECT_EQ(exchanged.error, sso_text::kCodeExchangeFailed);
  const auto refreshed = await<GrantOutcome>(
      [&](auto done) { client.refreshGrant(metadata, "refresh-token", "0a1b2c3d4e5f60718293a4b5c6d7e8f9", done); });
  EXPECT_EQ(refreshed.error, sso_text::kRefreshFailed);
  EXPECT_FALSE(refreshed.refused);
  const auto revoked = await<Outcome<>>(
      [&](auto done) { client.revoke(metadata, "refresh-token", "0a1b2c3d4e5f60718293a4b5c6d7e8f9", done); });
  EXPECT_FALSE(revoked.ok);
  EXPECT_EQ(elsewhere.connectionCount(), 0);
  // The form went as a POST of the form type, nothing else.
  const auto head = sso.requests().at(0);
  EXPECT_TRUE(head.starts_with("POST /v2/oauth/token HTTP/1.1\r\n")) << head;
  EXPECT_NE(head.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos) << head;
}

TEST_F(SsoClientTest, GivesUpOnAKeySetThatDoesNotAnswerWithinFiveSeconds) {
  LocalHttpServer silent([](ServerConnection& connection) { connection.waitForClientClose(); });
  SsoClient client(network, mainThread, silent.baseUrl(), TransferLimits{});
  SsoMetadata metadata{silent.baseUrl(), "", "", silent.baseUrl() + "/oauth/jwks", std::nullopt};
  const auto started = std::chrono::steady_clock::now();
  const auto keys = await<Outcome<SigningKeys>>([&](auto done) { client.fetchSigningKeys(metadata, done); });
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(keys.error, sso_text::kSigningKeysUnavailable);
  EXPECT_GE(waited, 4s);
  EXPECT_LT(waited, 15s);
}

TEST_F(SsoClientTest, SaysWhetherTheSsoCouldBeReachedAtAll) {
  SsoClient client(network, mainThread, "http://127.0.0.1:" + std::to_string(test::closedPort()), TransferLimits{});
  EXPECT_EQ(await<Outcome<SsoMetadata>>([&](auto done) { client.fetchMetadata(done); }).error,
            sso_text::kSsoUnreachable);
}

}  // namespace
}  // namespace orvella

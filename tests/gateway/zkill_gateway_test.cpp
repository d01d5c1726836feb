#include "gateway/zkill_gateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "gzip_fixture.h"
#include "gateway/user_agent.h"
#include "local_http_server.h"

namespace orvella {
namespace {

using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

constexpr std::uint64_t kJita = 30000142;

LocalHttpServer answering(std::string response) {
  return LocalHttpServer([response](ServerConnection& connection) { connection.send(response); });
}

TEST(ZkillGateway, SendsExactlyTheRequestOfOneSystem) {
  auto server = answering(httpResponse(200, {}, "[]"));
  ASSERT_TRUE(fetchZkillSystemActivity(server.baseUrl(), kJita).ok);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(test::headWithoutHost(server.requests()[0], server.port()),
            "GET /api/solarSystemID/30000142/pastSeconds/86400/ HTTP/1.1\r\n"
            "User-Agent: " + orvellaUserAgent() + "\r\n"
            "Accept-Encoding: gzip\r\n"
            "\r\n");
}

TEST(ZkillGateway, ReturnsTheBodyWithoutItsContentCoding) {
  const std::string kills = R"([{"killmail_id":1,"killmail_time":"2026-12-15T10:00:00Z","zkb":{"npc":false}}])";
  struct Case {
    std::string response;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {httpResponse(200, {"Content-Encoding: gzip"}, test::gzipped(kills)), 200, kills},
      {httpResponse(200, {"content-encoding: GZIP"}, test::gzipped("[]")), 200, "[]"},
      {httpResponse(200, {}, kills), 200, kills},
      {httpResponse(200, {}, "[]"), 200, "[]"},
      {httpResponse(429, {"Retry-After: 5"}, "slow down"), 429, "slow down"},
      {httpResponse(403, {}, ""), 403, ""},
      {httpResponse(200, {}, "bad \xC3"), 200, "bad \xC3"},  // repaired where it is handed on as text
  };
  for (const auto& c : cases) {
    auto server = answering(c.response);
    const GatewayOutcome outcome = fetchZkillSystemActivity(server.baseUrl(), kJita);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.value.status, c.status);
    EXPECT_EQ(outcome.value.body, c.body);
  }
}

TEST(ZkillGateway, KeepsOnlyItsThreeHeaderFields) {
  auto server = answering(httpResponse(
      200, {"ETag: \"z1\"", "Expires: soon", "Retry-After: 3", "X-Pages: 4", "X-ESI-Error-Limit-Remain: 99",
            "X-ESI-Error-Limit-Reset: 12"},
      "[]"));
  const GatewayOutcome outcome = fetchZkillSystemActivity(server.baseUrl(), kJita);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(toJson(GatewayResponse(outcome.value)).dump(),
            R"({"status":200,"body":"[]","etag":"\"z1\"","expires":"soon","retryAfter":"3",)"
            R"("errorLimitRemaining":null,"pages":null,"errorLimitReset":null})");
}

TEST(ZkillGateway, RefusesSystemZeroWithoutARequest) {
  auto server = answering(httpResponse(200, {}, "[]"));
  const GatewayOutcome outcome = fetchZkillSystemActivity(server.baseUrl(), 0);
  EXPECT_EQ(outcome.error, "ORVELLA rejected an invalid solar-system ID.");
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST(ZkillGateway, TellsUnreadableFromUnreachable) {
  auto badGzip = answering(httpResponse(200, {"Content-Encoding: gzip"}, "this is not gzip"));
  EXPECT_EQ(fetchZkillSystemActivity(badGzip.baseUrl(), kJita).error, kZkillUnreadable);

  auto cutOff = answering("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n[{");
  EXPECT_EQ(fetchZkillSystemActivity(cutOff.baseUrl(), kJita).error, kZkillUnreadable);

  const std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort());
  EXPECT_EQ(fetchZkillSystemActivity(refused, kJita).error, kZkillUnreachable);

  LocalHttpServer silent([](ServerConnection& connection) { connection.waitForClientClose(); });
  EXPECT_EQ(fetchZkillSystemActivity(silent.baseUrl(), kJita, TransferLimits{std::chrono::seconds(1)}).error,
            kZkillUnreachable);
}

TEST(ZkillGateway, FollowsRedirectsOnlyWithinItsApi) {
  LocalHttpServer server([](ServerConnection& connection) {
    if (connection.target().starts_with("/api/solarSystemID/")) {
      connection.send(httpResponse(301, {"Location: /api/kills/solarSystemID/30000142/"}, ""));
    } else if (connection.target().starts_with("/api/kills/")) {
      connection.send(httpResponse(302, {"Location: /robots.txt"}, ""));
    }
  });
  EXPECT_EQ(fetchZkillSystemActivity(server.baseUrl(), kJita).error, kZkillUnreadable);
  ASSERT_EQ(server.requests().size(), 2u);  // the first hop followed, the second refused
  EXPECT_EQ(server.requests()[1].substr(0, 44), "GET /api/kills/solarSystemID/30000142/ HTTP/");
}

TEST(ZkillGateway, RefusesAGzipBombAtTheLimit) {
  TransferLimits limits;
  limits.maxBodyBytes = 1 << 20;
  const std::string justFits(limits.maxBodyBytes, ' ');
  const std::string bomb(64 << 20, ' ');  // 64 MiB of spaces, about 64 KiB coded
  struct Case {
    const std::string& text;
    bool readable;
  };
  for (const Case& c : {Case{justFits, true}, Case{bomb, false}}) {
    auto server = answering(httpResponse(200, {"Content-Encoding: gzip"}, test::gzipped(c.text)));
    const GatewayOutcome outcome = fetchZkillSystemActivity(server.baseUrl(), kJita, limits);
    EXPECT_EQ(outcome.ok, c.readable) << c.text.size();
    if (c.readable) {
      EXPECT_EQ(outcome.value.body.size(), c.text.size());
    } else {
      EXPECT_EQ(outcome.error, kZkillUnreadable);
    }
  }
}

TEST(ZkillGateway, WritesLargeIdsInDecimal) {
  auto server = answering(httpResponse(200, {}, "[]"));
  ASSERT_TRUE(fetchZkillSystemActivity(server.baseUrl(), UINT64_MAX).ok);
  EXPECT_EQ(server.requests().at(0).substr(0, 62), "GET /api/solarSystemID/18446744073709551615/pastSeconds/86400/");
}

}  // namespace
}  // namespace orvella

#include "gateway/esi_gateway.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../support/wine.h"
#include "gateway/transfer_loop.h"
#include "gateway/user_agent.h"
#include "local_http_server.h"

namespace orvella {
namespace {

using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

constexpr const char* kSkillsPath = "/v4/characters/90000001/skills/";

GatewayOutcome fetch(const std::string& base, std::string path, std::optional<std::string> token = std::nullopt,
                     std::optional<std::string> etag = std::nullopt, TransferLimits limits = {}) {
  EsiFetch request{std::move(path), std::move(token), std::move(etag)};
  return fetchEveEsi(base, request, limits);
}

LocalHttpServer answering(std::string response) {
  return LocalHttpServer([response](ServerConnection& connection) { connection.send(response); });
}

TEST(EsiGateway, SendsExactlyTheIdentificationHeaders) {
  struct Case {
    std::optional<std::string> token;
    std::optional<std::string> etag;
    std::string extraLines;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, ""},
      {"access-token-1", std::nullopt, "Authorization: Bearer access-token-1\r\n"},
      {std::nullopt, "\"etag-7\"", "If-None-Match: \"etag-7\"\r\n"},
      {"access-token-2", "W/\"etag-8\"", "Authorization: Bearer access-token-2\r\nIf-None-Match: W/\"etag-8\"\r\n"},
  };
  for (const auto& c : cases) {
    auto server = answering(httpResponse(200, {}, "[]"));
    const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath, c.token, c.etag);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(test::headWithoutHost(server.requests()[0], server.port()),
              std::string("GET ") + kSkillsPath + " HTTP/1.1\r\n" + "User-Agent: " + orvellaUserAgent() + "\r\n" +
                  "X-User-Agent: " + orvellaUserAgent() + "\r\n" + "X-Compatibility-Date: 2026-09-15\r\n" +
                  c.extraLines + "\r\n");
  }
}

TEST(EsiGateway, PassesMarketQueryOnUnchanged) {
  auto server = answering(httpResponse(200, {}, "[]"));
  const std::string path = "/v1/markets/10000002/orders/?order_type=all&type_id=34";
  ASSERT_TRUE(fetch(server.baseUrl(), path).ok);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n")), "GET " + path + " HTTP/1.1");
}

TEST(EsiGateway, RejectsPathsOutsideTheAllowListWithoutARequest) {
  auto server = answering(httpResponse(200, {}, "[]"));
  for (const char* path : {"", "/v1/characters/1/skills/", "/v1/universe/system_jumps/?x=1",
                           "/v4/characters/..%2f..%2fv9/", "/v4/characters/..%5cv9/", "/v4/characters/%252e%252e/",
                           "/v4/characters/%c0%ae%c0%ae/", "/v4/characters/..;/v9/"}) {
    const GatewayOutcome outcome = fetch(server.baseUrl(), path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "ORVELLA rejected an unexpected ESI request path.");
  }
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST(EsiGateway, ReturnsEveryStatusWithBodyAndHeaders) {
  struct Case {
    int status;
    std::vector<std::string> headers;
    std::string body;
    std::string json;
  };
  const Case cases[] = {
      {200,
       {"ETag: \"abc\"", "Expires: Tue, 15 Dec 2026 11:05:00 GMT", "X-ESI-Error-Limit-Remain: 0", "X-Pages: 3",
        "Retry-After: 12"},
       "[{\"skill_id\":3300}]",
       R"({"status":200,"body":"[{\"skill_id\":3300}]","etag":"\"abc\"","expires":"Tue, 15 Dec 2026 11:05:00 GMT",)"
       R"("retryAfter":"12","errorLimitRemaining":"0","pages":"3","errorLimitReset":null})"},
      {304,
       {"ETag: \"abc\""},
       "",
       R"({"status":304,"body":"","etag":"\"abc\"","expires":null,"retryAfter":null,"errorLimitRemaining":null,"pages":null,)"
       R"("errorLimitReset":null})"},
      {420,
       {"X-ESI-Error-Limit-Remain: 0", "X-ESI-Error-Limit-Reset: 37", "Retry-After: 60"},
       "{\"error\":\"limited\"}",
       R"({"status":420,"body":"{\"error\":\"limited\"}","etag":null,"expires":null,"retryAfter":"60",)"
       R"("errorLimitRemaining":"0","pages":null,"errorLimitReset":"37"})"},
      {503,
       {},
       "down",
       R"({"status":503,"body":"down","etag":null,"expires":null,"retryAfter":null,"errorLimitRemaining":null,"pages":null,)"
       R"("errorLimitReset":null})"},
  };
  for (const auto& c : cases) {
    auto server = answering(httpResponse(c.status, c.headers, c.body));
    const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath, "token", "\"abc\"");
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(toJson(GatewayResponse(outcome.value)).dump(), c.json) << "status " << c.status;
  }
}

TEST(EsiGateway, ReadsHeaderFieldsStrictly) {
  // Non-ASCII and control bytes make a field null; the first of repeated
  // fields wins; names match in any case; tabs inside a value are fine.
  auto server = answering(httpResponse(200,
                                       {"etag: \"caf\xC3\xA9\"", "EXPIRES: a\tb", "Retry-After: 1\x7F",
                                        "X-Esi-Error-Limit-Remain: 100", "X-ESI-Error-Limit-Remain: 5",
                                        "x-pages:    7   "},
                                       "ok"));
  const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.value.etag, std::nullopt);
  EXPECT_EQ(outcome.value.expires, "a\tb");
  EXPECT_EQ(outcome.value.retryAfter, std::nullopt);
  EXPECT_EQ(outcome.value.errorLimitRemaining, "100");
  EXPECT_EQ(outcome.value.pages, "7");
}

TEST(EsiGateway, MissingPagesHeaderIsNullNotOne) {
  auto server = answering(httpResponse(200, {}, "[]"));
  const GatewayOutcome outcome = fetch(server.baseUrl(), "/v5/characters/90000001/assets/?page=1");
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value.pages, std::nullopt);
}

// Invalid UTF-8 is repaired where the body is handed on as text (the page
// bridge, orvella-bridge), so a large body is never copied here.
TEST(EsiGateway, HandsTheBodyBytesOnAsTheyCame) {
  auto server = answering(httpResponse(200, {}, "ok \xFF\xFE end \xE2\x82"));
  const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath);
  ASSERT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.value.body, "ok \xFF\xFE end \xE2\x82");
}

TEST(EsiGateway, FollowsRedirectsWithinTheAllowListAndTakesTheFinalHeaders) {
  // Each hop is a new request on the same origin, token and all.
  LocalHttpServer server([](ServerConnection& connection) {
    if (connection.target() == "/v4/characters/1/old/") {
      connection.send(httpResponse(302, {"Location: /v4/characters/1/moved/", "ETag: \"from-redirect\"", "X-Pages: 9"},
                                   "moved"));
    } else if (connection.target() == "/v4/characters/1/moved/") {
      connection.send(httpResponse(308, {"Location: ../new/?page=2"}, ""));
    } else {
      connection.send(httpResponse(200, {"Expires: later"}, "final"));
    }
  });
  const GatewayOutcome outcome = fetch(server.baseUrl(), "/v4/characters/1/old/", "secret-token");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(toJson(GatewayResponse(outcome.value)).dump(),
            R"({"status":200,"body":"final","etag":null,"expires":"later","retryAfter":null,)"
            R"("errorLimitRemaining":null,"pages":null,"errorLimitReset":null})");
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].substr(0, requests[2].find("\r\n")), "GET /v4/characters/1/new/?page=2 HTTP/1.1");
  for (const std::string& request : requests) {
    EXPECT_NE(request.find("Authorization: Bearer secret-token\r\n"), std::string::npos);
  }
}

TEST(EsiGateway, SendsNothingToARedirectOutsideTheAllowList) {
  // The same host with a path the allow-list refuses, another origin, another
  // scheme: the call ends as unreadable and the new address never hears of it.
  LocalHttpServer elsewhere([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  for (const std::string& location : {std::string("/v1/status/?leak=1"), std::string("/v4/characters/1/%2e%2e/"),
                                      elsewhere.baseUrl() + kSkillsPath, std::string("file:///etc/hostname"),
                                      std::string("/v4/characters/1/\x01/")}) {
    LocalHttpServer esi([&location](ServerConnection& connection) {
      connection.send(httpResponse(302, {"Location: " + location}, ""));
    });
    const GatewayOutcome outcome = fetch(esi.baseUrl(), kSkillsPath, "secret-token");
    EXPECT_EQ(outcome.error, kEsiUnreadable) << location;
    EXPECT_EQ(esi.connectionCount(), 1) << location;
  }
  EXPECT_EQ(elsewhere.connectionCount(), 0);
}

TEST(EsiGateway, FailsToReachOnRefusedConnectionsAndRedirectLoops) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::closedPort());
  LocalHttpServer loop([](ServerConnection& connection) {
    connection.send(httpResponse(302, {"Location: " + connection.target()}, ""));
  });
  for (const std::string& base : {refused, loop.baseUrl(), std::string("not a url")}) {
    const GatewayOutcome outcome = fetch(base, kSkillsPath);
    EXPECT_FALSE(outcome.ok) << base;
    EXPECT_EQ(outcome.error, kEsiUnreachable) << base;
  }
  EXPECT_EQ(loop.connectionCount(), 11);  // the first request and ten redirects
}

TEST(EsiGateway, BodyCutOffMidwayIsUnreadable) {
  for (const std::string& response : {
           std::string("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n[{\"skill"),
           std::string("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"),
       }) {
    auto server = answering(response);
    const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath);
    EXPECT_FALSE(outcome.ok) << response;
    EXPECT_EQ(outcome.error, kEsiUnreadable) << response;
  }
}

TEST(EsiGateway, ChunkedBodyCutOffMidwayIsUnreadable) {
  if (test::runningUnderWine()) {
    GTEST_SKIP() << "Wine 8's WinHTTP ends a chunked body at the connection's close without an error, so the cut "
                    "cannot be seen through it (a declared length that falls short is, above)";
  }
  auto server = answering("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n[{\"sk\r\n");
  EXPECT_EQ(fetch(server.baseUrl(), kSkillsPath).error, kEsiUnreadable);
}

TEST(EsiGateway, HeadersCutOffMidwayCountAsNoResponse) {
  if (test::runningUnderWine()) {
    GTEST_SKIP() << "Wine 8's WinHTTP takes a header block cut off by the connection's close as a complete response";
  }
  auto server = answering("HTTP/1.1 200 OK\r\nETag: \"x\"\r\n");
  const GatewayOutcome outcome = fetch(server.baseUrl(), kSkillsPath);
  EXPECT_EQ(outcome.error, kEsiUnreachable);
}

TEST(EsiGateway, AbandonsAStalledTransfer) {
  // Stalled before any answer, and stalled in the middle of the body.
  LocalHttpServer silent([](ServerConnection& connection) { connection.waitForClientClose(); });
  LocalHttpServer stalling([](ServerConnection& connection) {
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[1,2,");
    connection.waitForClientClose();
  });
  for (const LocalHttpServer* server : {&silent, &stalling}) {
    const GatewayOutcome outcome =
        fetch(server->baseUrl(), kSkillsPath, std::nullopt, std::nullopt, TransferLimits{std::chrono::seconds(1)});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, kEsiUnreachable);
  }
}

TEST(EsiGateway, RefusesTokensAndEtagsThatWouldAddHeaderLines) {
  auto server = answering(httpResponse(200, {}, "[]"));
  EXPECT_EQ(fetch(server.baseUrl(), kSkillsPath, "token\r\nX-Injected: 1").error, kEsiRequestRefused);
  EXPECT_EQ(fetch(server.baseUrl(), kSkillsPath, std::nullopt, "\"e\"\nX-Injected: 1").error, kEsiRequestRefused);
  EXPECT_EQ(fetch(server.baseUrl(), "/v4/characters/1/ HTTP/1.1\r\nX-Injected: 1\r\n").error, kEsiPathRejected);
  EXPECT_EQ(server.connectionCount(), 0);
}

TEST(EsiGateway, ClearsTheTokenAndEtagOfTheRequest) {
  auto server = answering(httpResponse(200, {}, "[]"));
  EsiFetch request{kSkillsPath, std::string("secret-token"), std::string("\"etag\"")};
  ASSERT_TRUE(fetchEveEsi(server.baseUrl(), request).ok);
  EXPECT_EQ(request.accessToken, std::string());
  EXPECT_EQ(request.etag, std::string());
}

TransferLimits smallLimits(std::size_t maxBodyBytes, std::chrono::seconds deadline = std::chrono::seconds(300)) {
  TransferLimits limits;
  limits.maxBodyBytes = maxBodyBytes;
  limits.deadline = deadline;
  return limits;
}

TEST(EsiGateway, ReadsABodyUpToTheLimitAndRefusesOneByteMore) {
  constexpr std::size_t kLimit = 256 * 1024;
  struct Case {
    std::size_t size;
    bool chunked;
    bool readable;
  };
  const Case cases[] = {{kLimit - 1, false, true}, {kLimit, false, true}, {kLimit + 1, false, false},
                        {kLimit, true, true},      {kLimit + 1, true, false}};
  for (const auto& c : cases) {
    const std::string body(c.size, 'x');
    LocalHttpServer server([&](ServerConnection& connection) {
      if (!c.chunked) {
        connection.send(httpResponse(200, {}, body));
      } else {
        connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (std::size_t at = 0; at < body.size(); at += 10000) {
          if (!connection.send(test::chunk(std::string_view(body).substr(at, 10000)))) return;
        }
        connection.send("0\r\n\r\n");
      }
    });
    EsiFetch request{kSkillsPath, std::nullopt, std::nullopt};
    const GatewayOutcome outcome = fetchEveEsi(server.baseUrl(), request, smallLimits(kLimit));
    EXPECT_EQ(outcome.ok, c.readable) << c.size << (c.chunked ? " chunked" : "");
    if (c.readable) {
      EXPECT_EQ(outcome.value.body.size(), c.size);
    } else {
      EXPECT_EQ(outcome.error, kEsiUnreadable);
    }
  }
}

TEST(EsiGateway, StopsReadingAnEndlessBody) {
  LocalHttpServer endless([](ServerConnection& connection) {
    connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    const std::string piece = test::chunk(std::string(16384, '['));
    while (connection.send(piece)) {
    }
  });
  EsiFetch request{kSkillsPath, std::nullopt, std::nullopt};
  EXPECT_EQ(fetchEveEsi(endless.baseUrl(), request, smallLimits(1 << 20)).error, kEsiUnreadable);
}

TEST(EsiGateway, GivesUpOnATrickleAtTheDeadline) {
  // Two bytes a second never trips the stall guard; only the deadline ends it.
  LocalHttpServer trickling([](ServerConnection& connection) {
    connection.trickle("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'x'),
                       std::chrono::milliseconds(500));
  });
  EsiFetch request{kSkillsPath, std::nullopt, std::nullopt};
  EXPECT_EQ(fetchEveEsi(trickling.baseUrl(), request, smallLimits(1 << 20, std::chrono::seconds(2))).error,
            kEsiUnreachable);
}

TEST(EsiGateway, PostsTheAssetNamesBodyItWritesFromNumbersOnly) {
  struct Case {
    std::string path;
    std::vector<std::uint64_t> ids;
    const char* refusal;  // nullptr: sent
  };
  std::vector<std::uint64_t> tooMany(kMaxNamedItems + 1);
  for (std::size_t i = 0; i < tooMany.size(); ++i) tooMany[i] = i + 1;
  std::vector<std::uint64_t> most(tooMany.begin(), tooMany.end() - 1);
  const Case cases[] = {
      {"/v1/characters/90000004/assets/names/", {1060000000001ULL, 42}, nullptr},
      {"/v1/characters/90000004/assets/names/", most, nullptr},
      {"/v1/characters/90000004/assets/names/", tooMany, kEsiNamesRejected},
      {"/v1/characters/90000004/assets/names/", {}, kEsiNamesRejected},
      {"/v1/characters/90000004/assets/names/", {7, 7}, kEsiNamesRejected},
      {"/v1/characters/90000004/assets/names/", {0}, kEsiNamesRejected},
      {"/v1/characters/90000004/assets/names/", {9'223'372'036'854'775'808ULL}, kEsiNamesRejected},
      {"/v5/characters/90000004/assets/", {1}, kEsiPathRejected},
      {"/v1/characters/90000004/assets/locations/", {1}, kEsiPathRejected},
  };
  for (const auto& c : cases) {
    EsiNamesPost post{c.path, c.ids, std::string("secret-token")};
    const char* refusal = nullptr;
    const std::optional<HttpGetRequest> request = esiNamesRequest("http://127.0.0.1:1", post, &refusal);
    EXPECT_TRUE(post.accessToken->empty()) << "the token is wiped either way";
    if (c.refusal != nullptr) {
      EXPECT_FALSE(request.has_value()) << c.path << " " << c.ids.size();
      EXPECT_STREQ(refusal, c.refusal) << c.path << " " << c.ids.size();
      continue;
    }
    ASSERT_TRUE(request.has_value()) << c.path;
    std::string expected = "[";
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      if (i > 0) expected += ',';
      expected += std::to_string(c.ids[i]);
    }
    ASSERT_TRUE(request->body.has_value());
    EXPECT_STREQ(request->body->contentType, "application/json");
    EXPECT_EQ(request->body->data.view(), expected + "]");
  }

  // Over the wire: a POST with a JSON content type and the body's length.
  auto server = answering(httpResponse(200, {}, R"([{"item_id":1060000000001,"name":"Rook's Cargo Mule"}])"));
  EsiNamesPost post{"/v1/characters/90000004/assets/names/", {1060000000001ULL}, std::string("secret-token")};
  const char* refusal = nullptr;
  std::optional<HttpGetRequest> request = esiNamesRequest(server.baseUrl(), post, &refusal);
  ASSERT_TRUE(request.has_value());
  const GatewayOutcome outcome = esiOutcome(getAndWait(std::move(*request), {}));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.value.status, 200);
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string head = server.requests()[0];
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /v1/characters/90000004/assets/names/ HTTP/1.1");
  EXPECT_NE(head.find("Content-Type: application/json\r\n"), std::string::npos);
  EXPECT_NE(head.find("Content-Length: 15\r\n"), std::string::npos);
  EXPECT_NE(head.find("Authorization: Bearer secret-token\r\n"), std::string::npos);
}

}  // namespace
}  // namespace orvella

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

#include "../gateway/gzip_fixture.h"
#include "../gateway/local_http_server.h"
#include "common/json.h"
#include "bridge_process.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::BridgeProcess;
using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

const std::string kBridge = ORVELLA_BRIDGE_BINARY;

std::vector<std::string> pointedAt(const LocalHttpServer& server) {
  return {"ORVELLA_ESI_BASE_URL=" + server.baseUrl(), "ORVELLA_ZKILL_BASE_URL=" + server.baseUrl()};
}

Json nextReply(BridgeProcess& bridge) {
  auto line = bridge.readLine();
  if (!line) return Json("<no line>");
  return Json::parse(*line, nullptr, false);
}

TEST(BridgeRunner, AnswersInInputOrderWhileRunningCallsSideBySide) {
  std::mutex mutex;
  std::condition_variable arrived;
  bool fastArrived = false;
  LocalHttpServer server([&](ServerConnection& connection) {
    if (connection.target() == "/v4/characters/1/slow/") {
      std::unique_lock lock(mutex);
      const bool sawFast = arrived.wait_for(lock, 20s, [&] { return fastArrived; });
      connection.send(httpResponse(200, {"X-Pages: 2"}, sawFast ? "slow after fast" : "alone"));
    } else {
      {
        std::lock_guard lock(mutex);
        fastArrived = true;
      }
      arrived.notify_all();
      connection.send(httpResponse(200, {}, "[]"));
    }
  });

  BridgeProcess bridge({kBridge}, pointedAt(server));
  // Input stays open: each line must be started when it is read, not at the end.
  bridge.write(R"({"cmd": "fetch_eve_esi", "args": {"path": "/v4/characters/1/slow/"}})" "\n"
               R"({"cmd": "fetch_zkill_system_activity", "args": {"solarSystemId": 30000142}})" "\n"
               R"({"cmd": "take_sso_callback"})" "\n");

  EXPECT_EQ(nextReply(bridge).dump(),
            R"({"ok":{"status":200,"body":"slow after fast","etag":null,"expires":null,"retryAfter":null,)"
            R"("errorLimitRemaining":null,"pages":"2","errorLimitReset":null}})");
  EXPECT_EQ(nextReply(bridge).dump(),
            R"({"ok":{"status":200,"body":"[]","etag":null,"expires":null,"retryAfter":null,)"
            R"("errorLimitRemaining":null,"pages":null,"errorLimitReset":null}})");
  EXPECT_EQ(nextReply(bridge).dump(), R"({"ok":null})");
  EXPECT_EQ(bridge.wait(), 0);
}

TEST(BridgeRunner, AnswersEveryLineEvenWhenItIsNotACommand) {
  const std::string unreadable =
      "ORVELLA could not read this line. Each line must be one JSON object with a string \"cmd\" and an object "
      "\"args\".";
  BridgeProcess bridge({kBridge}, {});
  bridge.write("not json\n"
               "[1, 2]\n"
               "\n"
               "{\"args\": {}}\n"
               "{\"cmd\": 5}\n"
               "{\"cmd\": \"load_eve_refresh_token\", \"args\": {\"characterId\": 90000001}}\r\n"
               "{\"cmd\": \"fetch_zkill_system_activity\", \"args\": {\"solarSystemId\": 0}}\n"
               "{\"cmd\": \"take_sso_callback\", \"args\": \"x\"}\n"
               "{\"cmd\": \"no_such_command\"}\n"
               "{\"cmd\": \"fetch_eve_esi\", \"args\": {\"path\": \"/v1/characters/1/\"}}");  // no final newline
  bridge.closeInput();
  const std::vector<std::string> expected = {
      unreadable,
      unreadable,
      unreadable,
      unreadable,
      unreadable,
      "invalid args `characterId` for command `load_eve_refresh_token`: invalid type: integer `90000001`, expected a "
      "string",
      "ORVELLA rejected an invalid solar-system ID.",
      "invalid args for command `take_sso_callback`: the arguments must be a JSON object of named values, not a "
      "string.",
      "ORVELLA does not offer a command named `no_such_command`.",
      "ORVELLA rejected an unexpected ESI request path.",
  };
  for (const auto& text : expected) EXPECT_EQ(nextReply(bridge), Json({{"error", text}}));
  EXPECT_EQ(bridge.readLine(), std::nullopt);
  EXPECT_EQ(bridge.wait(), 0);
}

TEST(BridgeRunner, RefusesDeeplyNestedArgumentsAndCarriesOn) {
  std::string deep;
  for (int i = 0; i < 40000; ++i) deep += "[";
  for (int i = 0; i < 40000; ++i) deep += "]";
  // The call, its arguments and "x" are three of the 64 levels.
  std::string justDeepEnough = "{}";
  for (int i = 0; i < 60; ++i) justDeepEnough = "[" + justDeepEnough + "]";
  BridgeProcess bridge({kBridge}, {});
  bridge.write(R"({"cmd":"save_eve_refresh_token","args":{"record":)" + deep + "}}\n" +
               R"({"cmd":"take_sso_callback","args":{"x":[)" + justDeepEnough + "]}}\n" +
               R"({"cmd":"take_sso_callback","args":{"x":[[)" + justDeepEnough + "]]}}\n" +
               R"({"cmd":"take_sso_callback"})" "\n");
  bridge.closeInput();
  const std::string tooDeep = "invalid args for command `save_eve_refresh_token`: the arguments are nested more than "
                              "64 levels deep.";
  EXPECT_EQ(nextReply(bridge), Json({{"error", tooDeep}}));
  EXPECT_EQ(nextReply(bridge), Json({{"ok", nullptr}}));
  EXPECT_EQ(nextReply(bridge), Json({{"error", "invalid args for command `take_sso_callback`: the arguments are nested "
                                               "more than 64 levels deep."}}));
  EXPECT_EQ(nextReply(bridge), Json({{"ok", nullptr}}));
  EXPECT_EQ(bridge.wait(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;  // shadow memory and quarantine inflate every figure
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

TEST(BridgeRunner, HostileAnswersStayWithinTheMemoryBound) {
  constexpr std::size_t kLimit = 32u << 20;  // the default body limit
  const std::string bomb = test::gzipped(std::string(256u << 20, ' '));
  LocalHttpServer server([&bomb](ServerConnection& connection) {
    const std::string target = connection.target();
    auto sendBody = [&connection](std::size_t size, char byte) {
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n");
      const std::string piece(1 << 20, byte);
      for (std::size_t sent = 0; sent < size; sent += piece.size()) {
        if (!connection.send(std::string_view(piece).substr(0, std::min(piece.size(), size - sent)))) return;
      }
    };
    if (target == "/v4/characters/1/endless/") {
      connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
      const std::string piece = test::chunk(std::string(1 << 16, 'x'));
      while (connection.send(piece)) {
      }
    } else if (target == "/v4/characters/1/nul-under/") {
      sendBody(kLimit, '\0');  // every byte is escaped as \u0000: six times longer
    } else if (target == "/v4/characters/1/invalid-under/") {
      sendBody(kLimit, '\xFF');  // every byte becomes U+FFFD: three times longer
    } else if (target == "/v4/characters/1/nul-over/") {
      sendBody(100u << 20, '\0');
    } else {
      connection.send(httpResponse(200, {"Content-Encoding: gzip"}, bomb));
    }
  });

  BridgeProcess bridge({kBridge}, pointedAt(server));
  struct Case {
    std::string line;
    std::string replyStart;
    std::size_t replySize;  // 0: any
  };
  const std::string unreadable = R"({"error":"CCP ESI returned a response that ORVELLA could not read."})";
  const Case cases[] = {
      {R"({"cmd":"fetch_eve_esi","args":{"path":"/v4/characters/1/endless/"}})", unreadable, unreadable.size()},
      {R"({"cmd":"fetch_eve_esi","args":{"path":"/v4/characters/1/nul-under/"}})",
       R"({"ok":{"status":200,"body":"\u0000\u0000)", 0},
      {R"({"cmd":"fetch_eve_esi","args":{"path":"/v4/characters/1/invalid-under/"}})",
       "{\"ok\":{\"status\":200,\"body\":\"\xEF\xBF\xBD\xEF\xBF\xBD", 0},
      {R"({"cmd":"fetch_eve_esi","args":{"path":"/v4/characters/1/nul-over/"}})", unreadable, unreadable.size()},
      {R"({"cmd":"fetch_zkill_system_activity","args":{"solarSystemId":30000142}})",
       R"({"error":"zKillboard returned a response that ORVELLA could not read."})", 0},
  };
  for (const auto& c : cases) {
    bridge.write(c.line + "\n");
    const std::optional<std::string> reply = bridge.readLine(120s);
    ASSERT_TRUE(reply.has_value()) << c.line;
    EXPECT_TRUE(reply->starts_with(c.replyStart)) << c.line << "\n" << reply->substr(0, 200);
    if (c.replySize != 0) {
      EXPECT_EQ(reply->size(), c.replySize) << c.line;
    }
  }
  const long long peak = bridge.peakMemoryBytes();
  EXPECT_EQ(bridge.wait(), 0);
  std::printf("orvella-bridge peak memory: %lld MiB\n", peak >> 20);
  if (kMemoryIsMeasurable) {
    EXPECT_LT(peak, 200ll << 20);
  }
}

// Windows has no per-process limit on sockets and handles to raise (docs/windows.md).
#ifndef _WIN32
TEST(BridgeRunner, RaisesItsOpenFileLimitToTheHardLimit) {
  // Started with a low soft limit, as a session hands one to every program.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  if (saved.rlim_max == RLIM_INFINITY || saved.rlim_max <= 256) GTEST_SKIP() << "no finite hard limit above 256";
  rlimit low = saved;
  low.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  BridgeProcess bridge({kBridge}, {});
  setrlimit(RLIMIT_NOFILE, &saved);
  bridge.write(R"({"cmd":"take_sso_callback","args":{}})" "\n");
  EXPECT_EQ(nextReply(bridge), Json::parse(R"({"ok":null})"));
  const std::string hard = std::to_string(saved.rlim_max);
  EXPECT_EQ(bridge.openFileLimits(), hard + " " + hard);
  EXPECT_EQ(bridge.wait(), 0);
}
#endif

TEST(BridgeRunner, ExitsAtOnceOnEmptyInputAndExplainsItself) {
  BridgeProcess quiet({kBridge}, {});
  quiet.closeInput();
  EXPECT_EQ(quiet.readLine(), std::nullopt);
  EXPECT_EQ(quiet.wait(), 0);

  BridgeProcess help({kBridge, "--help"}, {});
  std::string text;
  while (auto line = help.readLine()) text += *line + "\n";
  EXPECT_NE(text.find("ORVELLA_ESI_BASE_URL"), std::string::npos);
  EXPECT_NE(text.find("ORVELLA_ZKILL_BASE_URL"), std::string::npos);
  EXPECT_EQ(help.wait(), 0);
}

}  // namespace
}  // namespace orvella

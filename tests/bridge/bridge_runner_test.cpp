#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "../gateway/local_http_server.h"
#include "bridge/json.h"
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
            R"("errorLimitRemaining":null,"pages":"2"}})");
  EXPECT_EQ(nextReply(bridge).dump(),
            R"({"ok":{"status":200,"body":"[]","etag":null,"expires":null,"retryAfter":null,)"
            R"("errorLimitRemaining":null,"pages":null}})");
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

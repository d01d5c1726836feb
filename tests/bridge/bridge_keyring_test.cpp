// The runner against a real Secret Service: run through scripts/with-keyring.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "common/json.h"
#include "bridge_process.h"

namespace orvella {
namespace {

TEST(BridgeRunnerKeyring, SavesLoadsReplacesAndRemovesATokenInOrder) {
  const char* privateKeyring = std::getenv("ORVELLA_PRIVATE_KEYRING");
  if (privateKeyring == nullptr || std::string(privateKeyring) != "1") {
    GTEST_SKIP() << "needs a throwaway keyring: run through scripts/with-keyring.sh";
  }
  test::BridgeProcess bridge({ORVELLA_BRIDGE_BINARY}, {});
  bridge.write(
      R"({"cmd":"save_eve_refresh_token","args":{"record":{"characterId":"90000001","refreshToken":"rt-one"}}})" "\n"
      R"({"cmd":"load_eve_refresh_token","args":{"characterId":"90000001"}})" "\n"
      R"({"cmd":"save_eve_refresh_token","args":{"record":{"characterId":"90000001","refreshToken":"rt-two"}}})" "\n"
      R"({"cmd":"load_eve_refresh_token","args":{"characterId":"90000001"}})" "\n"
      R"({"cmd":"load_eve_refresh_token","args":{"characterId":"9000000"}})" "\n"
      R"({"cmd":"remove_eve_refresh_token","args":{"characterId":"90000001"}})" "\n"
      R"({"cmd":"remove_eve_refresh_token","args":{"characterId":"90000001"}})" "\n"
      R"({"cmd":"load_eve_refresh_token","args":{"characterId":"90000001"}})" "\n");
  bridge.closeInput();
  const Json missing = {{"error", "No protected EVE connection was found. Connect the character again in Settings."}};
  const Json expected[] = {
      {{"ok", nullptr}}, {{"ok", "rt-one"}}, {{"ok", nullptr}}, {{"ok", "rt-two"}},
      missing,           {{"ok", nullptr}},  {{"ok", nullptr}}, missing,
  };
  for (const Json& reply : expected) {
    const auto line = bridge.readLine();
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(Json::parse(*line), reply);
  }
  EXPECT_EQ(bridge.wait(), 0);
}

TEST(BridgeRunnerKeyring, AnOutrageousTokenIsRefusedAndTheVaultKeepsWorking) {
  const char* privateKeyring = std::getenv("ORVELLA_PRIVATE_KEYRING");
  if (privateKeyring == nullptr || std::string(privateKeyring) != "1") {
    GTEST_SKIP() << "needs a throwaway keyring: run through scripts/with-keyring.sh";
  }
  test::BridgeProcess bridge({ORVELLA_BRIDGE_BINARY}, {});
  bridge.write(R"({"cmd":"save_eve_refresh_token","args":{"record":{"characterId":"90000002","refreshToken":")" +
               std::string(100u << 20, 'r') + "\"}}}\n" +
               R"({"cmd":"save_eve_refresh_token","args":{"record":{"characterId":"90000002","refreshToken":"rt-ok"}}})"
               "\n" R"({"cmd":"load_eve_refresh_token","args":{"characterId":"90000002"}})" "\n");
  bridge.closeInput();
  const auto refused = bridge.readLine(std::chrono::seconds(120));
  ASSERT_TRUE(refused.has_value());
  const Json reply = Json::parse(*refused);
  ASSERT_TRUE(reply.contains("error")) << *refused;
  EXPECT_TRUE(reply["error"].get<std::string>().ends_with(".")) << *refused;
  EXPECT_EQ(Json::parse(bridge.readLine().value_or("null")), Json({{"ok", nullptr}}));
  EXPECT_EQ(Json::parse(bridge.readLine().value_or("null")), Json({{"ok", "rt-ok"}}));
  EXPECT_EQ(bridge.wait(), 0);
}

}  // namespace
}  // namespace orvella

// The runner against a real Secret Service: run through scripts/with-keyring.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bridge/json.h"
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

}  // namespace
}  // namespace orvella

// The runner against a real Secret Service: run through scripts/with-keyring.sh.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "../sso/fake_sso.h"
#include "../support/memory_vault.h"
#include "bridge_process.h"
#include "common/json.h"

namespace orvella {
namespace {

using test::kClientId;

std::int64_t wallClock() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool privateKeyring() {
  const char* privateKeyring = std::getenv("ORVELLA_PRIVATE_KEYRING");
  return privateKeyring != nullptr && std::string(privateKeyring) == "1";
}

std::string line(const std::string& command, const Json& args) {
  return Json{{"cmd", command}, {"args", args}}.dump() + "\n";
}

Json reply(test::BridgeProcess& bridge) {
  const auto text = bridge.readLine(std::chrono::seconds(60));
  return text ? Json::parse(*text, nullptr, false) : Json("<no line>");
}

const std::string kVerifier(43, 'v');
const Json kAura = {{"characterId", "90000001"}, {"clientId", kClientId}};

// The refresh token a sign-in stored is what a later run refreshes from, and
// a disconnect takes it out of the keyring (and out of CCP's hands).
TEST(BridgeRunnerKeyring, KeepsThePilotsRefreshTokenInTheKeyringBetweenRuns) {
  if (!privateKeyring()) GTEST_SKIP() << "needs a throwaway keyring: run through scripts/with-keyring.sh";
  test::FakeSso sso(&wallClock);
  const std::vector<std::string> environment = {"ORVELLA_SSO_BASE_URL=" + sso.baseUrl()};
  {
    test::BridgeProcess bridge({ORVELLA_BRIDGE_BINARY}, environment);
    bridge.write(line("exchange_eve_authorization_code",
                      {{"code", sso.authorize(kVerifier)}, {"codeVerifier", kVerifier}, {"clientId", kClientId}}));
    bridge.closeInput();
    EXPECT_EQ(reply(bridge)["ok"]["characterName"], "Aura Vesper");
    EXPECT_EQ(bridge.wait(), 0);
  }
  test::BridgeProcess bridge({ORVELLA_BRIDGE_BINARY}, environment);
  bridge.write(line("refresh_eve_access", kAura) + line("disconnect_eve_pilot", kAura) +
               line("refresh_eve_access", kAura));
  bridge.closeInput();
  EXPECT_EQ(reply(bridge)["ok"]["characterId"], "90000001");
  EXPECT_EQ(reply(bridge), Json({{"ok", {{"revoked", true}}}}));
  EXPECT_EQ(reply(bridge), Json({{"error", test::kNoProtectedConnection}}));
  EXPECT_EQ(bridge.wait(), 0);
  // The second run refreshed from the token the first one stored.
  ASSERT_EQ(sso.grantTypes(), (std::vector<std::string>{"authorization_code", "refresh_token"}));
  EXPECT_EQ(sso.posts().at(1).fields.at("refresh_token"), sso.issuedRefreshTokens().at(0));
  EXPECT_TRUE(sso.activeRefreshTokens().empty());
}

TEST(BridgeRunnerKeyring, AnOutrageousTokenFromCcpIsRefusedAndTheKeyringKeepsWorking) {
  if (!privateKeyring()) GTEST_SKIP() << "needs a throwaway keyring: run through scripts/with-keyring.sh";
  test::FakeSso sso(&wallClock);
  test::BridgeProcess bridge({ORVELLA_BRIDGE_BINARY}, {"ORVELLA_SSO_BASE_URL=" + sso.baseUrl()});
  {
    std::lock_guard guard(sso.lock());
    sso.script().refreshTokenBytes = 20u << 20;
  }
  bridge.write(line("exchange_eve_authorization_code",
                    {{"code", sso.authorize(kVerifier)}, {"codeVerifier", kVerifier}, {"clientId", kClientId}}));
  const Json refused = reply(bridge);
  ASSERT_TRUE(refused.contains("error")) << refused.dump().substr(0, 200);
  EXPECT_TRUE(refused["error"].get<std::string>().ends_with(".")) << refused.dump();
  {
    std::lock_guard guard(sso.lock());
    sso.script().refreshTokenBytes = 0;
  }
  bridge.write(line("exchange_eve_authorization_code",
                    {{"code", sso.authorize(kVerifier)}, {"codeVerifier", kVerifier}, {"clientId", kClientId}}));
  EXPECT_EQ(reply(bridge)["ok"]["characterId"], "90000001");
  bridge.write(line("disconnect_eve_pilot", kAura));
  bridge.closeInput();
  EXPECT_EQ(reply(bridge), Json({{"ok", {{"revoked", true}}}}));
  EXPECT_EQ(bridge.wait(), 0);
}

}  // namespace
}  // namespace orvella

#include "sso/token_keeper.h"

#include <gtest/gtest.h>

#include <atomic>

#include "../support/memory_vault.h"
#include "../support/queued_main_thread.h"
#include "fake_sso.h"
#include "gateway/transfer_loop.h"
#include "sso/sso_client.h"
#include "sso/sso_texts.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
constexpr const char* kAura = "90000001";
const std::string kVerifier(43, 'v');

class TokenKeeperTest : public ::testing::Test {
 protected:
  template <typename T>
  using Done = std::function<void(Outcome<T>)>;

  template <typename T>
  Outcome<T> await(const std::function<void(Done<T>)>& start) {
    std::optional<Outcome<T>> answer;
    start([&answer](Outcome<T> outcome) { answer = std::move(outcome); });
    EXPECT_TRUE(mainThread.runUntil([&answer] { return answer.has_value(); }));
    return answer ? std::move(*answer) : Outcome<T>::failure("<no answer>");
  }

  Outcome<PilotAccess> signIn() {
    const std::string code = sso.authorize(kVerifier);
    return await<PilotAccess>(
        [&](Done<PilotAccess> done) { keeper.signIn(code, SecretText(kVerifier), test::kClientId, done); });
  }
  Outcome<PilotAccess> refresh(const std::string& id = kAura) {
    return await<PilotAccess>([&](Done<PilotAccess> done) { keeper.refresh(id, test::kClientId, done); });
  }
  Outcome<Bearer> bearer(const std::string& id = kAura) {
    return await<Bearer>([&](Done<Bearer> done) { keeper.bearer(id, done); });
  }
  Outcome<bool> disconnect(const std::string& id = kAura) {
    return await<bool>([&](Done<bool> done) { keeper.disconnect(id, test::kClientId, done); });
  }
  // Runs the main thread's queue until `condition` holds (false after 20 s).
  bool pumpUntil(const std::function<bool()>& condition) {
    for (int second = 0; second < 20 && !condition(); ++second) mainThread.runUntil(condition, 1s);
    return condition();
  }
  // Lets the keeper finish what it does after an answer (the next job, tidying up).
  void settle() { pumpUntil([this] { return mainThread.pending() == 0; }); }

  std::vector<test::FakeSso::Post> tokenPosts() {
    std::vector<test::FakeSso::Post> posts;
    for (auto& post : sso.posts()) {
      if (post.path == "/v2/oauth/token") posts.push_back(post);
    }
    return posts;
  }

  std::atomic<std::int64_t> now{1'800'000'000};
  test::QueuedMainThread mainThread;
  test::MemoryVault vault;
  test::FakeSso sso{[this] { return now.load(); }};
  TransferLoop network;
  SsoClient client{network, mainThread, sso.baseUrl(), TransferLimits{}};
  TokenKeeper keeper{vault, client, mainThread, [this] { return now.load(); }};
};

TEST_F(TokenKeeperTest, SignInStoresTheRefreshTokenAndAnswersWithThePilotOnly) {
  const auto access = signIn();
  ASSERT_TRUE(access.ok) << access.error;
  EXPECT_EQ(access.value.characterId, kAura);
  EXPECT_EQ(access.value.characterName, "Aura Vesper");
  EXPECT_EQ(access.value.scopes.size(), 2u);
  EXPECT_EQ(access.value.expiresAt, now + 1200);
  EXPECT_EQ(vault.entries.at(kAura), sso.issuedRefreshTokens().at(0));

  const auto exchange = tokenPosts().at(0).fields;
  EXPECT_EQ(exchange.at("grant_type"), "authorization_code");
  EXPECT_EQ(exchange.at("code_verifier"), kVerifier);
  EXPECT_EQ(exchange.at("client_id"), test::kClientId);
  EXPECT_EQ(exchange.at("redirect_uri"), "http://localhost:8765/callback");

  // The access token from the exchange serves ESI without another grant.
  const auto held = bearer();
  ASSERT_TRUE(held.ok) << held.error;
  EXPECT_EQ(held.value.accessToken.view().substr(0, 3), "eyJ");
  EXPECT_EQ(sso.grantTypes(), std::vector<std::string>{"authorization_code"});
}

TEST_F(TokenKeeperTest, OneGrantPerTokenLifetimeRotatingTheStoredToken) {
  ASSERT_TRUE(signIn().ok);
  now += 1200 - 61;
  ASSERT_TRUE(refresh().ok);
  ASSERT_TRUE(bearer().ok);
  EXPECT_EQ(sso.grantTypes().size(), 1u) << "a token with more than a minute left was replaced";

  now += 1;  // one minute before `exp`
  const auto refreshed = refresh();
  ASSERT_TRUE(refreshed.ok) << refreshed.error;
  EXPECT_EQ(sso.grantTypes(), (std::vector<std::string>{"authorization_code", "refresh_token"}));
  EXPECT_EQ(tokenPosts().at(1).fields.at("refresh_token"), sso.issuedRefreshTokens().at(0));
  EXPECT_EQ(vault.entries.at(kAura), sso.issuedRefreshTokens().at(1));
  EXPECT_EQ(refreshed.value.expiresAt, now + 1200);
}

TEST_F(TokenKeeperTest, GrantsOfOnePilotRunOneAfterAnotherAndADisconnectWaitsItsTurn) {
  ASSERT_TRUE(signIn().ok);
  now += 1200;
  {
    std::lock_guard guard(sso.lock());
    sso.script().holdTokenAnswers = true;
  }
  std::vector<Outcome<PilotAccess>> refreshed;
  std::vector<Outcome<Bearer>> bearers;
  std::optional<Outcome<bool>> disconnected;
  for (int i = 0; i < 2; ++i) {
    keeper.refresh(kAura, test::kClientId, [&](Outcome<PilotAccess> o) { refreshed.push_back(std::move(o)); });
    keeper.bearer(kAura, [&](Outcome<Bearer> o) { bearers.push_back(std::move(o)); });
  }
  ASSERT_TRUE(pumpUntil([&] { return sso.posts().size() == 2; }));
  keeper.disconnect(kAura, test::kClientId, [&](Outcome<bool> o) { disconnected = std::move(o); });
  mainThread.runUntil([] { return false; }, 1s);
  EXPECT_EQ(sso.posts().size(), 2u) << "a second grant or the revocation did not wait";

  sso.release();
  ASSERT_TRUE(mainThread.runUntil([&] { return disconnected.has_value(); }));
  ASSERT_EQ(refreshed.size(), 2u);
  ASSERT_EQ(bearers.size(), 2u);
  for (const auto& o : refreshed) EXPECT_TRUE(o.ok) << o.error;
  for (const auto& o : bearers) EXPECT_TRUE(o.ok) << o.error;
  EXPECT_EQ(sso.grantTypes(), (std::vector<std::string>{"authorization_code", "refresh_token"}));
  // The disconnect revoked the token the grant had just stored.
  const auto revoke = sso.posts().back();
  EXPECT_EQ(revoke.path, "/v2/oauth/revoke");
  EXPECT_EQ(revoke.fields.at("token"), sso.issuedRefreshTokens().at(1));
  EXPECT_TRUE(disconnected->ok && disconnected->value);
  EXPECT_TRUE(vault.entries.empty());
}

TEST_F(TokenKeeperTest, ARefusedRefreshLapsesThePilotUntilItSignsInAgain) {
  ASSERT_TRUE(signIn().ok);
  now += 1200;
  sso.revokeEverything();
  EXPECT_EQ(refresh().error, sso_text::kRefreshRefused);
  EXPECT_EQ(vault.entries.at(kAura), sso.issuedRefreshTokens().at(0)) << "the refused token must stay stored";

  // The dead token is not sent again.
  EXPECT_EQ(refresh().error, sso_text::kRefreshRefused);
  EXPECT_EQ(bearer().error, sso_text::kRefreshRefused);
  EXPECT_EQ(tokenPosts().size(), 2u);

  ASSERT_TRUE(signIn().ok);
  EXPECT_TRUE(refresh().ok);
  EXPECT_EQ(tokenPosts().size(), 3u);
}

TEST_F(TokenKeeperTest, AFailedRefreshIsTriedAgainNextTime) {
  ASSERT_TRUE(signIn().ok);
  now += 1200;
  {
    std::lock_guard guard(sso.lock());
    sso.script().tokenStatus = 503;
  }
  EXPECT_EQ(refresh().error, sso_text::kRefreshFailed);
  {
    std::lock_guard guard(sso.lock());
    sso.script().tokenStatus = 200;
  }
  EXPECT_TRUE(refresh().ok);
}

TEST_F(TokenKeeperTest, AnEsiRefusalDropsThatTokenOnly) {
  ASSERT_TRUE(signIn().ok);
  const auto first = bearer();
  ASSERT_TRUE(first.ok);
  keeper.tokenRefused(kAura, first.value.generation);
  const auto second = bearer();
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(second.value.generation, first.value.generation);
  EXPECT_NE(second.value.accessToken.view(), first.value.accessToken.view());
  EXPECT_EQ(sso.grantTypes().size(), 2u);

  // A late refusal of the old token leaves the new one alone.
  keeper.tokenRefused(kAura, first.value.generation);
  EXPECT_EQ(bearer().value.generation, second.value.generation);
  EXPECT_EQ(sso.grantTypes().size(), 2u);
}

TEST_F(TokenKeeperTest, DisconnectRevokesAtCcpRemovesTheTokenAndForgetsThePilot) {
  ASSERT_TRUE(signIn().ok);
  const auto disconnected = disconnect();
  ASSERT_TRUE(disconnected.ok) << disconnected.error;
  EXPECT_TRUE(disconnected.value);
  const auto revoke = sso.posts().back();
  EXPECT_EQ(revoke.fields.at("token"), sso.issuedRefreshTokens().at(0));
  EXPECT_EQ(revoke.fields.at("token_type_hint"), "refresh_token");
  EXPECT_EQ(revoke.fields.at("client_id"), test::kClientId);
  EXPECT_TRUE(sso.activeRefreshTokens().empty());
  EXPECT_TRUE(vault.entries.empty());
  settle();
  EXPECT_EQ(keeper.pilotsKept(), 0u);
  EXPECT_EQ(bearer().error, sso_text::kNoConnection);

  // CCP refusing the revocation does not keep the pilot connected.
  ASSERT_TRUE(signIn().ok);
  {
    std::lock_guard guard(sso.lock());
    sso.script().revokeStatus = 503;
  }
  const auto unrevoked = disconnect();
  ASSERT_TRUE(unrevoked.ok) << unrevoked.error;
  EXPECT_FALSE(unrevoked.value);
  EXPECT_TRUE(vault.entries.empty());

  // Only a keyring that cannot remove the token fails the disconnect.
  ASSERT_TRUE(signIn().ok);
  vault.failure = "The system keyring could not remove the EVE connection: locked.";
  EXPECT_EQ(disconnect().error, *vault.failure);
}

TEST_F(TokenKeeperTest, AcceptsCcpsShortIssuerFormAndRefusesAnyOther) {
  const std::string host = sso.baseUrl().substr(std::string("http://").size());
  {
    std::lock_guard guard(sso.lock());
    sso.script().issuer = host;
  }
  const auto shortForm = signIn();
  ASSERT_TRUE(shortForm.ok) << shortForm.error;
  EXPECT_EQ(shortForm.value.characterId, kAura);

  {
    std::lock_guard guard(sso.lock());
    sso.script().issuer = host + "/";
    sso.script().character = "90000002";
  }
  EXPECT_EQ(signIn().error, sso_text::kIssuerInvalid);
  EXPECT_EQ(vault.entries.count("90000002"), 0u);
}

TEST_F(TokenKeeperTest, KeepsNoEntryForAPilotItCannotRefresh) {
  EXPECT_EQ(refresh("12345").error, test::kNoProtectedConnection);
  EXPECT_EQ(bearer("12345").error, sso_text::kNoConnection);
  settle();
  EXPECT_EQ(keeper.pilotsKept(), 0u);
}

TEST_F(TokenKeeperTest, ARefreshThatComesBackForAnotherCharacterOrCannotBeStoredFails) {
  ASSERT_TRUE(signIn().ok);
  now += 1200;
  {
    std::lock_guard guard(sso.lock());
    sso.script().character = "90000002";
  }
  EXPECT_EQ(refresh().error, sso_text::kOtherCharacter);
  EXPECT_EQ(bearer().error, sso_text::kOtherCharacter);

  {
    std::lock_guard guard(sso.lock());
    sso.script().character = kAura;
  }
  vault.saveFailure = "The system keyring could not store the EVE connection: full.";
  EXPECT_EQ(refresh().error, *vault.saveFailure);
}

}  // namespace
}  // namespace orvella

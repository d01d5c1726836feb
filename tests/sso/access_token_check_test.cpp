#include "sso/access_token_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "sso/sso_texts.h"
#include "test_signer.h"

namespace orvella {
namespace {

using test::eveClaims;
using test::TestSigner;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr const char* kIssuer = "https://login.eveonline.com";

const TestSigner& signer() {
  static const TestSigner key;
  return key;
}

Outcome<VerifiedAccess> check(const std::string& token, const SigningKeys& keys = {signer().publicKey()}) {
  return checkAccessToken(token, keys, acceptedIssuers(kIssuer, "https://login.eveonline.com"), kNow);
}

std::string withClaims(const std::function<void(Json&)>& change) {
  Json claims = eveClaims(kIssuer, kNow);
  change(claims);
  return signer().sign(claims);
}

TEST(AccessTokenCheck, AcceptsCcpsTokenAndReadsThePilot) {
  const auto checked = check(signer().sign(eveClaims(kIssuer, kNow)));
  ASSERT_TRUE(checked.ok) << checked.error;
  EXPECT_EQ(checked.value.characterId, "90000001");
  EXPECT_EQ(checked.value.characterName, "Aura Vesper");
  EXPECT_EQ(checked.value.scopes, (std::vector<std::string>{"esi-skills.read_skills.v1", "esi-assets.read_assets.v1"}));
  EXPECT_EQ(checked.value.expiresAt, kNow + 1200);
}

TEST(AccessTokenCheck, AcceptsBothIssuerFormsCcpWritesAndNothingElse) {
  struct Case {
    const char* iss;
    bool accepted;
  };
  const Case cases[] = {
      {"https://login.eveonline.com", true},
      {"login.eveonline.com", true},
      {"https://login.eveonline.com/", true},
      {"http://login.eveonline.com", false},
      {"login.eveonline.com/", false},
      {"https://login.eveonline.com.evil.example", false},
      {"LOGIN.EVEONLINE.COM", false},
      {"eveonline.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const auto checked = check(withClaims([&](Json& claims) { claims["iss"] = c.iss; }));
    EXPECT_EQ(checked.ok, c.accepted) << c.iss << ": " << checked.error;
    if (!c.accepted) {
      EXPECT_EQ(checked.error, sso_text::kIssuerInvalid) << c.iss;
    }
  }
  // A local SSO keeps its port in the short form.
  const auto local = checkAccessToken(signer().sign(eveClaims("127.0.0.1:18411", kNow)), {signer().publicKey()},
                                      acceptedIssuers("http://127.0.0.1:18411", "http://127.0.0.1:18411"), kNow);
  EXPECT_TRUE(local.ok) << local.error;
}

TEST(AccessTokenCheck, RefusesClaimsOutsideTheRules) {
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    const char* expected;  // nullptr: accepted
  };
  const Case cases[] = {
      {"audience as one string", [](Json& c) { c["aud"] = "EVE Online"; }, nullptr},
      {"audience without EVE Online", [](Json& c) { c["aud"] = Json::array({"someone else"}); }, sso_text::kAudienceInvalid},
      {"no audience", [](Json& c) { c.erase("aud"); }, sso_text::kAudienceInvalid},
      {"expired a second ago", [](Json& c) { c["exp"] = kNow - 1; }, sso_text::kTokenExpired},
      {"expiring right now", [](Json& c) { c["exp"] = kNow; }, sso_text::kTokenExpired},
      {"no expiry", [](Json& c) { c.erase("exp"); }, nullptr},
      {"expiry as text", [](Json& c) { c["exp"] = "soon"; }, sso_text::kTokenUnreadable},
      {"valid from next second", [](Json& c) { c["nbf"] = kNow + 1; }, sso_text::kTokenNotYetValid},
      {"valid from now", [](Json& c) { c["nbf"] = kNow; }, nullptr},
      {"subject without digits", [](Json& c) { c["sub"] = "CHARACTER:EVE:"; }, sso_text::kIdentityInvalid},
      {"subject of a corporation", [](Json& c) { c["sub"] = "CORPORATION:EVE:98000001"; }, sso_text::kIdentityInvalid},
      {"subject with a sign", [](Json& c) { c["sub"] = "CHARACTER:EVE:-1"; }, sso_text::kIdentityInvalid},
      {"subject beyond 64 bits", [](Json& c) { c["sub"] = "CHARACTER:EVE:" + std::string(40, '9'); },
       sso_text::kIdentityInvalid},
      {"name as a number", [](Json& c) { c["name"] = 7; }, sso_text::kIdentityInvalid},
      {"no name", [](Json& c) { c.erase("name"); }, sso_text::kIdentityInvalid},
      {"issuer as a list", [](Json& c) { c["iss"] = Json::array({kIssuer}); }, sso_text::kIssuerInvalid},
  };
  for (const Case& c : cases) {
    const auto checked = check(withClaims(c.change));
    if (c.expected == nullptr) {
      EXPECT_TRUE(checked.ok) << c.what << ": " << checked.error;
    } else {
      EXPECT_EQ(checked.ok ? "accepted" : checked.error, c.expected) << c.what;
    }
  }
}

TEST(AccessTokenCheck, ReadsScopesFromAStringOrAList) {
  struct Case {
    Json scp;
    std::vector<std::string> scopes;
  };
  const Case cases[] = {
      {"esi-skills.read_skills.v1  esi-assets.read_assets.v1", {"esi-skills.read_skills.v1", "esi-assets.read_assets.v1"}},
      {Json::array({"", "esi-skills.read_skills.v1", 5}), {"esi-skills.read_skills.v1"}},
      {42, {}},
  };
  for (const Case& c : cases) {
    const auto checked = check(withClaims([&](Json& claims) { claims["scp"] = c.scp; }));
    ASSERT_TRUE(checked.ok) << checked.error;
    EXPECT_EQ(checked.value.scopes, c.scopes) << c.scp.dump();
  }
}

TEST(AccessTokenCheck, TrustsOnlyAValidRs256SignatureOfAPublishedKey) {
  const std::string good = signer().sign(eveClaims(kIssuer, kNow));
  const std::string header = good.substr(0, good.find('.'));
  const std::string signature = good.substr(good.rfind('.') + 1);
  const std::string otherPilot = test::base64Url(eveClaims(kIssuer, kNow, "90000002", "Kade Orlan").dump());
  static const TestSigner stranger(2048, "JWT-Signature-Key");
  static const TestSigner weak(1024, "JWT-Signature-Key");

  struct Case {
    const char* what;
    std::string token;
    SigningKeys keys;
    const char* expected;
  };
  const Case cases[] = {
      {"a payload swapped under the signature", header + "." + otherPilot + "." + signature, {signer().publicKey()},
       sso_text::kSignatureInvalid},
      {"signed by a key the set does not list", stranger.sign(eveClaims(kIssuer, kNow)), {signer().publicKey()},
       sso_text::kSignatureInvalid},
      {"a kid the set does not list",
       signer().sign(Json{{"alg", "RS256"}, {"kid", "other"}}, eveClaims(kIssuer, kNow)), {signer().publicKey()},
       sso_text::kSignatureInvalid},
      {"no kid: any listed key may match", signer().sign(Json{{"alg", "RS256"}}, eveClaims(kIssuer, kNow)),
       {stranger.publicKey(), signer().publicKey()}, nullptr},
      {"HS256 named in the header", signer().sign(Json{{"alg", "HS256"}, {"kid", "JWT-Signature-Key"}},
                                                  eveClaims(kIssuer, kNow)),
       {signer().publicKey()}, sso_text::kSignatureInvalid},
      {"alg none, no signature",
       test::base64Url(R"({"alg":"none"})") + "." + test::base64Url(eveClaims(kIssuer, kNow).dump()) + ".",
       {signer().publicKey()}, sso_text::kSignatureInvalid},
      {"a critical extension", signer().sign(Json{{"alg", "RS256"}, {"crit", Json::array({"x"})}, {"x", 1}},
                                              eveClaims(kIssuer, kNow)),
       {signer().publicKey()}, sso_text::kSignatureInvalid},
      {"a 1024-bit key", weak.sign(eveClaims(kIssuer, kNow)), {weak.publicKey()}, sso_text::kSignatureInvalid},
      {"an empty key set", good, {}, sso_text::kSignatureInvalid},
      {"two parts", header + "." + otherPilot, {signer().publicKey()}, sso_text::kTokenUnreadable},
      {"four parts", good + ".x", {signer().publicKey()}, sso_text::kTokenUnreadable},
      {"padding in the signature", good + "==", {signer().publicKey()}, sso_text::kTokenUnreadable},
      {"a payload that is not JSON", header + "." + test::base64Url("{") + "." + signature, {signer().publicKey()},
       sso_text::kTokenUnreadable},
      {"empty", "", {signer().publicKey()}, sso_text::kTokenUnreadable},
  };
  for (const Case& c : cases) {
    const auto checked = check(c.token, c.keys);
    if (c.expected == nullptr) {
      EXPECT_TRUE(checked.ok) << c.what << ": " << checked.error;
    } else {
      EXPECT_EQ(checked.ok ? "accepted" : checked.error, c.expected) << c.what;
    }
  }
}

}  // namespace
}  // namespace orvella

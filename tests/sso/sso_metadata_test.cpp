#include "sso/sso_metadata.h"

#include <gtest/gtest.h>

#include "sso/json_web_key_set.h"
#include "sso/sso_texts.h"
#include "test_signer.h"

namespace orvella {
namespace {

constexpr const char* kBase = "https://login.eveonline.com";

// CCP's document, trimmed to what matters.
Json ccpMetadata() {
  return Json{{"issuer", "https://login.eveonline.com"},
              {"authorization_endpoint", "https://login.eveonline.com/v2/oauth/authorize"},
              {"token_endpoint", "https://login.eveonline.com/v2/oauth/token"},
              {"response_types_supported", Json::array({"code", "token"})},
              {"jwks_uri", "https://login.eveonline.com/oauth/jwks"},
              {"revocation_endpoint", "https://login.eveonline.com/v2/oauth/revoke"},
              {"code_challenge_methods_supported", Json::array({"S256"})}};
}

TEST(SsoMetadata, ReadsCcpsDocument) {
  const auto metadata = readSsoMetadata(200, ccpMetadata().dump(), kBase);
  ASSERT_TRUE(metadata.ok) << metadata.error;
  EXPECT_EQ(metadata.value.authorizationEndpoint, "https://login.eveonline.com/v2/oauth/authorize");
  EXPECT_EQ(metadata.value.tokenEndpoint, "https://login.eveonline.com/v2/oauth/token");
  EXPECT_EQ(metadata.value.jwksUri, "https://login.eveonline.com/oauth/jwks");
  EXPECT_EQ(metadata.value.revocationEndpoint, "https://login.eveonline.com/v2/oauth/revoke");
  EXPECT_EQ(ssoMetadataUrl("https://login.eveonline.com/"),
            "https://login.eveonline.com/.well-known/oauth-authorization-server");
}

TEST(SsoMetadata, SaysWhyADocumentCannotBeUsed) {
  auto without = [](const char* member) {
    Json document = ccpMetadata();
    document.erase(member);
    return document.dump();
  };
  auto with = [](const char* member, Json value) {
    Json document = ccpMetadata();
    document[member] = std::move(value);
    return document.dump();
  };
  struct Case {
    std::uint16_t status;
    std::string body;
    const char* expected;
  };
  const Case cases[] = {
      {503, ccpMetadata().dump(), sso_text::kMetadataUnavailable},
      {302, "", sso_text::kMetadataUnavailable},
      {200, "<html>maintenance</html>", sso_text::kMetadataIncomplete},
      {200, without("token_endpoint"), sso_text::kMetadataIncomplete},
      {200, without("jwks_uri"), sso_text::kMetadataIncomplete},
      {200, with("authorization_endpoint", ""), sso_text::kMetadataIncomplete},
      {200, with("issuer", 5), sso_text::kMetadataIncomplete},
      {200, with("issuer", "https://login.eveonline.com.evil.example"), sso_text::kMetadataForeignIssuer},
  };
  for (const Case& c : cases) {
    const auto metadata = readSsoMetadata(c.status, c.body, kBase);
    EXPECT_EQ(metadata.ok ? "usable" : metadata.error, c.expected) << c.status << " " << c.body;
  }
  EXPECT_FALSE(readSsoMetadata(200, without("revocation_endpoint"), kBase).value.revocationEndpoint.has_value());
}

TEST(JsonWebKeySet, KeepsOnlyPublicRs256SigningKeys) {
  const test::TestSigner signer;
  Json rsa = signer.jwk();
  Json withLeadingZero = rsa;
  withLeadingZero["kid"] = "padded";
  withLeadingZero["n"] = test::base64Url(std::string(1, '\0') + signer.publicKey().modulus);
  Json privateKey = rsa;
  privateKey["kid"] = "private";
  privateKey["d"] = "AQAB";
  Json encryption = rsa;
  encryption["kid"] = "encryption";
  encryption["use"] = "enc";
  const Json set = {
      {"keys", Json::array({rsa,
                            {{"alg", "ES256"}, {"crv", "P-256"}, {"kid", "ec"}, {"kty", "EC"}, {"x", "AA"}, {"y", "AA"}},
                            withLeadingZero, privateKey, encryption, {{"kty", "RSA"}, {"kid", "broken"}, {"n", "@"}},
                            "not a key"})},
      {"SkipUnresolvedJsonWebKeys", true}};

  const auto keys = readJsonWebKeySet(set.dump());
  ASSERT_TRUE(keys.has_value());
  ASSERT_EQ(keys->size(), 2u);
  EXPECT_EQ((*keys)[0].kid, "JWT-Signature-Key");
  EXPECT_EQ((*keys)[1].kid, "padded");
  EXPECT_EQ((*keys)[1].modulus, signer.publicKey().modulus);

  EXPECT_FALSE(readJsonWebKeySet(R"({"keys":{}})").has_value());
  EXPECT_FALSE(readJsonWebKeySet("[]").has_value());
  EXPECT_TRUE(readJsonWebKeySet(R"({"keys":[]})").has_value());
}

}  // namespace
}  // namespace orvella

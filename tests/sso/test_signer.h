#pragma once
// Signs access tokens the way EVE SSO does (RS256 with a key of its key set),
// with whatever header and claims a test needs. The key and the signature come
// from the platform's crypto library (test_signer_<library>.cpp).
#include <memory>
#include <string>

#include "common/json.h"
#include "sso/rs256_signature.h"

namespace orvella::test {

class TestSigner {
 public:
  explicit TestSigner(int modulusBits = 2048, std::string kid = "JWT-Signature-Key");
  ~TestSigner();
  TestSigner(const TestSigner&) = delete;
  TestSigner& operator=(const TestSigner&) = delete;

  const RsaPublicKey& publicKey() const { return publicKey_; }
  // The key as a JWK member of a key set.
  Json jwk() const;

  // header.payload.signature, each base64url.
  std::string sign(const Json& header, const Json& claims) const;
  // A token with CCP's header and the given claims.
  std::string sign(const Json& claims) const;

 private:
  struct Key;
  // The RS256 signature of `signedText` under the key.
  std::string signature(const std::string& signedText) const;

  std::unique_ptr<Key> key_;
  RsaPublicKey publicKey_;
};

std::string base64Url(std::string_view bytes);

// CCP's claims for a character, valid from `now` for 20 minutes.
Json eveClaims(const std::string& issuer, std::int64_t now, const std::string& characterId = "90000001",
               const std::string& name = "Aura Vesper");

}  // namespace orvella::test

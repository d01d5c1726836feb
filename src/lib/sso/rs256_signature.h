#pragma once
// The one cryptographic check of an EVE SSO access token: an RS256 signature
// (RSASSA-PKCS1-v1_5 with SHA-256) under an RSA public key from the SSO's key
// set. One implementation per platform library (rs256_signature_<library>.cpp).
#include <string>
#include <string_view>

namespace orvella {

struct RsaPublicKey {
  std::string kid;
  std::string modulus;   // big-endian bytes, no leading zero
  std::string exponent;  // big-endian bytes
};

// Keys outside this range are not used: smaller ones are too weak to trust,
// larger ones only make each check slow.
inline constexpr std::size_t kMinRsaModulusBits = 2048;
inline constexpr std::size_t kMaxRsaModulusBits = 8192;

// True only when `signature` is a valid RS256 signature of `signedText`.
bool isValidRs256Signature(const RsaPublicKey& key, std::string_view signedText, std::string_view signature);

}  // namespace orvella

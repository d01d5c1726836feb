#include "test_signer.h"

namespace orvella::test {

std::string base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  if (bytes.size() - i == 1) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
  } else if (bytes.size() - i == 2) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    for (int shift : {18, 12, 6}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  return out;
}

Json TestSigner::jwk() const {
  return Json{{"alg", "RS256"}, {"e", base64Url(publicKey_.exponent)}, {"kid", publicKey_.kid},
              {"kty", "RSA"},   {"n", base64Url(publicKey_.modulus)},  {"use", "sig"}};
}

std::string TestSigner::sign(const Json& header, const Json& claims) const {
  const std::string signedText = base64Url(header.dump()) + "." + base64Url(claims.dump());
  return signedText + "." + base64Url(signature(signedText));
}

std::string TestSigner::sign(const Json& claims) const {
  return sign(Json{{"alg", "RS256"}, {"kid", publicKey_.kid}, {"typ", "JWT"}}, claims);
}

Json eveClaims(const std::string& issuer, std::int64_t now, const std::string& characterId, const std::string& name) {
  return Json{{"scp", Json::array({"esi-skills.read_skills.v1", "esi-assets.read_assets.v1"})},
              {"jti", "5d2c1c1e"},
              {"kid", "JWT-Signature-Key"},
              {"sub", "CHARACTER:EVE:" + characterId},
              {"azp", "0a1b2c3d4e5f60718293a4b5c6d7e8f9"},
              {"tenant", "tranquility"},
              {"tier", "live"},
              {"region", "world"},
              {"aud", Json::array({"0a1b2c3d4e5f60718293a4b5c6d7e8f9", "EVE Online"})},
              {"name", name},
              {"owner", "8PmzCeTKb4VFUDrHLc/AeZXDSWM="},
              {"exp", now + 1200},
              {"iat", now},
              {"iss", issuer}};
}

}  // namespace orvella::test

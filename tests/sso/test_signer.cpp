#include "test_signer.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

namespace orvella::test {

struct TestSigner::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

std::string bigNumber(const EVP_PKEY* pkey, const char* name) {
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(pkey, name, &number) != 1) throw std::runtime_error("no RSA parameter");
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(number)), '\0');
  BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(number);
  return bytes;
}

}  // namespace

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

TestSigner::TestSigner(int modulusBits, std::string kid) : key_(std::make_unique<Key>()) {
  key_->pkey = EVP_RSA_gen(static_cast<unsigned>(modulusBits));
  if (key_->pkey == nullptr) throw std::runtime_error("could not make an RSA key");
  publicKey_.kid = std::move(kid);
  publicKey_.modulus = bigNumber(key_->pkey, OSSL_PKEY_PARAM_RSA_N);
  publicKey_.exponent = bigNumber(key_->pkey, OSSL_PKEY_PARAM_RSA_E);
}

TestSigner::~TestSigner() = default;

Json TestSigner::jwk() const {
  return Json{{"alg", "RS256"}, {"e", base64Url(publicKey_.exponent)}, {"kid", publicKey_.kid},
              {"kty", "RSA"},   {"n", base64Url(publicKey_.modulus)},  {"use", "sig"}};
}

std::string TestSigner::sign(const Json& header, const Json& claims) const {
  const std::string signedText = base64Url(header.dump()) + "." + base64Url(claims.dump());
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  std::size_t length = 0;
  std::string signature;
  if (EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, key_->pkey) == 1 &&
      EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(signedText.data()),
                     signedText.size()) == 1) {
    signature.resize(length);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size());
    signature.resize(length);
  }
  EVP_MD_CTX_free(context);
  return signedText + "." + base64Url(signature);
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

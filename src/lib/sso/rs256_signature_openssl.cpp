// RS256 with OpenSSL's libcrypto, the library libcurl already uses for TLS here.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>

#include "sso/rs256_signature.h"

namespace orvella {
namespace {

struct Free {
  void operator()(BIGNUM* n) const { BN_free(n); }
  void operator()(OSSL_PARAM_BLD* b) const { OSSL_PARAM_BLD_free(b); }
  void operator()(OSSL_PARAM* p) const { OSSL_PARAM_free(p); }
  void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
template <typename T>
using Owned = std::unique_ptr<T, Free>;

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

Owned<EVP_PKEY> publicKey(const RsaPublicKey& key) {
  Owned<BIGNUM> n(BN_bin2bn(bytes(key.modulus), static_cast<int>(key.modulus.size()), nullptr));
  Owned<BIGNUM> e(BN_bin2bn(bytes(key.exponent), static_cast<int>(key.exponent.size()), nullptr));
  Owned<OSSL_PARAM_BLD> build(OSSL_PARAM_BLD_new());
  if (!n || !e || !build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
    return nullptr;
  }
  Owned<OSSL_PARAM> params(OSSL_PARAM_BLD_to_param(build.get()));
  Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* made = nullptr;
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1 ||
      EVP_PKEY_fromdata(context.get(), &made, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    return nullptr;
  }
  return Owned<EVP_PKEY>(made);
}

}  // namespace

bool isValidRs256Signature(const RsaPublicKey& key, std::string_view signedText, std::string_view signature) {
  const std::size_t modulusBits = key.modulus.size() * 8;
  if (key.modulus.empty() || key.exponent.empty() || key.modulus.front() == '\0' ||
      modulusBits < kMinRsaModulusBits || modulusBits > kMaxRsaModulusBits + 7 ||
      signature.size() != key.modulus.size()) {
    return false;
  }
  Owned<EVP_PKEY> pkey = publicKey(key);
  if (!pkey || EVP_PKEY_get_bits(pkey.get()) < static_cast<int>(kMinRsaModulusBits) ||
      EVP_PKEY_get_bits(pkey.get()) > static_cast<int>(kMaxRsaModulusBits)) {
    return false;
  }
  Owned<EVP_MD_CTX> digest(EVP_MD_CTX_new());
  if (!digest || EVP_DigestVerifyInit(digest.get(), nullptr, EVP_sha256(), nullptr, pkey.get()) != 1) return false;
  return EVP_DigestVerify(digest.get(), bytes(signature), signature.size(), bytes(signedText), signedText.size()) == 1;
}

}  // namespace orvella

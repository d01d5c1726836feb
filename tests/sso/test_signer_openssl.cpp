// The test signer's key and signatures with OpenSSL's libcrypto.
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "test_signer.h"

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

TestSigner::TestSigner(int modulusBits, std::string kid) : key_(std::make_unique<Key>()) {
  key_->pkey = EVP_RSA_gen(static_cast<unsigned>(modulusBits));
  if (key_->pkey == nullptr) throw std::runtime_error("could not make an RSA key");
  publicKey_.kid = std::move(kid);
  publicKey_.modulus = bigNumber(key_->pkey, OSSL_PKEY_PARAM_RSA_N);
  publicKey_.exponent = bigNumber(key_->pkey, OSSL_PKEY_PARAM_RSA_E);
}

TestSigner::~TestSigner() = default;

std::string TestSigner::signature(const std::string& signedText) const {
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
  return signature;
}

}  // namespace orvella::test

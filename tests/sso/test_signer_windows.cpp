// The test signer's key and signatures with Windows' own cryptography (CNG).
#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <stdexcept>

#include "test_signer.h"

namespace orvella::test {

struct TestSigner::Key {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_KEY_HANDLE key = nullptr;
  ~Key() {
    if (key) BCryptDestroyKey(key);
    if (algorithm) BCryptCloseAlgorithmProvider(algorithm, 0);
  }
};

namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

std::string sha256(const std::string& text) {
  BCRYPT_ALG_HANDLE hash = nullptr;
  std::string digest(32, '\0');
  const bool done = succeeded(BCryptOpenAlgorithmProvider(&hash, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
                    succeeded(BCryptHash(hash, nullptr, 0, reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())),
                                         static_cast<ULONG>(text.size()),
                                         reinterpret_cast<PUCHAR>(digest.data()), 32));
  if (hash) BCryptCloseAlgorithmProvider(hash, 0);
  if (!done) throw std::runtime_error("could not hash");
  return digest;
}

}  // namespace

TestSigner::TestSigner(int modulusBits, std::string kid) : key_(std::make_unique<Key>()) {
  if (!succeeded(BCryptOpenAlgorithmProvider(&key_->algorithm, BCRYPT_RSA_ALGORITHM, nullptr, 0)) ||
      !succeeded(BCryptGenerateKeyPair(key_->algorithm, &key_->key, static_cast<ULONG>(modulusBits), 0)) ||
      !succeeded(BCryptFinalizeKeyPair(key_->key, 0))) {
    throw std::runtime_error("could not make an RSA key");
  }
  ULONG size = 0;
  if (!succeeded(BCryptExportKey(key_->key, nullptr, BCRYPT_RSAPUBLIC_BLOB, nullptr, 0, &size, 0))) {
    throw std::runtime_error("could not export the RSA key");
  }
  std::string blob(size, '\0');
  if (!succeeded(BCryptExportKey(key_->key, nullptr, BCRYPT_RSAPUBLIC_BLOB, reinterpret_cast<PUCHAR>(blob.data()),
                                 size, &size, 0)) || size < sizeof(BCRYPT_RSAKEY_BLOB)) {
    throw std::runtime_error("could not export the RSA key");
  }
  BCRYPT_RSAKEY_BLOB header;
  std::memcpy(&header, blob.data(), sizeof header);
  publicKey_.kid = std::move(kid);
  publicKey_.exponent = blob.substr(sizeof header, header.cbPublicExp);
  publicKey_.modulus = blob.substr(sizeof header + header.cbPublicExp, header.cbModulus);
}

TestSigner::~TestSigner() = default;

std::string TestSigner::signature(const std::string& signedText) const {
  std::string digest = sha256(signedText);
  BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
  ULONG size = 0;
  if (!succeeded(BCryptSignHash(key_->key, &padding, reinterpret_cast<PUCHAR>(digest.data()), 32, nullptr, 0, &size,
                                BCRYPT_PAD_PKCS1))) {
    return {};
  }
  std::string signature(size, '\0');
  if (!succeeded(BCryptSignHash(key_->key, &padding, reinterpret_cast<PUCHAR>(digest.data()), 32,
                                reinterpret_cast<PUCHAR>(signature.data()), size, &size, BCRYPT_PAD_PKCS1))) {
    return {};
  }
  signature.resize(size);
  return signature;
}

}  // namespace orvella::test

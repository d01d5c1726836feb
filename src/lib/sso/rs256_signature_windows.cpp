// RS256 with Windows' own cryptography (CNG): SHA-256 of the signed text, then
// a PKCS #1 v1.5 check under the key imported as an RSA public-key blob.
#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <string>

#include "sso/rs256_signature.h"

namespace orvella {
namespace {

bool succeeded(NTSTATUS status) { return status >= 0; }

struct Algorithm {
  BCRYPT_ALG_HANDLE handle = nullptr;
  explicit Algorithm(LPCWSTR name) {
    if (!succeeded(BCryptOpenAlgorithmProvider(&handle, name, nullptr, 0))) handle = nullptr;
  }
  ~Algorithm() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
  Algorithm(const Algorithm&) = delete;
  Algorithm& operator=(const Algorithm&) = delete;
};

struct Key {
  BCRYPT_KEY_HANDLE handle = nullptr;
  ~Key() {
    if (handle) BCryptDestroyKey(handle);
  }
};

bool sha256(std::string_view text, unsigned char (&digest)[32]) {
  Algorithm hash(BCRYPT_SHA256_ALGORITHM);
  if (!hash.handle) return false;
  return succeeded(BCryptHash(hash.handle, nullptr, 0,
                              reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())),
                              static_cast<ULONG>(text.size()), digest, sizeof digest));
}

}  // namespace

bool isValidRs256Signature(const RsaPublicKey& key, std::string_view signedText, std::string_view signature) {
  const std::size_t modulusBits = key.modulus.size() * 8;
  if (key.modulus.empty() || key.exponent.empty() || key.modulus.front() == '\0' ||
      modulusBits < kMinRsaModulusBits || modulusBits > kMaxRsaModulusBits + 7 ||
      signature.size() != key.modulus.size() || key.exponent.size() > 8) {
    return false;
  }
  // The modulus' exact bit length: its first byte is not zero.
  std::size_t bits = (key.modulus.size() - 1) * 8;
  for (unsigned char top = static_cast<unsigned char>(key.modulus.front()); top != 0; top >>= 1) ++bits;
  if (bits < kMinRsaModulusBits || bits > kMaxRsaModulusBits) return false;

  BCRYPT_RSAKEY_BLOB header{};
  header.Magic = BCRYPT_RSAPUBLIC_MAGIC;
  header.BitLength = static_cast<ULONG>(bits);
  header.cbPublicExp = static_cast<ULONG>(key.exponent.size());
  header.cbModulus = static_cast<ULONG>(key.modulus.size());
  std::string blob(reinterpret_cast<const char*>(&header), sizeof header);
  blob += key.exponent;
  blob += key.modulus;

  Algorithm rsa(BCRYPT_RSA_ALGORITHM);
  Key publicKey;
  if (!rsa.handle ||
      !succeeded(BCryptImportKeyPair(rsa.handle, nullptr, BCRYPT_RSAPUBLIC_BLOB, &publicKey.handle,
                                     reinterpret_cast<PUCHAR>(blob.data()), static_cast<ULONG>(blob.size()), 0))) {
    return false;
  }
  unsigned char digest[32];
  if (!sha256(signedText, digest)) return false;
  BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
  return succeeded(BCryptVerifySignature(publicKey.handle, &padding, digest, sizeof digest,
                                         reinterpret_cast<PUCHAR>(const_cast<char*>(signature.data())),
                                         static_cast<ULONG>(signature.size()), BCRYPT_PAD_PKCS1));
}

}  // namespace orvella

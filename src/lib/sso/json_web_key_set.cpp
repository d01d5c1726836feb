#include "sso/json_web_key_set.h"

#include "sso/base64url.h"
#include "sso/sso_json.h"

namespace orvella {
namespace {

// A key set lists a handful of keys; more is not a key set worth reading.
constexpr std::size_t kMaxKeys = 64;

std::optional<std::string> unsignedBytes(const Json& key, const char* member) {
  auto text = nonEmptyString(key, member);
  if (!text) return std::nullopt;
  auto bytes = decodeBase64Url(*text);
  if (!bytes) return std::nullopt;
  // Some writers prefix a zero byte; the number is the same without it.
  const auto first = bytes->find_first_not_of('\0');
  if (first == std::string::npos) return std::nullopt;
  bytes->erase(0, first);
  return bytes;
}

std::optional<RsaPublicKey> rs256Key(const Json& key) {
  if (!key.is_object() || key.value("kty", Json()) != "RSA") return std::nullopt;
  // A member of a private key: such a key is never published for checking.
  if (key.contains("d")) return std::nullopt;
  if (key.contains("alg") && key["alg"] != "RS256") return std::nullopt;
  if (key.contains("use") && key["use"] != "sig") return std::nullopt;
  RsaPublicKey rsa;
  if (key.contains("kid")) {
    if (!key["kid"].is_string()) return std::nullopt;
    rsa.kid = key["kid"].get<std::string>();
  }
  auto modulus = unsignedBytes(key, "n");
  auto exponent = unsignedBytes(key, "e");
  if (!modulus || !exponent || modulus->size() * 8 > kMaxRsaModulusBits + 7 || exponent->size() > 8) {
    return std::nullopt;
  }
  rsa.modulus = std::move(*modulus);
  rsa.exponent = std::move(*exponent);
  return rsa;
}

}  // namespace

std::optional<SigningKeys> readJsonWebKeySet(std::string_view text) {
  const std::optional<Json> set = parseSsoJsonObject(text);
  if (!set) return std::nullopt;
  auto keys = set->find("keys");
  if (keys == set->end() || !keys->is_array()) return std::nullopt;
  SigningKeys usable;
  for (const Json& key : *keys) {
    if (usable.size() == kMaxKeys) break;
    if (auto rsa = rs256Key(key)) usable.push_back(std::move(*rsa));
  }
  return usable;
}

}  // namespace orvella

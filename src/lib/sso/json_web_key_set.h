#pragma once
// The SSO's JSON Web Key Set (RFC 7517): the public keys that may have signed
// an access token. Only RSA public keys meant for signatures with RS256 are kept.
#include <optional>
#include <string_view>
#include <vector>

#include "sso/rs256_signature.h"

namespace orvella {

using SigningKeys = std::vector<RsaPublicKey>;

// Nothing when the text is not a key set (an object with a `keys` list).
// Members that are not usable RS256 keys (other key types, private keys,
// unreadable numbers) are skipped; CCP's set also lists an EC key.
std::optional<SigningKeys> readJsonWebKeySet(std::string_view text);

}  // namespace orvella

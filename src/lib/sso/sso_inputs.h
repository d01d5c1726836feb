#pragma once
// What the page may hand the sign-in and token commands. Anything else is
// refused before a request is made or the vault is touched.
#include <string_view>

namespace orvella {

// An EVE SSO client ID: 32 lowercase hexadecimal characters.
bool isValidClientId(std::string_view clientId);
// An EVE character ID: decimal digits that fit in 64 bits.
bool isValidCharacterId(std::string_view characterId);
// A PKCE code verifier (RFC 7636): 43 to 128 characters of [A-Za-z0-9-._~].
bool isValidCodeVerifier(std::string_view verifier);
// An authorization code as a redirect carries it: printable ASCII, at most 4 KiB.
bool isValidAuthorizationCode(std::string_view code);

}  // namespace orvella

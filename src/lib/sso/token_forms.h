#pragma once
// The form bodies (application/x-www-form-urlencoded) of the three requests a
// public client sends to EVE SSO. They carry a code verifier or a refresh
// token: each is built in one buffer that is wiped once sent.
#include <string>
#include <string_view>

#include "common/secret_text.h"

namespace orvella {

inline constexpr const char* kRedirectUri = "http://localhost:8765/callback";

SecretText authorizationCodeForm(std::string_view code, std::string_view verifier, std::string_view clientId);
SecretText refreshGrantForm(std::string_view refreshToken, std::string_view clientId);
// RFC 7009 revocation of a refresh token by the public client.
SecretText revocationForm(std::string_view refreshToken, std::string_view clientId);

}  // namespace orvella

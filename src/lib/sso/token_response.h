#pragma once
// The token endpoint's answer to a code exchange or a refresh grant.
#include <optional>
#include <string>
#include <string_view>

#include "common/secret_text.h"

namespace orvella {

struct TokenSet {
  SecretText accessToken;
  SecretText refreshToken;
  double expiresIn = 0;  // seconds
  std::string tokenType;
};

// Nothing unless the text is a JSON object with non-empty `access_token`,
// `refresh_token` and `token_type` strings and a numeric `expires_in`.
//
// Read here rather than with the host's JSON library: that keeps scratch
// copies of every string it reads and frees them unwiped. Here the two tokens
// are decoded straight into SecretText and nothing else ever holds them.
std::optional<TokenSet> readTokenResponse(std::string_view text);

// The `error` code of an OAuth error answer ("invalid_grant"), or "".
std::string oauthErrorCode(std::string_view text);

}  // namespace orvella

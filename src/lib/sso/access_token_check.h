#pragma once
// Checks an EVE SSO access token before the host trusts the pilot it names: a
// compact JWS signed with RS256 by a key of the SSO's key set, for the
// audience "EVE Online", issued by the SSO, current, naming one character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/outcome.h"
#include "sso/json_web_key_set.h"

namespace orvella {

struct VerifiedAccess {
  std::string characterId;  // decimal digits
  std::string characterName;
  std::vector<std::string> scopes;  // in the token's order
  std::optional<std::int64_t> expiresAt;  // the token's `exp`, seconds since the epoch
};

// The `iss` values that name the SSO: the metadata's issuer as given, the
// SSO's own origin with or without a trailing slash, and the bare host of the
// issuer (CCP writes both "https://login.eveonline.com" and
// "login.eveonline.com"). Nothing else.
std::vector<std::string> acceptedIssuers(std::string_view metadataIssuer, std::string_view ssoBaseUrl);

// No clock tolerance: `exp` must lie after `nowSeconds`, `nbf` not after it.
Outcome<VerifiedAccess> checkAccessToken(std::string_view token, const SigningKeys& keys,
                                         const std::vector<std::string>& issuers, std::int64_t nowSeconds);

}  // namespace orvella

#pragma once
// EVE SSO's authorization server metadata (RFC 8414), read from
// "/.well-known/oauth-authorization-server" below the SSO's address.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/outcome.h"

namespace orvella {

struct SsoMetadata {
  std::string issuer;
  std::string authorizationEndpoint;
  std::string tokenEndpoint;
  std::string jwksUri;
  std::optional<std::string> revocationEndpoint;  // RFC 7009, when the server names one
};

std::string ssoMetadataUrl(std::string_view ssoBaseUrl);

// A status outside 200-299: "unavailable"; a body that is not a JSON object, or
// one of the four required members missing or empty: "incomplete". The
// document must name the server it came from as its issuer (RFC 8414): its
// endpoints receive codes and refresh tokens.
Outcome<SsoMetadata> readSsoMetadata(std::uint16_t status, std::string_view body, std::string_view ssoBaseUrl);

}  // namespace orvella

#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

// Base64url without padding (RFC 4648 section 5), as JWS and JWK use it.
// Nothing for any other character, padding included, or an impossible length.
std::optional<std::string> decodeBase64Url(std::string_view text);

}  // namespace orvella

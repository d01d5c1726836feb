#pragma once
#include <string_view>

namespace orvella {

// The ESI paths the host will fetch: three exact public paths, the character
// attributes and region routes, killmails by ID and hash, and a few prefixes.
// Compared on the exact bytes, without decoding or normalising. After a prefix
// the path may hold only [A-Za-z0-9_/-] and its query only [A-Za-z0-9_=&-].
bool isAllowedEsiPath(std::string_view path);

// The one ESI path the host will POST to: "/v1/characters/{digits}/assets/names/".
bool isAllowedEsiPostPath(std::string_view path);

}  // namespace orvella

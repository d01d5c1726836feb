#pragma once
#include <string_view>

namespace orvella {

// What the gateways pass on after an allowed path prefix: the path may hold
// only [A-Za-z0-9_/-] and its query only [A-Za-z0-9_=&-]. No dot, percent
// sign, semicolon, backslash or fragment: an encoded or dotted separator could
// make the client or a server resolve the path to somewhere outside the prefix
// that was checked, with the pilot's token attached.
bool isPlainPathRest(std::string_view rest);

}  // namespace orvella

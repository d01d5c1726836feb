#pragma once
#include <string>
#include <string_view>

namespace orvella {

// Turns response bytes into text: every maximal invalid UTF-8 sequence becomes
// one U+FFFD, valid text passes through unchanged.
std::string toValidUtf8(std::string_view bytes);

}  // namespace orvella

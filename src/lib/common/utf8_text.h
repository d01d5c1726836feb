#pragma once
// UTF-8 repair for text that arrives from outside (response bodies, request
// lines): every maximal invalid sequence becomes one U+FFFD, as browsers do,
// and valid text passes through unchanged.
#include <string>
#include <string_view>

namespace orvella {

// The repaired text as UTF-8.
std::string toValidUtf8(std::string_view bytes);

// The repaired text as code points (always Unicode scalar values).
std::u32string decodeUtf8Lenient(std::string_view bytes);

// Code points back to UTF-8.
std::string encodeUtf8(std::u32string_view text);

}  // namespace orvella

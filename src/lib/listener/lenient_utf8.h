#pragma once
#include <string>
#include <string_view>

namespace orvella {

// Decodes bytes as UTF-8, replacing each invalid sequence (its maximal
// subpart, as browsers do) with U+FFFD. The result is always valid UTF-8.
std::u32string decodeUtf8Lenient(std::string_view bytes);

std::string encodeUtf8(std::u32string_view text);

// Unicode White_Space, the set a request line is split on.
bool isUnicodeWhitespace(char32_t c);

}  // namespace orvella

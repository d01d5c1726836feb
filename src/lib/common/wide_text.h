#pragma once
// UTF-8 to and from the UTF-16 text that Windows' own functions take (Windows
// builds only).
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

// Nothing when the bytes are not valid UTF-8 or hold a NUL (Windows names end
// at the first NUL, so the text would name something else).
std::optional<std::wstring> toWideText(std::string_view utf8);

// Lone surrogates become U+FFFD.
std::string fromWideText(std::wstring_view wide);

}  // namespace orvella

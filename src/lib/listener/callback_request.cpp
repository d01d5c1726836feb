#include "listener/callback_request.h"

#include "common/utf8_text.h"

namespace orvella {

bool isUnicodeWhitespace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string requestTargetOf(std::string_view requestBytes) {
  const std::u32string text = decodeUtf8Lenient(requestBytes);
  std::size_t pos = 0;
  const auto nextToken = [&]() -> std::u32string_view {
    while (pos < text.size() && isUnicodeWhitespace(text[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && !isUnicodeWhitespace(text[pos])) ++pos;
    return std::u32string_view(text).substr(start, pos - start);
  };
  const auto method = nextToken();  // any method is accepted
  if (method.empty()) return {};
  return encodeUtf8(nextToken());
}

std::optional<std::string> callbackUrlFor(std::string_view target) {
  if (!target.starts_with("/callback")) return std::nullopt;
  std::string url(kSsoReturnOrigin);
  url += target;
  return url;
}

}  // namespace orvella

#include "listener/callback_request.h"

#include "listener/lenient_utf8.h"

namespace orvella {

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

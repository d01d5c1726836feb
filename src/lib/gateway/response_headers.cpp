#include "gateway/response_headers.h"

#include <algorithm>

namespace orvella {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

bool isReadableValue(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte <= 0x7E) || byte == '\t';
  });
}

}  // namespace

std::optional<ResponseHeader> parseHeaderLine(std::string_view line) {
  if (line.empty() || isBlank(line.front())) return std::nullopt;
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view name = line.substr(0, colon);
  if (std::any_of(name.begin(), name.end(), [](char c) { return isBlank(c) || c == '\r' || c == '\n'; })) {
    return std::nullopt;
  }
  return ResponseHeader{std::string(name), std::string(trimmed(line.substr(colon + 1)))};
}

std::optional<std::string> readableHeader(const ResponseHeaders& headers, std::string_view name) {
  for (const auto& header : headers) {
    if (!sameNameIgnoringCase(header.name, name)) continue;
    if (!isReadableValue(header.value)) return std::nullopt;
    return header.value;
  }
  return std::nullopt;
}

}  // namespace orvella

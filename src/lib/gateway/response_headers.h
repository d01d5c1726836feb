#pragma once
// Header fields of one HTTP response, kept as the raw bytes that arrived.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvella {

struct ResponseHeader {
  std::string name;
  std::string value;  // without surrounding spaces and tabs
};

using ResponseHeaders = std::vector<ResponseHeader>;

// Splits one received header line ("Name: value\r\n"). Nothing for lines that
// are not a field (status line, blank line, folded continuation).
std::optional<ResponseHeader> parseHeaderLine(std::string_view line);

// The first field of that name (compared without regard to case), as text only
// when it is made of visible ASCII and tabs; otherwise, or when absent, nothing.
std::optional<std::string> readableHeader(const ResponseHeaders& headers, std::string_view name);

}  // namespace orvella

#pragma once
#include <string_view>

namespace orvella {

// MIME type of an embedded file, from its extension (case-insensitive).
std::string_view contentTypeForPath(std::string_view path);

}  // namespace orvella

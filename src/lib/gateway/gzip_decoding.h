#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

// Removes the gzip content coding (one or more concatenated members). Nothing
// when the data is not a complete, intact gzip stream, or when it would decode
// to more than `maxBytes`. An empty input decodes to an empty text (a response
// without a body).
std::optional<std::string> gunzip(std::string_view compressed, std::size_t maxBytes);

}  // namespace orvella

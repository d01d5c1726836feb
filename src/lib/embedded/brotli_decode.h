#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace orvella {

// Decompresses one Brotli stream; nothing when the stream is corrupt or truncated.
std::optional<std::string> brotliDecompress(const unsigned char* data, std::size_t size);

}  // namespace orvella

#pragma once
// One UI file compiled into the executable, stored Brotli-compressed.
#include <cstddef>
#include <span>
#include <string_view>

namespace orvella {

struct EmbeddedFile {
  std::string_view path;  // absolute request path, e.g. "/index.html"
  const unsigned char* data;
  std::size_t size;
};

using EmbeddedFileTable = std::span<const EmbeddedFile>;

}  // namespace orvella

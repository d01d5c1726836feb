#pragma once
// Resolves a request path against the embedded file table the way a static
// web server for a single-page app would.
#include <optional>
#include <string>
#include <string_view>

#include "embedded/embedded_file.h"

namespace orvella {

inline constexpr std::string_view kIndexPath = "/index.html";

// Exact key, then path + ".html", then path + "/index.html", then the index
// page. Returns nullptr only when the table has no index page either.
const EmbeddedFile* findEmbeddedFile(EmbeddedFileTable table, std::string_view path);

struct ServedFile {
  std::string path;  // the key that answered
  std::string contentType;
  std::string body;  // decompressed bytes
};

// Lookup plus decompression; nothing when no entry answers or an entry is corrupt.
std::optional<ServedFile> serveEmbeddedFile(EmbeddedFileTable table, std::string_view path);

}  // namespace orvella

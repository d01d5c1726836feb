#include "embedded/embedded_lookup.h"

#include <algorithm>

#include "embedded/brotli_decode.h"
#include "embedded/content_type.h"

namespace orvella {
namespace {

const EmbeddedFile* findExact(EmbeddedFileTable table, std::string_view path) {
  auto it = std::find_if(table.begin(), table.end(), [&](const EmbeddedFile& file) { return file.path == path; });
  return it == table.end() ? nullptr : &*it;
}

std::string withoutTrailingSlash(std::string_view path) {
  std::string trimmed(path);
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  return trimmed;
}

}  // namespace

const EmbeddedFile* findEmbeddedFile(EmbeddedFileTable table, std::string_view path) {
  if (const auto* file = findExact(table, path)) return file;
  // "/" and "/settings/" must not become "//index.html" or "/settings/.html".
  const std::string base = withoutTrailingSlash(path);
  if (!base.empty()) {
    if (const auto* file = findExact(table, base + ".html")) return file;
  }
  if (const auto* file = findExact(table, base + "/index.html")) return file;
  return findExact(table, kIndexPath);
}

std::optional<ServedFile> serveEmbeddedFile(EmbeddedFileTable table, std::string_view path) {
  const EmbeddedFile* file = findEmbeddedFile(table, path);
  if (file == nullptr) return std::nullopt;
  auto body = brotliDecompress(file->data, file->size);
  if (!body) return std::nullopt;
  return ServedFile{std::string(file->path), std::string(contentTypeForPath(file->path)), std::move(*body)};
}

}  // namespace orvella

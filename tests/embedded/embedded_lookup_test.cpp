#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "embedded/brotli_decode.h"
#include "embedded/content_type.h"
#include "embedded/embedded_lookup.h"

namespace orvella {
namespace {

std::string brotli(const std::string& input, int quality = BROTLI_MAX_QUALITY) {
  std::string out(BrotliEncoderMaxCompressedSize(input.size()), '\0');
  size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                                    reinterpret_cast<const uint8_t*>(input.data()), &size,
                                    reinterpret_cast<uint8_t*>(out.data())));
  out.resize(size);
  return out;
}

// A small table shaped like the real one: each entry's body names its own path.
class FixtureTable {
 public:
  explicit FixtureTable(std::vector<std::string> paths) : paths_(std::move(paths)) {
    for (const auto& path : paths_) blobs_.push_back(brotli("content of " + path));
    for (size_t i = 0; i < paths_.size(); ++i) {
      files_.push_back({paths_[i], reinterpret_cast<const unsigned char*>(blobs_[i].data()), blobs_[i].size()});
    }
  }
  EmbeddedFileTable table() const { return files_; }

 private:
  std::vector<std::string> paths_;
  std::vector<std::string> blobs_;
  std::vector<EmbeddedFile> files_;
};

const FixtureTable& appTable() {
  static const FixtureTable table({"/index.html", "/assets/index-AbC123.js", "/assets/index-AbC123.css", "/about.html",
                                   "/docs/index.html", "/about"});
  return table;
}

std::string servedPath(EmbeddedFileTable table, const std::string& request) {
  const auto served = serveEmbeddedFile(table, request);
  if (!served) return "<nothing>";
  EXPECT_EQ(served->body, "content of " + served->path) << request;
  return served->path;
}

TEST(EmbeddedLookup, ResolvesExactKeysThenFallbacksInOrder) {
  struct Case {
    std::string request;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/index.html", "/index.html"},
      {"/assets/index-AbC123.js", "/assets/index-AbC123.js"},
      {"/about", "/about"},                   // exact key wins over "/about.html"
      {"/docs", "/docs/index.html"},          // directory index
      {"/docs/", "/docs/index.html"},         // trailing slash is not "/docs/.html"
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/routes/jita", "/index.html"},        // client-side route: single-page fallback
      {"/assets/missing-1.js", "/index.html"},
      {"/ABOUT.html", "/index.html"},         // keys are case-sensitive
      {"/../index.html", "/index.html"},      // no file system behind the table
  };
  for (const auto& c : cases) EXPECT_EQ(servedPath(appTable().table(), c.request), c.expected) << c.request;
}

TEST(EmbeddedLookup, HtmlSuffixIsTriedBeforeDirectoryIndex) {
  const FixtureTable table({"/index.html", "/guide.html", "/guide/index.html"});
  EXPECT_EQ(servedPath(table.table(), "/guide"), "/guide.html");
}

TEST(EmbeddedLookup, TableWithoutIndexAnswersNothingForUnknownPaths) {
  const FixtureTable table({"/app.js"});
  EXPECT_EQ(servedPath(table.table(), "/app.js"), "/app.js");
  EXPECT_EQ(servedPath(table.table(), "/missing"), "<nothing>");
  EXPECT_EQ(servedPath(EmbeddedFileTable{}, "/index.html"), "<nothing>");
}

TEST(EmbeddedLookup, ContentTypeFollowsExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/a-1.js", "text/javascript"},
      {"/assets/a-1.css", "text/css"},
      {"/manifest.json", "application/json"},
      {"/logo.svg", "image/svg+xml"},
      {"/icon.PNG", "image/png"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/fonts/inter.woff", "font/woff"},
      {"/data.bin", "application/octet-stream"},
      {"/LICENSE", "application/octet-stream"},
      {"/v1.2/LICENSE", "application/octet-stream"},  // a dot in a folder is no extension
      {"/file.js.map", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeForPath(path), type) << path;
  EXPECT_EQ(serveEmbeddedFile(appTable().table(), "/nowhere")->contentType, "text/html; charset=utf-8");
}

TEST(BrotliDecode, RoundTripsBinaryAndLargeBodies) {
  std::string binary;
  for (unsigned i = 0; i < 300000; ++i) binary.push_back(static_cast<char>((i * 7919u) % 256u));
  for (const std::string& original : {std::string(), std::string("\0\x01\xff", 3), binary}) {
    for (int quality : {0, 5, BROTLI_MAX_QUALITY}) {
      const std::string packed = brotli(original, quality);
      const auto unpacked = brotliDecompress(reinterpret_cast<const unsigned char*>(packed.data()), packed.size());
      ASSERT_TRUE(unpacked.has_value());
      EXPECT_EQ(*unpacked, original);
    }
  }
}

TEST(BrotliDecode, RejectsCorruptTruncatedAndTrailingInput) {
  const std::string packed = brotli(std::string(10000, 'x') + "tail");
  const auto* bytes = reinterpret_cast<const unsigned char*>(packed.data());
  EXPECT_FALSE(brotliDecompress(bytes, packed.size() - 1).has_value());
  const std::string garbage = "definitely not brotli";
  EXPECT_FALSE(brotliDecompress(reinterpret_cast<const unsigned char*>(garbage.data()), garbage.size()).has_value());
  const std::string trailing = packed + "junk";
  EXPECT_FALSE(brotliDecompress(reinterpret_cast<const unsigned char*>(trailing.data()), trailing.size()).has_value());
}

}  // namespace
}  // namespace orvella

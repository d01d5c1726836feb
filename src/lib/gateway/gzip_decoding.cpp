#include "gateway/gzip_decoding.h"

#include <zlib.h>

#include <array>
#include <climits>

#include "gateway/body_buffer.h"

namespace orvella {
namespace {

class Inflater {
 public:
  Inflater() { ready_ = inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ready_) inflateEnd(&stream_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  bool ready() const { return ready_; }
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace

std::optional<std::string> gunzip(std::string_view compressed, std::size_t maxBytes) {
  if (compressed.empty()) return std::string();
  if (compressed.size() > UINT_MAX) return std::nullopt;

  Inflater inflater;
  if (!inflater.ready()) return std::nullopt;
  z_stream& stream = inflater.stream();
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  stream.avail_in = static_cast<uInt>(compressed.size());

  std::string text;
  std::array<char, 64 * 1024> chunk{};
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk.size() - stream.avail_out;
    if (produced > maxBytes - text.size()) return std::nullopt;  // a bomb: stop before it grows
    appendToBody(text, chunk.data(), produced, maxBytes);
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0) return text;
      // Another gzip member follows.
      if (inflateReset(&stream) != Z_OK) return std::nullopt;
      continue;
    }
    if (status != Z_OK) return std::nullopt;  // corrupt data, or input ended mid-stream (Z_BUF_ERROR)
    if (stream.avail_in == 0 && stream.avail_out != 0) return std::nullopt;  // truncated
  }
}

}  // namespace orvella

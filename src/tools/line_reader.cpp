#include "line_reader.h"

#include <string.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/secure_wipe.h"

namespace orvella {

LineReader::~LineReader() { secureWipe(pending_); }

std::optional<std::string> LineReader::next() {
  for (;;) {
    const std::size_t newline = pending_.find('\n', scanned_);
    if (newline != std::string::npos) {
      std::string line(pending_, start_, newline - start_);
      start_ = scanned_ = newline + 1;
      compact();
      return line;
    }
    scanned_ = pending_.size();
    if (ended_ || !readMore()) {
      ended_ = true;
      if (start_ == pending_.size()) return std::nullopt;
      std::string line(pending_, start_);
      start_ = scanned_ = pending_.size();
      compact();
      return line;
    }
  }
}

bool LineReader::readMore() {
  std::array<char, 64 * 1024> chunk;
  ssize_t got;
  do {
    got = ::read(fd_, chunk.data(), chunk.size());
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  const auto length = static_cast<std::size_t>(got);
  if (pending_.size() + length > pending_.capacity()) {
    // Grow by hand so the old buffer is wiped before it is freed.
    std::string grown;
    grown.reserve(std::max(pending_.capacity() * 2, pending_.size() + length));
    grown.append(pending_);
    secureWipe(pending_);
    pending_.swap(grown);
  }
  pending_.append(chunk.data(), length);
  secureWipe(chunk.data(), chunk.size());
  return true;
}

// Drops the lines already handed out, once they make up half the buffer.
void LineReader::compact() {
  if (start_ == 0 || start_ < pending_.size() / 2) return;
  const std::size_t kept = pending_.size() - start_;
  memmove(pending_.data(), pending_.data() + start_, kept);
  secureWipe(pending_.data() + kept, pending_.size() - kept);
  pending_.resize(kept);
  scanned_ -= start_;
  start_ = 0;
}

}  // namespace orvella

#pragma once
// Reads lines from a file descriptor into memory it wipes: an input line may
// carry a refresh token, and buffers that grow or are freed would otherwise
// leave copies of it behind.
#include <optional>
#include <string>

namespace orvella {

class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line without its "\n"; a last line without one counts too.
  // Nothing once the input has ended.
  std::optional<std::string> next();

 private:
  bool readMore();
  void compact();

  int fd_;
  std::string pending_;
  std::size_t start_ = 0;    // where the unread part of pending_ begins
  std::size_t scanned_ = 0;  // pending_ holds no "\n" between start_ and here
  bool ended_ = false;
};

}  // namespace orvella

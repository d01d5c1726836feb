#pragma once
// Replies may finish in any order; they are written in the order of the lines
// that asked for them, one line each, flushed at once.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "bridge/outcome.h"

namespace orvella {

class OrderedReplies {
 public:
  explicit OrderedReplies(std::FILE* out) : out_(out) {}

  std::uint64_t reserve() { return reserved_++; }
  void complete(std::uint64_t slot, const CommandOutcome& outcome);
  bool allWritten() const { return written_ == reserved_; }

  // {"ok": value} or {"error": "text"}
  static std::string replyLine(const CommandOutcome& outcome);

 private:
  std::FILE* out_;
  std::uint64_t reserved_ = 0;
  std::uint64_t written_ = 0;
  std::map<std::uint64_t, std::string> waiting_;
};

}  // namespace orvella

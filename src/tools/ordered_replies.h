#pragma once
// Replies may finish in any order; they are written in the order of the lines
// that asked for them, one line each, straight to the output. A reply is
// streamed rather than printed into one string first: escaping can make a
// large body several times longer.
#include <cstdint>
#include <map>

#include "bridge/command_outcome.h"

namespace orvella {

class OrderedReplies {
 public:
  explicit OrderedReplies(int fd) : fd_(fd) {}

  std::uint64_t reserve() { return reserved_++; }
  void complete(std::uint64_t slot, CommandOutcome outcome);
  bool allWritten() const { return written_ == reserved_; }

  // Writes {"ok": value} or {"error": "text"} and a newline to `fd`, then
  // wipes the outcome (a loaded token is in it).
  static void writeReply(int fd, CommandOutcome& outcome);

 private:
  int fd_;
  std::uint64_t reserved_ = 0;
  std::uint64_t written_ = 0;
  std::map<std::uint64_t, CommandOutcome> waiting_;
};

}  // namespace orvella

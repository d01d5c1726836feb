#include "ordered_replies.h"

namespace orvella {

std::string OrderedReplies::replyLine(const CommandOutcome& outcome) {
  Json line = Json::object();
  if (outcome.ok) {
    line["ok"] = outcome.value;
  } else {
    line["error"] = outcome.error;
  }
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void OrderedReplies::complete(std::uint64_t slot, const CommandOutcome& outcome) {
  waiting_.emplace(slot, replyLine(outcome));
  for (auto next = waiting_.find(written_); next != waiting_.end(); next = waiting_.find(written_)) {
    std::fputs(next->second.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
    waiting_.erase(next);
    ++written_;
  }
}

}  // namespace orvella

#include "ordered_replies.h"

#include <string.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "bridge/bounded_json.h"
#include "common/secure_wipe.h"

namespace orvella {
namespace {

constexpr const char* kReplyFailed = "ORVELLA could not complete the request.";

// Buffers the serialiser's output and writes it out in pieces; the buffer is
// wiped after every write.
class FdOutput final : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  ~FdOutput() override { secureWipe(buffer_.data(), buffer_.size()); }

  void write_character(char c) override {
    if (used_ == buffer_.size()) flush();
    buffer_[used_++] = c;
  }
  void write_characters(const char* s, std::size_t length) override {
    while (length > 0) {
      if (used_ == buffer_.size()) flush();
      const std::size_t part = std::min(length, buffer_.size() - used_);
      memcpy(buffer_.data() + used_, s, part);
      used_ += part;
      s += part;
      length -= part;
    }
  }
  void flush() {
    const char* at = buffer_.data();
    std::size_t left = used_;
    while (left > 0) {
      const ssize_t sent = ::write(fd_, at, left);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) break;  // the reader has gone: nothing more to do
      at += sent;
      left -= static_cast<std::size_t>(sent);
    }
    secureWipe(buffer_.data(), used_);
    used_ = 0;
  }

 private:
  int fd_;
  std::array<char, 64 * 1024> buffer_{};
  std::size_t used_ = 0;
};

void serialise(int fd, const Json& value, const char* key) {
  auto output = std::make_shared<FdOutput>(fd);
  nlohmann::detail::serializer<Json> serializer(output, ' ', Json::error_handler_t::replace);
  output->write_characters("{\"", 2);
  output->write_characters(key, strlen(key));
  output->write_characters("\":", 2);
  serializer.dump(value, false, false, 0);
  output->write_characters("}\n", 2);
  output->flush();
}

}  // namespace

void OrderedReplies::writeReply(int fd, CommandOutcome& outcome) {
  try {
    if (outcome.ok) {
      serialise(fd, outcome.value, "ok");
    } else {
      serialise(fd, Json(outcome.error), "error");
    }
  } catch (...) {
    // Out of memory before anything was written: still one line per request.
    serialise(fd, Json(kReplyFailed), "error");
  }
  wipeStrings(outcome.value);
  secureWipe(outcome.error);
}

void OrderedReplies::complete(std::uint64_t slot, CommandOutcome outcome) {
  waiting_.emplace(slot, std::move(outcome));
  for (auto next = waiting_.find(written_); next != waiting_.end(); next = waiting_.find(written_)) {
    writeReply(fd_, next->second);
    waiting_.erase(next);
    ++written_;
  }
}

}  // namespace orvella

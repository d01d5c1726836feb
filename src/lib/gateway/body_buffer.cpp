#include "gateway/body_buffer.h"

namespace orvella {
namespace {

constexpr std::size_t kSmallBodyBytes = 1 << 20;

}  // namespace

void appendToBody(std::string& body, const char* data, std::size_t length, std::size_t limit) {
  const std::size_t needed = body.size() + length;
  if (needed > body.capacity() && needed > kSmallBodyBytes && needed <= limit) body.reserve(limit);
  body.append(data, length);
}

}  // namespace orvella

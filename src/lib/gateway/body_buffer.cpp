#include "gateway/body_buffer.h"

#include <algorithm>

#include "common/secure_wipe.h"

namespace orvella {
namespace {

constexpr std::size_t kSmallBodyBytes = 1 << 20;

}  // namespace

void appendToBody(std::string& body, const char* data, std::size_t length, std::size_t limit) {
  const std::size_t needed = body.size() + length;
  if (needed > body.capacity() && needed > kSmallBodyBytes && needed <= limit) body.reserve(limit);
  body.append(data, length);
}

void appendSecretToBody(std::string& body, const char* data, std::size_t length) {
  const std::size_t needed = body.size() + length;
  if (needed > body.capacity()) {
    std::string grown;
    grown.reserve(std::max(needed, std::max<std::size_t>(body.capacity() * 2, 16 * 1024)));
    grown.assign(body);
    secureWipe(body);
    body.swap(grown);
  }
  body.append(data, length);
}

}  // namespace orvella

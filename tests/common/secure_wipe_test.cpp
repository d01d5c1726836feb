#include "common/secure_wipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace orvella {
namespace {

TEST(SecureWipe, ClearsTheWholeBufferNotOnlyTheText) {
  // A shorter value keeps the longer one's bytes behind it in the same buffer.
  std::string secret(64, 'k');
  secret = "ab";
  const char* buffer = secret.data();
  const std::size_t capacity = secret.capacity();
  ASSERT_GE(capacity, 64u);
  secureWipe(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.data(), buffer);  // wiped in place, not moved away
  EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char c) { return c == '\0'; }));
}

}  // namespace
}  // namespace orvella

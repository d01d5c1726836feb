#include "app/reply_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace orvella::app {
namespace {

std::string textOf(GBytes* bytes) {
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string text(data, size);
  g_bytes_unref(bytes);
  return text;
}

TEST(ReplyTexts, ATextIsReadOnceFromItsOwnAddress) {
  ReplyTexts texts;
  const std::string first = texts.keep(std::string("first\0text", 10));
  const std::string second = texts.keep("second");
  EXPECT_TRUE(first.starts_with(kHostTextPathPrefix));
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), kHostTextPathPrefix.size() + 32);  // 128 random bits

  EXPECT_EQ(textOf(texts.take(first)), std::string("first\0text", 10));
  EXPECT_EQ(texts.take(first), nullptr);
  EXPECT_EQ(texts.take("/host-text/unknown"), nullptr);
  EXPECT_EQ(texts.size(), 1u);
}

TEST(ReplyTexts, ClearingDropsWhatNoPageWillRead) {
  ReplyTexts texts;
  const std::string path = texts.keep("left behind");
  texts.clear();
  EXPECT_EQ(texts.size(), 0u);
  EXPECT_EQ(texts.take(path), nullptr);
}

}  // namespace
}  // namespace orvella::app

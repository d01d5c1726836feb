#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orvella {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Text, ReplacesEachMaximalInvalidSequenceOnce) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain [] {}", "plain [] {}"},
      {"Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x80"},
      {"a\xFF" "b", "a" + kFffd + "b"},
      {"\xC0\xAF", kFffd + kFffd},                       // overlong '/'
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},           // UTF-16 surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\xE2\x82" "x", kFffd + "x"},                      // truncated sequence, one replacement
      {"end\xF0\x9F\x9A", "end" + kFffd},
      {"\x80\x80", kFffd + kFffd},                       // stray continuation bytes
      {std::string("nul\0ok", 6), std::string("nul\0ok", 6)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toValidUtf8(c.bytes), c.text);
    // The code points read the same way: one repair for every caller.
    EXPECT_EQ(encodeUtf8(decodeUtf8Lenient(c.bytes)), c.text);
  }
}

TEST(Utf8Text, DecodesCodePointsOfEveryLength) {
  EXPECT_EQ(decodeUtf8Lenient("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80"), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F680}));
}

}  // namespace
}  // namespace orvella

#include <gtest/gtest.h>

#include <string>

#include "gateway/gzip_decoding.h"
#include "gzip_fixture.h"

namespace orvella {
namespace {

TEST(GzipDecoding, DecodesWholeStreamsAndRefusesDamagedOnes) {
  const std::string json = R"([{"killmail_id":1,"zkb":{"npc":false,"totalValue":1.5e7}}])";
  const std::string coded = test::gzipped(json);
  EXPECT_EQ(gunzip(coded, 1 << 20), json);
  EXPECT_EQ(gunzip(coded + test::gzipped("[]"), 1 << 20), json + "[]");  // concatenated members
  EXPECT_EQ(gunzip("", 1 << 20), std::string());
  EXPECT_EQ(gunzip(coded.substr(0, coded.size() - 6), 1 << 20), std::nullopt);  // cut off
  EXPECT_EQ(gunzip(coded + "junk", 1 << 20), std::nullopt);
  EXPECT_EQ(gunzip(json, 1 << 20), std::nullopt);  // not gzip at all
  std::string flipped = coded;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
  EXPECT_EQ(gunzip(flipped, 1 << 20), std::nullopt);
}

TEST(GzipDecoding, StopsAtTheLimitInsteadOfGrowing) {
  const std::string text(300000, '0');
  const std::string coded = test::gzipped(text);
  EXPECT_EQ(gunzip(coded, text.size()), text);  // exactly at the limit
  EXPECT_EQ(gunzip(coded, text.size() - 1), std::nullopt);
  EXPECT_EQ(gunzip(coded + coded, text.size() + 1), std::nullopt);  // a second member over the limit
}

}  // namespace
}  // namespace orvella

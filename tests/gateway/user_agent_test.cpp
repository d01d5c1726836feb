#include "gateway/user_agent.h"

#include <gtest/gtest.h>

#include <string>

#include "config/build_settings.h"
#include "gateway/http_get.h"

namespace orvella {
namespace {

TEST(UserAgent, NamesProductVersionPlatformAndTheContactWhenThereIsOne) {
  struct Case {
    const char* contact;
    const char* text;
  };
  const Case cases[] = {
      {"", "ORVELLA/0.9.43 (Linux)"},
      {"https://orvella.example/contact", "ORVELLA/0.9.43 (Linux; +https://orvella.example/contact)"},
      {"dev@orvella.example", "ORVELLA/0.9.43 (Linux; +dev@orvella.example)"},
  };
  for (const auto& c : cases) EXPECT_EQ(userAgentText("0.9.43", "Linux", c.contact), c.text);
}

TEST(UserAgent, ThisBuildStatesItsOwnVersionAndPlatformOnOneSafeHeaderLine) {
  const std::string& text = orvellaUserAgent();
  EXPECT_EQ(text.rfind(std::string("ORVELLA/") + build::kVersion + " (" + kPlatformName, 0), 0u) << text;
#ifdef _WIN32
  EXPECT_EQ(std::string(kPlatformName), "Windows");
#else
  EXPECT_EQ(std::string(kPlatformName), "Linux");
#endif
  EXPECT_TRUE(isSafeHeaderValue(text)) << text;
}

}  // namespace
}  // namespace orvella

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opener/open_url_command.h"
#include "opener/url_scope.h"

namespace orvella {
namespace {

TEST(UrlScope, AdmitsOnlyWebMailAndPhoneLinks) {
  struct Case {
    std::string url;
    bool inScope;
  };
  const Case cases[] = {
      {"https://login.eveonline.com/v2/oauth/authorize?response_type=code", true},
      {"http://localhost:8765/callback", true},
      {"mailto:pilot@example.com", true},
      {"tel:+441234567", true},
      {"https://zkillboard.com/system/30000142/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"eveauth-orvella://callback", false},
      {"ftp://example.com/", false},
      {"HTTPS://example.com/", false},
      {" https://example.com/", false},
      {"https:example.com", false},
      {"http:/example.com", false},
      {"-https://example.com/", false},
      {"https://example.com/\nsecond line", false},
      {"", false},
  };
  for (const auto& [url, inScope] : cases) EXPECT_EQ(isUrlInOpenerScope(url), inScope) << url;
}

class RecordingOpener final : public UrlOpener {
 public:
  std::optional<std::string> open(const std::string& url, const std::optional<std::string>& with) override {
    opened.push_back(url);
    withSeen = with;
    return failure;
  }
  std::vector<std::string> opened;
  std::optional<std::string> withSeen;
  std::optional<std::string> failure;
};

TEST(OpenUrlCommand, OpensLinksInScopeAndRefusesTheRest) {
  RecordingOpener opener;
  EXPECT_TRUE(openUrlCommand(opener, "https://example.com/a?b=c", std::nullopt).ok);
  EXPECT_EQ(openUrlCommand(opener, "file:///etc/passwd", std::nullopt).error, kUrlOutsideScope);
  ASSERT_EQ(opener.opened, std::vector<std::string>{"https://example.com/a?b=c"});
  EXPECT_EQ(opener.withSeen, std::nullopt);
}

TEST(OpenUrlCommand, RefusesToLetThePageChooseTheProgram) {
  RecordingOpener opener;
  for (const char* with : {"firefox", "/bin/sh", ""}) {
    const Outcome<> outcome = openUrlCommand(opener, "https://example.com/", std::string(with));
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, kOpenWithRefused);
  }
  EXPECT_TRUE(opener.opened.empty());
}

TEST(OpenUrlCommand, PassesTheOpenersFailureOn) {
  RecordingOpener opener;
  opener.failure = "The opener failed.";
  EXPECT_EQ(openUrlCommand(opener, "https://example.com/", std::nullopt).error, "The opener failed.");
}

}  // namespace
}  // namespace orvella

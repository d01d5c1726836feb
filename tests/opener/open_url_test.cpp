#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opener/open_url_command.h"
#include "opener/url_scope.h"
#include "opener/xdg_url_opener.h"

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

TEST(XdgUrlOpener, RunsXdgOpenWithTheUrlAsOneArgument) {
  std::vector<std::vector<std::string>> spawned;
  XdgUrlOpener opener([&spawned](const std::vector<std::string>& argv) -> std::optional<std::string> {
    spawned.push_back(argv);
    return std::nullopt;
  });
  const std::string url = "https://example.com/a b;$(touch /tmp/x)&c=`d`";
  EXPECT_EQ(opener.open(url, std::nullopt), std::nullopt);
  EXPECT_EQ(opener.open(url, std::string("sh")), std::optional<std::string>(kOpenWithRefused));
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST(SpawnDetached, StartsAProgramWithoutAShellAndReportsAMissingOne) {
  EXPECT_EQ(spawnDetached({"true", "https://example.com/"}), std::nullopt);
  EXPECT_EQ(spawnDetached({"orvella-no-such-program-7f3a", "https://example.com/"}),
            std::optional<std::string>(kOpenerUnavailable));
  EXPECT_EQ(spawnDetached({}), std::optional<std::string>(kOpenerUnavailable));
}

}  // namespace
}  // namespace orvella

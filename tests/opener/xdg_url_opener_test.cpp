#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opener/open_url_command.h"
#include "opener/xdg_url_opener.h"

namespace orvella {
namespace {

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

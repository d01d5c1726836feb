#include "opener/shell_url_opener.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "opener/open_url_command.h"

namespace orvella {
namespace {

// The shell gets the URL as one UTF-16 string with the "open" verb; nothing in
// it is read as a program, an argument or a shell command.
TEST(ShellUrlOpener, HandsTheWholeUrlToTheShellAsOneString) {
  std::vector<std::wstring> opened;
  ShellUrlOpener opener([&opened](const std::wstring& url) -> std::optional<std::string> {
    opened.push_back(url);
    return std::nullopt;
  });
  EXPECT_EQ(opener.open("https://example.com/a b;&c=%22d%22 \"e\"", std::nullopt), std::nullopt);
  EXPECT_EQ(opener.open("mailto:pilot@example.com?subject=\xC3\xA9t\xC3\xA9", std::nullopt), std::nullopt);
  EXPECT_EQ(opener.open("https://example.com/", std::string("notepad.exe")),
            std::optional<std::string>(kOpenWithRefused));
  EXPECT_EQ(opener.open("https://example.com/\xFF", std::nullopt), std::optional<std::string>(kShellOpenFailed));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], L"https://example.com/a b;&c=%22d%22 \"e\"");
  EXPECT_EQ(opened[1], L"mailto:pilot@example.com?subject=\u00e9t\u00e9");
}

TEST(ShellUrlOpener, PassesTheShellsRefusalOnAsASentence) {
  ShellUrlOpener opener([](const std::wstring&) -> std::optional<std::string> { return kShellOpenFailed; });
  const Outcome<> outcome = openUrlCommand(opener, "https://example.com/", std::nullopt);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.error, kShellOpenFailed);
}

}  // namespace
}  // namespace orvella

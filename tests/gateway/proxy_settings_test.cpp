#include "gateway/proxy_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orvella {
namespace {

ProxyChoice choose(std::string_view scheme, std::string_view host, const std::map<std::string, std::string>& env) {
  return chooseProxy(scheme, host, [&env](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  });
}

TEST(ProxySettings, TakesTheSchemesVariableThenAllProxyLowerCaseFirst) {
  struct Case {
    std::string scheme;
    std::map<std::string, std::string> env;
    std::optional<std::string> proxy;
  };
  const Case cases[] = {
      {"https", {}, std::nullopt},
      {"https", {{"HTTPS_PROXY", "http://upper:3128"}}, "upper:3128"},
      {"https", {{"https_proxy", "lower:8080"}, {"HTTPS_PROXY", "upper:3128"}}, "lower:8080"},
      {"https", {{"http_proxy", "plain:80"}}, std::nullopt},
      {"http", {{"HTTP_PROXY", "plain:80"}, {"https_proxy", "secure:443"}}, "plain:80"},
      {"https", {{"ALL_PROXY", "every:1"}}, "every:1"},
      {"https", {{"all_proxy", "lower:2"}, {"ALL_PROXY", "upper:1"}, {"https_proxy", "own:3"}}, "own:3"},
      {"https", {{"https_proxy", "http://proxy.example/"}}, "proxy.example:1080"},
      {"https", {{"https_proxy", "[::1]:3128"}}, "[::1]:3128"},
  };
  for (const Case& c : cases) {
    const ProxyChoice choice = choose(c.scheme, "esi.evetech.net", c.env);
    EXPECT_FALSE(choice.unusable);
    EXPECT_EQ(choice.hostAndPort, c.proxy) << c.scheme;
  }
}

TEST(ProxySettings, NoProxyNamesHostsAndTheirSubdomains) {
  const std::map<std::string, std::string> env = {{"https_proxy", "proxy:3128"},
                                                  {"NO_PROXY", " localhost, .evetech.net ,zkillboard.com:443"}};
  EXPECT_EQ(choose("https", "esi.evetech.net", env).hostAndPort, std::nullopt);
  EXPECT_EQ(choose("https", "EVETECH.NET", env).hostAndPort, std::nullopt);
  EXPECT_EQ(choose("https", "zkillboard.com", env).hostAndPort, std::nullopt);
  EXPECT_EQ(choose("https", "localhost", env).hostAndPort, std::nullopt);
  EXPECT_EQ(choose("https", "notevetech.net", env).hostAndPort, "proxy:3128");
  EXPECT_EQ(choose("https", "images.evetech.net.example", env).hostAndPort, "proxy:3128");
  EXPECT_EQ(choose("https", "anything", {{"https_proxy", "proxy:3128"}, {"no_proxy", "*"}}).hostAndPort, std::nullopt);
}

// A proxy that cannot be spoken to is never silently gone around.
TEST(ProxySettings, AProxyThatCannotBeUsedIsSaidSo) {
  for (const char* value : {"socks5://proxy:1080", "https://proxy:443", "http://user:secret@proxy:3128", ":3128",
                            "proxy name:80"}) {
    const ProxyChoice choice = choose("https", "esi.evetech.net", {{"https_proxy", value}});
    EXPECT_TRUE(choice.unusable) << value;
    EXPECT_EQ(choice.hostAndPort, std::nullopt) << value;
  }
}

}  // namespace
}  // namespace orvella

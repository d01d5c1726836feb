#include "gateway/redirect_hops.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gateway/admission_queue.h"
#include "gateway/esi_path_allow_list.h"

namespace orvella {
namespace {

constexpr const char* kFrom = "https://esi.example/v4/characters/1/skills/?page=2";

TEST(RedirectHops, ResolvesLocationsAgainstTheAnsweringUrl) {
  struct Case {
    const char* location;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"/v4/characters/1/roles/", "https://esi.example/v4/characters/1/roles/"},
      {"roles/", "https://esi.example/v4/characters/1/skills/roles/"},
      {"../roles/", "https://esi.example/v4/characters/1/roles/"},
      {"?page=3", "https://esi.example/v4/characters/1/skills/?page=3"},
      {"#top", "https://esi.example/v4/characters/1/skills/?page=2"},
      {"/a/./b/../../v1/status/#x", "https://esi.example/v1/status/"},
      {"/../../etc/", "https://esi.example/etc/"},
      {"//other.example/v4/characters/1/skills/", "https://other.example/v4/characters/1/skills/"},
      {"HTTPS://ESI.Example:443/v4/x/", "https://esi.example/v4/x/"},
      {"http://esi.example:8080/v4/x/", "http://esi.example:8080/v4/x/"},
      {"http://[::1]:18410/v4/x/", "http://[::1]:18410/v4/x/"},
      // Nothing that a client could read differently from this check.
      {"https://user:pw@esi.example/v4/x/", std::nullopt},
      {"https://esi.example@evil.example/v4/x/", std::nullopt},
      {"/\\evil.example/v4/x/", std::nullopt},
      {"/v4/characters/1/ x/", std::nullopt},
      {"/v4/characters/1/\r\nX-Injected: 1", std::nullopt},
      {"/v4/caf\xC3\xA9/", std::nullopt},
      {"file:///etc/hostname", std::nullopt},
      {"ftp://esi.example/v4/x/", std::nullopt},
      {"https://esi.example:99999/v4/x/", std::nullopt},
      {"https://esi%2eexample/v4/x/", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveLocation(kFrom, c.location), c.url) << c.location;
}

TEST(RedirectHops, StaysOnTheBasesOriginAndItsAllowList) {
  const RedirectScope esi{"https://esi.example", &isAllowedEsiPath};
  struct Case {
    const char* url;
    bool inScope;
  };
  const Case cases[] = {
      {"https://esi.example/v4/characters/1/new/", true},
      {"https://esi.example:443/v5/characters/1/assets/?page=2", true},
      {"https://esi.example/v1/status/?leak=1", false},   // same host, path outside the allow-list
      {"https://esi.example/v4/characters/%2e%2e/", false},
      {"http://esi.example/v4/characters/1/new/", false},  // another scheme
      {"https://esi.example:8443/v4/characters/1/new/", false},
      {"https://evil.example/v4/characters/1/new/", false},
      {"https://esi.example.evil.example/v4/characters/1/new/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isInRedirectScope(esi, c.url), c.inScope) << c.url;
  // A base with a path keeps every hop below it; no allow-list, no hop at all.
  const RedirectScope below{"http://127.0.0.1:9/esi/", &isAllowedEsiPath};
  EXPECT_TRUE(isInRedirectScope(below, "http://127.0.0.1:9/esi/v4/characters/1/x/"));
  EXPECT_FALSE(isInRedirectScope(below, "http://127.0.0.1:9/v4/characters/1/x/"));
  EXPECT_FALSE(isInRedirectScope({"https://esi.example", nullptr}, "https://esi.example/v4/characters/1/x/"));
}

TEST(RedirectHops, FollowsTenHopsThenStops) {
  const RedirectScope esi{"https://esi.example", &isAllowedEsiPath};
  RedirectHops hops(esi);
  std::string next;
  for (int hop = 1; hop <= kMaxRedirectHops; ++hop) {
    ASSERT_EQ(hops.next(kFrom, "/v4/characters/1/skills/", next), RedirectHops::Step::follow) << hop;
    EXPECT_EQ(next, "https://esi.example/v4/characters/1/skills/");
  }
  EXPECT_EQ(hops.next(kFrom, "/v4/characters/1/skills/", next), RedirectHops::Step::tooMany);
  EXPECT_EQ(RedirectHops(esi).next(kFrom, "/v1/status/", next), RedirectHops::Step::refused);
}

TEST(AdmissionQueue, RunsAtMostTheLimitAndAdmitsInArrivalOrder) {
  AdmissionQueue<int> queue(3);
  for (int item = 0; item < 6; ++item) queue.push(item);
  std::string started;
  while (std::optional<int> item = queue.admit()) started += std::to_string(*item);
  EXPECT_EQ(started, "012");
  EXPECT_EQ(queue.waiting(), 3u);
  queue.release();
  queue.push(6);
  EXPECT_EQ(queue.admit(), 3);
  EXPECT_EQ(queue.admit(), std::nullopt);  // full again
  queue.release();
  queue.release();
  EXPECT_EQ(queue.admit(), 4);
  EXPECT_EQ(queue.admit(), 5);
  EXPECT_EQ(queue.admit(), std::nullopt);
  EXPECT_EQ(queue.running(), 3u);
  EXPECT_EQ(queue.waiting(), 1u);
}

}  // namespace
}  // namespace orvella

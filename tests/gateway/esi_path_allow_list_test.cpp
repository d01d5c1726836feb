#include "gateway/esi_path_allow_list.h"

#include <gtest/gtest.h>

#include <string>

namespace orvella {
namespace {

struct PathCase {
  std::string path;
  bool allowed;
};

TEST(EsiPathAllowList, AcceptsExactlyTheListedPathsAndPrefixes) {
  const PathCase cases[] = {
      {"/v1/universe/system_jumps/", true},
      {"/v2/universe/system_kills/", true},
      {"/v1/universe/system_jumps/?datasource=tranquility", false},
      {"/v1/universe/system_jumps", false},
      {"/v2/universe/system_kills/x", false},
      {"/v2/characters/90000001/", true},
      {"/v4/characters/90000001/skills/", true},
      {"/v3/characters/90000001/roles/", true},
      {"/v5/characters/90000001/assets/?page=3", true},
      {"/v1/characters/90000001/skills/", false},
      // Of version 1 only the attributes route, whole, with a decimal ID.
      {"/v1/characters/90000001/attributes/", true},
      {"/v1/characters/1/attributes/", true},
      {"/v1/characters//attributes/", false},
      {"/v1/characters/attributes/", false},
      {"/v1/characters/9000x001/attributes/", false},
      {"/v1/characters/90000001/attributes/?page=2", false},
      {"/v1/characters/90000001/attributes", false},
      {"/v1/characters/90000001/attributes/x/", false},
      {"/v1/characters/90000001/../attributes/", false},
      {"/v1/characters/12345678901234567890/attributes/", false},
      {"/v1/characters/90000001/", false},
      {"/V4/characters/90000001/skills/", false},
      {"/v4/Characters/90000001/skills/", false},
      {"/v6/characters/90000001/", false},
      {"/v1/markets/10000002/orders/?order_type=all&type_id=34", true},
      {"/v1/markets/prices/", true},
      // A region's name: version 1, whole, with a decimal ID.
      {"/v1/universe/regions/10000002/", true},
      {"/v1/universe/regions/10000002/constellations/", false},
      {"/v1/universe/regions/x/", false},
      {"/v1/universe/regions/10000002/?page=2", false},
      {"/v1/universe/regions//", false},
      // The names route is a POST, never fetched.
      {"/v1/characters/90000001/assets/names/", false},
      {"/v2/universe/stations/60003760/", true},
      {"/v3/universe/stations/60003760/", false},
      {"/v3/universe/types/34/", true},
      {"/v2/universe/types/34/", false},
      {"/v5/corporations/98000001/", true},
      {"/v4/corporations/98000001/", false},
      {"/v4/alliances/99000001/", true},
      // Killmails: digits, then exactly 40 hex digits, then nothing more.
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef01234567/", true},
      {"/v1/killmails/1/0123456789ABCDEF0123456789ABCDEF01234567/", true},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef0123456/", false},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef012345678/", false},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef0123456g/", false},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef01234567", false},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef01234567/?x=1", false},
      {"/v1/killmails/129000004/0123456789abcdef0123456789abcdef01234567/x/", false},
      {"/v1/killmails//0123456789abcdef0123456789abcdef01234567/", false},
      {"/v1/killmails/12a/0123456789abcdef0123456789abcdef01234567/", false},
      {"/v1/killmails/12345678901234567890/0123456789abcdef0123456789abcdef01234567/", false},
      {"/v1/killmails/../0123456789abcdef0123456789abcdef01234567/", false},
      {"/v2/killmails/1/0123456789abcdef0123456789abcdef01234567/", false},
      {"", false},
      {"/", false},
      {"v4/characters/1/", false},
      {"//v4/characters/1/", false},
      {"/v4/characters", false},
      {"%2Fv4/characters/1/", false},
      {"https://evil.example/v4/characters/1/", false},
      // Dot segments would resolve outside the checked prefix.
      {"/v4/characters/../../v9/secret/", false},
      {"/v4/characters/90000001/./skills/", false},
      {"/v4/characters/%2e%2e/%2E%2E/v9/", false},
      {"/v4/characters/.%2e/v9/", false},
      {"/v4/characters/90000001/..", false},
      {"/v4/characters/90000001/skills/#x", false},
      {"/v4/characters/..\\v9/", false},
      // After the prefix only plain characters: no encoded, dotted or
      // parameter-separated way out of it.
      {"/v4/characters/..%2f..%2fv9/", false},
      {"/v4/characters/..%5c..%5cv9/", false},
      {"/v4/characters/%252e%252e/v9/", false},
      {"/v4/characters/%c0%ae%c0%ae/v9/", false},
      {"/v4/characters/..;/v9/", false},
      {"/v4/characters/1;x/skills/", false},
      {"/v4/characters/1 /skills/", false},
      {"/v4/characters/1/skills/?a=b c", false},
      {"/v3/universe/types/34/?name=a..b", false},
      {"/v3/universe/types/34/?q=/x", false},
      {"/v4/characters/90000001/...x/", false},
      {"/v4/characters/90000001/\xC3\xA9/", false},
      {"/v3/universe/types/34/?language=en-us", true},
      {"/v4/characters/90000001/skill_queue/?page=1&x-y=Z_9", true},
  };
  for (const auto& [path, allowed] : cases) {
    EXPECT_EQ(isAllowedEsiPath(path), allowed) << "path: " << path;
  }
}

TEST(EsiPathAllowList, PostsOnlyToTheAssetNamesRoute) {
  const PathCase cases[] = {
      {"/v1/characters/90000001/assets/names/", true},
      {"/v1/characters/1/assets/names/", true},
      {"/v2/characters/90000001/assets/names/", false},
      {"/v1/characters/90000001/assets/names", false},
      {"/v1/characters/90000001/assets/names/?x=1", false},
      {"/v1/characters/90000001/assets/locations/", false},
      {"/v1/corporations/98000001/assets/names/", false},
      {"/v1/characters/9000x001/assets/names/", false},
      {"/v1/characters/90000001/../assets/names/", false},
      {"/v1/characters//assets/names/", false},
      {"/v5/characters/90000001/assets/", false},
      {"/v1/markets/prices/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAllowedEsiPostPath(c.path), c.allowed) << c.path;
}

}  // namespace
}  // namespace orvella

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
      {"/V4/characters/90000001/skills/", false},
      {"/v4/Characters/90000001/skills/", false},
      {"/v6/characters/90000001/", false},
      {"/v1/markets/10000002/orders/?order_type=all&type_id=34", true},
      {"/v3/universe/stations/60003760/", true},
      {"/v3/universe/types/34/", true},
      {"/v2/universe/types/34/", false},
      {"/v4/corporations/98000001/", true},
      {"/v4/alliances/99000001/", true},
      {"/v5/corporations/98000001/", false},
      {"", false},
      {"/", false},
      {"v4/characters/1/", false},
      {"//v4/characters/1/", false},
      {"/v4/characters", false},
      {"%2Fv4/characters/1/", false},
      {"https://evil.example/v4/characters/1/", false},
  };
  for (const auto& [path, allowed] : cases) {
    EXPECT_EQ(isAllowedEsiPath(path), allowed) << "path: " << path;
  }
}

}  // namespace
}  // namespace orvella

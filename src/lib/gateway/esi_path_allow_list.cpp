#include "gateway/esi_path_allow_list.h"

#include <algorithm>
#include <array>

#include "gateway/plain_path.h"

namespace orvella {
namespace {

constexpr std::array<std::string_view, 2> kExactPaths = {
    "/v1/universe/system_jumps/",
    "/v2/universe/system_kills/",
};

constexpr std::array<std::string_view, 9> kPathPrefixes = {
    "/v2/characters/",      "/v3/characters/",  "/v4/characters/",
    "/v5/characters/",      "/v1/markets/",     "/v3/universe/stations/",
    "/v3/universe/types/",  "/v4/corporations/", "/v4/alliances/",
};

}  // namespace

bool isAllowedEsiPath(std::string_view path) {
  if (std::find(kExactPaths.begin(), kExactPaths.end(), path) != kExactPaths.end()) return true;
  return std::any_of(kPathPrefixes.begin(), kPathPrefixes.end(), [path](std::string_view prefix) {
    return path.starts_with(prefix) && isPlainPathRest(path.substr(prefix.size()));
  });
}

}  // namespace orvella

#include "gateway/esi_path_allow_list.h"

#include <algorithm>
#include <array>
#include <string>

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

// A "." or ".." segment (also spelled with %2e) would let the HTTP client or
// the server resolve the path to somewhere outside the prefix that was checked,
// with the pilot's token attached. A fragment would be dropped before sending,
// and a backslash is read as a slash by some servers: refuse those too.
bool isDotSegment(std::string_view segment) {
  std::string dots;
  for (std::size_t i = 0; i < segment.size();) {
    if (segment[i] == '.') {
      dots += '.';
      i += 1;
    } else if (segment.substr(i, 3) == "%2e" || segment.substr(i, 3) == "%2E") {
      dots += '.';
      i += 3;
    } else {
      return false;
    }
  }
  return dots == "." || dots == "..";
}

bool resolvesOutsideItsPrefix(std::string_view path) {
  const std::string_view beforeQuery = path.substr(0, path.find('?'));
  if (path.find_first_of("#\\") != std::string_view::npos) return true;
  std::size_t start = 0;
  while (start <= beforeQuery.size()) {
    const std::size_t end = std::min(beforeQuery.find('/', start), beforeQuery.size());
    if (isDotSegment(beforeQuery.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool isAllowedEsiPath(std::string_view path) {
  if (std::find(kExactPaths.begin(), kExactPaths.end(), path) != kExactPaths.end()) return true;
  const bool underPrefix = std::any_of(kPathPrefixes.begin(), kPathPrefixes.end(),
                                       [path](std::string_view prefix) { return path.starts_with(prefix); });
  return underPrefix && !resolvesOutsideItsPrefix(path);
}

}  // namespace orvella

#include "gateway/esi_path_allow_list.h"

#include <algorithm>
#include <array>

namespace orvella {
namespace {

constexpr std::array<std::string_view, 3> kExactPaths = {
    "/v1/universe/system_jumps/",
    "/v2/universe/system_kills/",
    "/v1/markets/prices/",
};

constexpr std::array<std::string_view, 9> kPathPrefixes = {
    "/v2/characters/",      "/v3/characters/",  "/v4/characters/",
    "/v5/characters/",      "/v1/markets/",     "/v3/universe/stations/",
    "/v3/universe/types/",  "/v4/corporations/", "/v4/alliances/",
};

// After the prefix only plain IDs, names and the query's key=value pairs may
// follow. No dot, percent sign, semicolon, backslash or fragment: an encoded
// or dotted separator could make the client or a server resolve the path to
// somewhere outside the prefix that was checked, with the pilot's token attached.
bool isPlainPathByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' ||
         c == '-';
}

bool isPlainQueryByte(char c) { return isPlainPathByte(c) ? c != '/' : (c == '=' || c == '&'); }

// prefix + a plain decimal ID (1 to 19 digits) + suffix, matched whole.
bool isIdRoute(std::string_view path, std::string_view prefix, std::string_view suffix) {
  if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix)) {
    return false;
  }
  const std::string_view id = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  return id.size() <= 19 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whole routes of a version no prefix covers: the character attributes and a
// region's name.
bool isIdRouteGet(std::string_view path) {
  return isIdRoute(path, "/v1/characters/", "/attributes/") || isIdRoute(path, "/v1/universe/regions/", "/");
}

bool isPlainRest(std::string_view rest) {
  const std::size_t question = rest.find('?');
  const std::string_view path = rest.substr(0, question);
  if (!std::all_of(path.begin(), path.end(), isPlainPathByte)) return false;
  if (question == std::string_view::npos) return true;
  const std::string_view query = rest.substr(question + 1);
  return std::all_of(query.begin(), query.end(), isPlainQueryByte);
}

}  // namespace

bool isAllowedEsiPath(std::string_view path) {
  if (std::find(kExactPaths.begin(), kExactPaths.end(), path) != kExactPaths.end()) return true;
  if (isIdRouteGet(path)) return true;
  return std::any_of(kPathPrefixes.begin(), kPathPrefixes.end(), [path](std::string_view prefix) {
    return path.starts_with(prefix) && isPlainRest(path.substr(prefix.size()));
  });
}

bool isAllowedEsiPostPath(std::string_view path) { return isIdRoute(path, "/v1/characters/", "/assets/names/"); }

}  // namespace orvella

#include "gateway/esi_path_allow_list.h"

#include <algorithm>
#include <array>

#include "gateway/plain_path.h"

namespace orvella {
namespace {

constexpr std::array<std::string_view, 3> kExactPaths = {
    "/v1/universe/system_jumps/",
    "/v2/universe/system_kills/",
    "/v1/markets/prices/",
};

constexpr std::array<std::string_view, 9> kPathPrefixes = {
    "/v2/characters/",      "/v3/characters/",   "/v4/characters/",
    "/v5/characters/",      "/v1/markets/",      "/v2/universe/stations/",
    "/v3/universe/types/",  "/v5/corporations/", "/v4/alliances/",
};

// A killmail is read by its ID and hash and nothing else may follow:
// "/v1/killmails/{digits}/{40 hex digits}/".
constexpr std::string_view kKillmailPrefix = "/v1/killmails/";
constexpr std::size_t kKillmailHashLength = 40;
constexpr std::size_t kMaxIdDigits = 19;

// prefix + a plain decimal ID (1 to 19 digits) + suffix, matched whole.
bool isIdRoute(std::string_view path, std::string_view prefix, std::string_view suffix) {
  if (path.size() <= prefix.size() + suffix.size() || !path.starts_with(prefix) || !path.ends_with(suffix)) {
    return false;
  }
  const std::string_view id = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
  return id.size() <= kMaxIdDigits && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whole routes of a version no prefix covers: the character attributes and a
// region's name.
bool isIdRouteGet(std::string_view path) {
  return isIdRoute(path, "/v1/characters/", "/attributes/") || isIdRoute(path, "/v1/universe/regions/", "/");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool isKillmailPath(std::string_view path) {
  if (!path.starts_with(kKillmailPrefix)) return false;
  std::string_view rest = path.substr(kKillmailPrefix.size());
  const std::size_t slash = rest.find('/');
  if (slash == 0 || slash == std::string_view::npos || slash > kMaxIdDigits) return false;
  if (!std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(slash), isDigit)) return false;
  const std::string_view hash = rest.substr(slash + 1);
  return hash.size() == kKillmailHashLength + 1 && hash.back() == '/' &&
         std::all_of(hash.begin(), hash.end() - 1, isHexDigit);
}

}  // namespace

bool isAllowedEsiPath(std::string_view path) {
  if (std::find(kExactPaths.begin(), kExactPaths.end(), path) != kExactPaths.end()) return true;
  if (isKillmailPath(path)) return true;
  if (isIdRouteGet(path)) return true;
  return std::any_of(kPathPrefixes.begin(), kPathPrefixes.end(), [path](std::string_view prefix) {
    return path.starts_with(prefix) && isPlainPathRest(path.substr(prefix.size()));
  });
}

bool isAllowedEsiPostPath(std::string_view path) { return isIdRoute(path, "/v1/characters/", "/assets/names/"); }

}  // namespace orvella

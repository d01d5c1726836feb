#include "gateway/redirect_hops.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace orvella {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), lower);
  return out;
}

bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An absolute http(s) URL taken apart.
struct Url {
  std::string scheme;  // lower case
  std::string host;    // lower case; an IPv6 literal keeps its brackets
  int port = 0;        // the scheme's default when none is written
  std::string target;  // path and query; "/" at least
};

bool isHostByte(char c) { return isAlpha(c) || isDigit(c) || c == '-' || c == '.' || c == '_'; }
bool isIpv6LiteralByte(char c) { return isDigit(c) || (lower(c) >= 'a' && lower(c) <= 'f') || c == ':' || c == '.'; }

std::optional<Url> parseUrl(std::string_view text) {
  const std::size_t colon = text.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  Url url;
  url.scheme = lowered(text.substr(0, colon));
  if (url.scheme == "http") {
    url.port = 80;
  } else if (url.scheme == "https") {
    url.port = 443;
  } else {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 3);
  rest = rest.substr(0, rest.find('#'));
  const std::size_t authorityEnd = std::min(rest.find('/'), rest.find('?'));
  const std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    if (!std::all_of(host.begin() + 1, host.end() - 1, isIpv6LiteralByte)) return std::nullopt;
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else {
    const std::size_t portColon = authority.find(':');
    if (portColon != std::string_view::npos) {
      host = authority.substr(0, portColon);
      port = authority.substr(portColon + 1);
    }
    // No user information, no percent-encoded or otherwise unusual host.
    if (!std::all_of(host.begin(), host.end(), isHostByte)) return std::nullopt;
  }
  if (host.empty() || host == "[]") return std::nullopt;
  if (!port.empty()) {
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535) return std::nullopt;
    url.port = value;
  }
  url.host = lowered(host);
  if (target.empty() || target.front() == '?') url.target.push_back('/');
  url.target.append(target.data(), target.size());
  return url;
}

std::string serialise(const Url& url) {
  const bool defaultPort = (url.scheme == "http" && url.port == 80) || (url.scheme == "https" && url.port == 443);
  std::string text = url.scheme + "://" + url.host;
  if (!defaultPort) text.append(":").append(std::to_string(url.port));
  return text.append(url.target);
}

// "." and ".." segments resolved away, as a client would before sending.
std::string withoutDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  std::string_view rest = path.substr(1);  // the path starts with "/"
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    const bool last = slash == std::string_view::npos;
    if (segment == "." || segment == "..") {
      if (segment == ".." && !kept.empty()) kept.pop_back();
      if (last) kept.emplace_back();  // "/a/.." names the folder "/a/"
    } else {
      kept.push_back(segment);
    }
    if (last) break;
    rest.remove_prefix(slash + 1);
  }
  std::string out;
  for (const std::string_view segment : kept) {
    out += '/';
    out += segment;
  }
  return out.empty() ? "/" : out;
}

std::string normalisedTarget(std::string_view target) {
  const std::size_t question = target.find('?');
  std::string out = withoutDotSegments(target.substr(0, question));
  if (question != std::string_view::npos) out += target.substr(question);
  return out;
}

bool hasScheme(std::string_view reference) {
  if (reference.empty() || !isAlpha(reference.front())) return false;
  for (const char c : reference) {
    if (c == ':') return true;
    if (!(isAlpha(c) || isDigit(c) || c == '+' || c == '-' || c == '.')) return false;
  }
  return false;
}

// Visible ASCII only: no space, control or non-ASCII byte, and no backslash
// (browsers read it as a slash, other clients do not).
bool isPlainReference(std::string_view reference) {
  return std::all_of(reference.begin(), reference.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '\\';
  });
}

}  // namespace

bool isRedirectStatus(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::optional<std::string> resolveLocation(std::string_view from, std::string_view location) {
  if (!isPlainReference(location)) return std::nullopt;
  std::optional<Url> base = parseUrl(from);
  if (!base) return std::nullopt;
  location = location.substr(0, location.find('#'));

  std::optional<Url> resolved;
  if (hasScheme(location)) {
    resolved = parseUrl(location);
  } else if (location.starts_with("//")) {
    resolved = parseUrl(base->scheme + ":" + std::string(location));
  } else {
    resolved = base;
    const std::string_view basePath = std::string_view(base->target).substr(0, base->target.find('?'));
    if (location.empty()) {
      // The same address again (a fragment only).
    } else if (location.front() == '/') {
      resolved->target = location;
    } else if (location.front() == '?') {
      resolved->target = std::string(basePath) + std::string(location);
    } else {
      resolved->target = std::string(basePath.substr(0, basePath.rfind('/') + 1)) + std::string(location);
    }
  }
  if (!resolved) return std::nullopt;
  resolved->target = normalisedTarget(resolved->target);
  return serialise(*resolved);
}

bool isInRedirectScope(const RedirectScope& scope, std::string_view url) {
  if (scope.pathAllowed == nullptr) return false;
  const std::optional<Url> base = parseUrl(scope.baseUrl);
  const std::optional<Url> hop = parseUrl(url);
  if (!base || !hop) return false;
  if (hop->scheme != base->scheme || hop->host != base->host || hop->port != base->port) return false;
  // A base with a path of its own ("https://host/esi") keeps every hop below it.
  std::string_view basePath = std::string_view(base->target).substr(0, base->target.find('?'));
  while (basePath.ends_with('/')) basePath.remove_suffix(1);
  const std::string_view target = hop->target;
  if (!target.starts_with(basePath)) return false;
  const std::string_view below = target.substr(basePath.size());
  return below.starts_with('/') && scope.pathAllowed(below);
}

RedirectHops::Step RedirectHops::next(std::string_view from, std::string_view location, std::string& next) {
  if (hops_ >= kMaxRedirectHops) return Step::tooMany;
  std::optional<std::string> resolved = resolveLocation(from, location);
  if (!resolved || !isInRedirectScope(scope_, *resolved)) return Step::refused;
  ++hops_;
  next = std::move(*resolved);
  return Step::follow;
}

}  // namespace orvella

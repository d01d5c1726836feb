#pragma once
// The gateway's own redirect rule, kept apart from the HTTP library so every
// platform's client follows it alike: a hop is followed only when it stays on
// the configured base's origin (scheme, host and port) and its path passes the
// call's allow-list, and only for ten hops. The check runs before anything is
// sent to the new address, so a token never travels past the allow-list.
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

inline constexpr int kMaxRedirectHops = 10;

// Where the hops of one call may lead.
struct RedirectScope {
  std::string baseUrl;  // the configured base, e.g. "https://esi.evetech.net"
  // The allow-list, given the path (and query) below the base. Without one a
  // redirect is not followed: it comes back as the answer, like any status.
  bool (*pathAllowed)(std::string_view path) = nullptr;

  bool follows() const { return pathAllowed != nullptr; }
};

// GET is redirected by 301, 302, 303, 307 and 308 (a 303 asks for a GET
// anyway); every other status is the answer.
bool isRedirectStatus(long status);

// The absolute http(s) URL a Location value names, resolved against the URL
// that answered (dot segments removed, fragment dropped). Nothing for a value
// that cannot be followed safely: another scheme, user information, a
// backslash, a space, a control or non-ASCII byte.
std::optional<std::string> resolveLocation(std::string_view from, std::string_view location);

// True when `url` is on the base's origin and its path below the base passes
// the allow-list.
bool isInRedirectScope(const RedirectScope& scope, std::string_view url);

// Counts the hops of one call and checks each.
class RedirectHops {
 public:
  enum class Step { follow, refused, tooMany };

  explicit RedirectHops(const RedirectScope& scope) : scope_(scope) {}

  // For an answer from `from` redirecting to `location`: follow (with the URL
  // in `next`), refuse (the hop leaves the scope), or stop after ten hops.
  Step next(std::string_view from, std::string_view location, std::string& next);

 private:
  const RedirectScope& scope_;
  int hops_ = 0;
};

}  // namespace orvella

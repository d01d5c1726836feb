#pragma once
// The proxy a gateway call goes through, from the environment as curl reads
// it: the scheme's own variable (https_proxy, http_proxy), then all_proxy,
// each in lower case first, then upper case; no_proxy lists the hosts that
// are reached directly. Used where the HTTP library does not read the
// environment itself (WinHTTP).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvella {

struct ProxyChoice {
  std::optional<std::string> hostAndPort;  // "host:port"; nothing: go directly
  // A proxy is set but cannot be used (another kind than HTTP, or an address
  // that does not parse): the call fails rather than going around it.
  bool unusable = false;
};

// `variable` reads one environment variable (nothing when unset or empty).
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

ProxyChoice chooseProxy(std::string_view scheme, std::string_view host, const EnvironmentLookup& variable);

// The same with this process's environment.
ProxyChoice proxyFor(std::string_view scheme, std::string_view host);

}  // namespace orvella

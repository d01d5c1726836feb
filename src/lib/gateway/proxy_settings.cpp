#include "gateway/proxy_settings.h"

#include <algorithm>
#include <cstdlib>

namespace orvella {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::string> firstSet(const EnvironmentLookup& variable, const char* lower, const char* upper) {
  if (auto value = variable(lower)) return value;
  return variable(upper);
}

// no_proxy: "*" for every host, or names separated by commas, each matching
// the host itself and every name below it ("example.com" and ".example.com"
// both match "esi.example.com"). Ports are not compared.
bool bypassed(std::string_view host, const std::optional<std::string>& noProxy) {
  if (!noProxy) return false;
  const std::string name = lowered(host);
  std::string_view list = *noProxy;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string entry = lowered(trimmed(list.substr(0, comma)));
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (entry == "*") return true;
    if (const std::size_t colon = entry.rfind(':'); colon != std::string::npos && entry.find(']') == std::string::npos &&
                                                    entry.find(':') == colon) {
      entry.resize(colon);
    }
    while (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
    if (entry.empty()) continue;
    if (name == entry || (name.size() > entry.size() && name.ends_with(entry) &&
                          name[name.size() - entry.size() - 1] == '.')) {
      return true;
    }
  }
  return false;
}

// "http://user:secret@proxy:3128/" or "proxy:3128" → "proxy:3128".
ProxyChoice parseProxy(std::string_view value) {
  value = trimmed(value);
  ProxyChoice choice;
  std::string_view rest = value;
  if (const std::size_t scheme = value.find("://"); scheme != std::string_view::npos) {
    if (lowered(value.substr(0, scheme)) != "http") {
      choice.unusable = true;  // socks and https proxies are not spoken here
      return choice;
    }
    rest = value.substr(scheme + 3);
  }
  rest = rest.substr(0, rest.find('/'));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
    choice.unusable = true;  // a proxy that wants a password is not supported
    return choice;
  }
  const bool hasHost = !rest.empty() && rest.front() != ':';
  const bool clean = std::none_of(rest.begin(), rest.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte >= 0x7F || c == ';' || c == '?' || c == '#';
  });
  if (!hasHost || !clean) {
    choice.unusable = true;
    return choice;
  }
  // Without a port curl uses 1080; say so, so WinHTTP does not guess 80.
  const bool bracketed = rest.front() == '[';
  const std::size_t close = bracketed ? rest.find(']') : 0;
  const bool hasPort = bracketed ? (close != std::string_view::npos && close + 1 < rest.size() && rest[close + 1] == ':')
                                 : rest.find(':') != std::string_view::npos;
  choice.hostAndPort = std::string(rest) + (hasPort ? "" : ":1080");
  return choice;
}

}  // namespace

ProxyChoice chooseProxy(std::string_view scheme, std::string_view host, const EnvironmentLookup& variable) {
  std::optional<std::string> proxy = scheme == "https" ? firstSet(variable, "https_proxy", "HTTPS_PROXY")
                                                       : firstSet(variable, "http_proxy", "HTTP_PROXY");
  if (!proxy) proxy = firstSet(variable, "all_proxy", "ALL_PROXY");
  if (!proxy || bypassed(host, firstSet(variable, "no_proxy", "NO_PROXY"))) return {};
  return parseProxy(*proxy);
}

ProxyChoice proxyFor(std::string_view scheme, std::string_view host) {
  return chooseProxy(scheme, host, [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  });
}

}  // namespace orvella

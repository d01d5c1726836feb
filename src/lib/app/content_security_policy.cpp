#include "app/content_security_policy.h"

#include "app/app_identity.h"
#include "config/build_settings.h"

namespace orvella::app {
namespace {

// A policy source names an origin: scheme, host and port, no path.
std::string originOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto pathStart = url.find('/', scheme + 3);
  return pathStart == std::string::npos ? url : url.substr(0, pathStart);
}

}  // namespace

PolicySources configuredPolicySources() { return {build::kImageBaseUrl}; }

std::string contentSecurityPolicy(const PolicySources& sources) {
  const std::string self = std::string("'self' ") + kUiOrigin;
  const std::string images = originOf(sources.imageBaseUrl);
  return "default-src 'none'; script-src " + self + "; style-src " + self + "; font-src " + self +
         "; img-src " + self + " data: blob: " + images + "; connect-src " + self + " " + images +
         "; worker-src " + self + "; manifest-src " + self +
         "; frame-src 'none'; child-src 'none'; object-src 'none'; media-src 'none'; base-uri 'none'; "
         "form-action 'none'";
}

}  // namespace orvella::app

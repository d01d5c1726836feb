#pragma once
// The content-security policy of every page the app serves: scripts, styles
// and fonts only from the app's own files; connections only to the configured
// CCP, EVE SSO and image addresses; pictures from the image server; no frames,
// plugins, forms or base changes. An injected or framed script therefore finds
// nothing it can load or run, and nowhere to send what it reads.
#include <string>

namespace orvella::app {

struct PolicySources {
  std::string esiBaseUrl;
  std::string ssoBaseUrl;
  std::string imageBaseUrl;
};

// The configured addresses of this build.
PolicySources configuredPolicySources();

std::string contentSecurityPolicy(const PolicySources& sources);

}  // namespace orvella::app

#pragma once
// The content-security policy of every page the app serves: scripts, styles
// and fonts only from the app's own files; connections and pictures only to
// the configured image server (CCP's ESI and EVE SSO are reached through the
// host, never from the page); no frames, plugins, forms or base changes. An
// injected or framed script therefore finds nothing it can load or run, and
// nowhere to send what it reads.
#include <string>

namespace orvella::app {

struct PolicySources {
  std::string imageBaseUrl;
};

// The configured addresses of this build.
PolicySources configuredPolicySources();

std::string contentSecurityPolicy(const PolicySources& sources);

}  // namespace orvella::app

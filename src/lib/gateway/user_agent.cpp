#include "gateway/user_agent.h"

#include "config/build_settings.h"

namespace orvella {

std::string userAgentText(std::string_view version, std::string_view platform, std::string_view contact) {
  std::string text = "ORVELLA/";
  text.append(version).append(" (").append(platform);
  if (!contact.empty()) text.append("; +").append(contact);
  text.append(")");
  return text;
}

const std::string& orvellaUserAgent() {
  static const std::string text = userAgentText(build::kVersion, kPlatformName, build::kContact);
  return text;
}

}  // namespace orvella

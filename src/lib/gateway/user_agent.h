#pragma once
// How ORVELLA names itself to ESI and zKillboard: product, version, platform
// and, when the build names one, a way to reach its makers.
#include <string>
#include <string_view>

namespace orvella {

// The platform this build runs on, as the identification states it ("Linux").
// Each platform's build defines it in a file of its own.
extern const char* const kPlatformName;

// "ORVELLA/<version> (<platform>; +<contact>)", or "ORVELLA/<version> (<platform>)"
// when there is no contact.
std::string userAgentText(std::string_view version, std::string_view platform, std::string_view contact);

// This build's identification: its version, platform and ORVELLA_CONTACT.
const std::string& orvellaUserAgent();

}  // namespace orvella

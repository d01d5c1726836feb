#pragma once
// "plugin:opener|open_url": checks the link, then hands it to the system opener.
#include <optional>
#include <string>

#include "common/host_services.h"
#include "common/outcome.h"

namespace orvella {

inline constexpr const char* kUrlOutsideScope =
    "ORVELLA only opens web, mail and phone links (http, https, mailto or tel).";
inline constexpr const char* kOpenWithRefused =
    "ORVELLA opens links only with the system's default program; choosing another program is not allowed.";

Outcome<> openUrlCommand(UrlOpener& opener, const std::string& url, const std::optional<std::string>& with);

}  // namespace orvella

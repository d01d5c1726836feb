#pragma once
#include <memory>

#include "common/host_services.h"

namespace orvella {

// The system opener of this platform: xdg-open on Linux (xdg_url_opener.cpp),
// the shell's open verb on Windows (shell_url_opener.cpp).
std::unique_ptr<UrlOpener> makePlatformUrlOpener();

}  // namespace orvella

#pragma once
#include <memory>

#include "common/host_services.h"

namespace orvella {

// The refresh-token vault of this platform (the system keyring on Linux).
std::unique_ptr<Vault> makePlatformVault();

}  // namespace orvella

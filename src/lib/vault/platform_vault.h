#pragma once
#include <memory>

#include "common/host_services.h"

namespace orvella {

// The refresh-token vault of this platform: the system keyring through the
// Secret Service on Linux (secret_service_vault.cpp), Windows Credential
// Manager on Windows (credential_manager_vault.cpp).
std::unique_ptr<Vault> makePlatformVault();

}  // namespace orvella

#include "vault/platform_vault.h"

#include "vault/secret_service_vault.h"

namespace orvella {

std::unique_ptr<Vault> makePlatformVault() { return makeSecretServiceVault(); }

}  // namespace orvella

#pragma once
// Refresh tokens in the freedesktop Secret Service (gnome-keyring, KWallet)
// through libsecret: one item per character in the default collection.
#include <memory>

#include "common/host_services.h"

namespace orvella {

std::unique_ptr<Vault> makeSecretServiceVault();

}  // namespace orvella

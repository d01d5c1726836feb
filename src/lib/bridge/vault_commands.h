#pragma once
// The three refresh-token commands over the Vault interface.
#include <string>

#include "bridge/command_arguments.h"
#include "bridge/command_outcome.h"
#include "common/host_services.h"

namespace orvella {

inline constexpr const char* kNoProtectedConnection =
    "No protected EVE connection was found. Connect the character again in Settings.";

// Overwrites record.refreshToken once the vault has it.
CommandOutcome saveRefreshToken(Vault& vault, RefreshTokenRecord& record);
CommandOutcome loadRefreshToken(Vault& vault, const std::string& characterId);
CommandOutcome removeRefreshToken(Vault& vault, const std::string& characterId);

}  // namespace orvella

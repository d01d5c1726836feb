#pragma once
#include <string>
#include <string_view>

namespace orvella {

// The one answer of load for every failure to read, whatever the cause.
inline constexpr std::string_view kNoProtectedConnection =
    "No protected EVE connection was found. Connect the character again in Settings.";

// Identifies ORVELLA's entries in the credential store.
inline constexpr std::string_view kVaultServiceName = "ORVELLA EVE SSO";

// "character:" + the ID exactly as given; no trimming or validation.
inline std::string vaultAccountName(std::string_view characterId) {
  return "character:" + std::string(characterId);
}

}  // namespace orvella

#pragma once
// How every platform's vault names a pilot's entry, and the one answer of load
// for every failure to read.
#include <string>
#include <string_view>

namespace orvella {

inline constexpr std::string_view kNoProtectedConnection =
    "No protected EVE connection was found. Connect the character again in Settings.";

// Identifies ORVELLA's entries; the account is "character:" + the ID unchanged.
inline constexpr std::string_view kVaultServiceName = "ORVELLA EVE SSO";

inline std::string vaultAccountName(std::string_view characterId) { return "character:" + std::string(characterId); }

// The entry's label or target: "character:90000001.ORVELLA EVE SSO".
inline std::string vaultTargetName(std::string_view characterId) {
  return vaultAccountName(characterId) + "." + std::string(kVaultServiceName);
}

}  // namespace orvella

#pragma once
// Stands in for the system keyring, which the vault's own tests exercise.
#include <map>
#include <optional>
#include <string>

#include "common/host_services.h"

namespace orvella::test {

inline constexpr const char* kNoProtectedConnection =
    "No protected EVE connection was found. Connect the character again in Settings.";

class MemoryVault final : public Vault {
 public:
  VaultResult save(const std::string& characterId, std::string& token) override {
    if (failure || saveFailure) {
      token.assign(token.size(), '\0');
      return {false, {}, failure ? *failure : *saveFailure};
    }
    entries[characterId] = token;
    token.assign(token.size(), '\0');
    return {};
  }
  VaultResult load(const std::string& characterId) override {
    if (failure) return {false, {}, *failure};
    auto it = entries.find(characterId);
    if (it == entries.end()) return {false, {}, kNoProtectedConnection};
    return {true, it->second, {}};
  }
  VaultResult remove(const std::string& characterId) override {
    if (failure) return {false, {}, *failure};
    entries.erase(characterId);
    return {};
  }
  std::map<std::string, std::string> entries;
  std::optional<std::string> failure;      // of every call
  std::optional<std::string> saveFailure;  // of save only
};

}  // namespace orvella::test

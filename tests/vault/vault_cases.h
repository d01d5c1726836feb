#pragma once
// The cases every platform's vault must pass (vault_cases.cpp), and what each
// platform's test file supplies to run them: keyring_vault_test.cpp for the
// Secret Service, credential_manager_vault_test.cpp for Credential Manager.
#include <cstddef>
#include <string>

namespace orvella::test {

inline const std::string kNotFound = "No protected EVE connection was found. Connect the character again in Settings.";

inline bool isSentence(const std::string& text) { return text.size() > 20 && text.back() == '.'; }

struct VaultUnderTest {
  std::size_t largestToken;  // the longest refresh token the store keeps, in bytes
  std::size_t longestId;     // the longest character ID it can name an entry after
  // Whether the store itself holds an entry for this character, as the
  // platform's own browser of stored secrets would list it.
  bool (*holdsEntry)(const std::string& characterId);
  // Why no case can run here, or empty.
  std::string (*skipReason)();
  // Why the longest ID cannot be stored here, or empty.
  std::string (*longestIdSkipReason)();
};

// Defined by the platform's test file.
const VaultUnderTest& vaultUnderTest();

}  // namespace orvella::test

// The vault against a real Windows Credential Manager: the shared cases
// (vault_cases.cpp) and what only Credential Manager has. Run under Wine in a
// throw-away prefix (scripts/with-wine.sh), or on a Windows test machine where
// writing credentials of the current user is acceptable.
#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../support/wine.h"
#include "vault/platform_vault.h"
#include "vault_cases.h"

namespace orvella {
namespace {

// What the Credential Manager control panel shows: the raw credential.
struct StoredCredential {
  DWORD type = 0;
  DWORD flags = 0;
  DWORD persist = 0;
  std::wstring target;
  std::wstring userName;
  std::string secret;
};

std::optional<StoredCredential> storedCredential(const std::wstring& target) {
  CREDENTIALW* credential = nullptr;
  if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) return std::nullopt;
  StoredCredential out;
  out.type = credential->Type;
  out.flags = credential->Flags;
  out.persist = credential->Persist;
  out.target = credential->TargetName ? credential->TargetName : L"";
  out.userName = credential->UserName ? credential->UserName : L"";
  out.secret.assign(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
  CredFree(credential);
  return out;
}

class CredentialManagerVault : public testing::Test {
 protected:
  VaultResult save(const std::string& id, std::string token) { return vault->save(id, token); }

  std::unique_ptr<Vault> vault = makePlatformVault();
};

// One generic credential per pilot, as the control panel lists it: the secret
// is the token's UTF-8 bytes, and a second save replaces rather than adds.
TEST_F(CredentialManagerVault, CredentialIsNamedAndKeptAsSpecified) {
  ASSERT_TRUE(save("90000004", "a").ok);
  ASSERT_TRUE(save("90000004", "b\xC3\xA9").ok);
  const std::optional<StoredCredential> stored = storedCredential(L"character:90000004.ORVELLA EVE SSO");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(stored->flags, 0u);
  EXPECT_EQ(stored->persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(stored->target, L"character:90000004.ORVELLA EVE SSO");
  EXPECT_EQ(stored->userName, L"character:90000004");
  EXPECT_EQ(stored->secret, "b\xC3\xA9");

  DWORD count = 0;
  CREDENTIALW** found = nullptr;
  ASSERT_TRUE(CredEnumerateW(L"character:90000004*", 0, &count, &found));
  CredFree(found);
  EXPECT_EQ(count, 1u);
}

}  // namespace

namespace test {

const VaultUnderTest& vaultUnderTest() {
  static const VaultUnderTest credentialManager = {
      .largestToken = 5 * 512,
      .longestId = 503,  // "character:" and the ID fill the 513 characters of a user name
      .holdsEntry =
          [](const std::string& characterId) {
            const std::string target = "character:" + characterId + ".ORVELLA EVE SSO";
            return storedCredential(std::wstring(target.begin(), target.end())).has_value();
          },
      .skipReason = [] { return std::string(); },
      .longestIdSkipReason =
          [] {
            return std::string(runningUnderWine() ? "Wine keeps each credential under a registry key named after its "
                                                    "target, and a key name holds at most 255 characters; Windows "
                                                    "holds user names of 513"
                                                  : "");
          },
  };
  return credentialManager;
}

}  // namespace test
}  // namespace orvella

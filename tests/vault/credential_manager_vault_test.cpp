// The vault against a real Windows Credential Manager: run under Wine in a
// throw-away prefix (scripts/with-wine.sh), or on a Windows test machine
// where writing credentials of the current user is acceptable.
#include <windows.h>
#include <wincred.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../support/wine.h"
#include "vault/platform_vault.h"

namespace orvella {
namespace {

const std::string kNotFound = "No protected EVE connection was found. Connect the character again in Settings.";

bool isSentence(const std::string& text) { return text.size() > 20 && text.back() == '.'; }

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

TEST_F(CredentialManagerVault, SaveLoadReplaceAndRemove) {
  std::string token = "first-refresh-token";
  const VaultResult saved = vault->save("90000001", token);
  ASSERT_TRUE(saved.ok) << saved.error;
  EXPECT_TRUE(token.empty()) << "the host's copy must be wiped";
  EXPECT_EQ(vault->load("90000001").value, "first-refresh-token");

  ASSERT_TRUE(save("90000001", "second-refresh-token").ok);
  const VaultResult loaded = vault->load("90000001");
  EXPECT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.value, "second-refresh-token");

  EXPECT_TRUE(vault->remove("90000001").ok);
  EXPECT_EQ(vault->load("90000001").error, kNotFound);
  EXPECT_TRUE(vault->remove("90000001").ok);  // nothing left: still a success
  EXPECT_FALSE(storedCredential(L"character:90000001.ORVELLA EVE SSO"));
}

TEST_F(CredentialManagerVault, NeverSavedLoadsTheFixedSentence) {
  const VaultResult loaded = vault->load("70000000");
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, kNotFound);
  EXPECT_TRUE(loaded.value.empty());
  EXPECT_TRUE(vault->remove("never-saved").ok);
}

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

TEST_F(CredentialManagerVault, TokenBytesRoundTripExactly) {
  const std::string tokens[] = {std::string("nul\0inside", 10), "\xC3\xA9\xE2\x82\xAC utf-8", std::string(2560, 'x'),
                                ""};
  for (const std::string& token : tokens) {
    const VaultResult saved = save("90000002", token);
    ASSERT_TRUE(saved.ok) << token.size() << ": " << saved.error;
    const VaultResult loaded = vault->load("90000002");
    EXPECT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.value, token);
  }
}

TEST_F(CredentialManagerVault, IdsAreUsedUnchangedAndStayDistinct) {
  const std::vector<std::string> ids = {"1", " 1", "1 ", "12", "01", "\xC3\xA9"};
  for (const std::string& id : ids) ASSERT_TRUE(save(id, "token for [" + id + "]").ok) << "[" << id << "]";
  for (const std::string& id : ids) EXPECT_EQ(vault->load(id).value, "token for [" + id + "]") << "[" << id << "]";
  ASSERT_TRUE(vault->remove("1").ok);
  EXPECT_EQ(vault->load("1").error, kNotFound);
  EXPECT_EQ(vault->load(" 1").value, "token for [ 1]");
  EXPECT_EQ(vault->load("12").value, "token for [12]");
}

// A cut-off name would address another character's credential.
TEST_F(CredentialManagerVault, NamesTheStoreCannotHoldAreRefusedWithASentence) {
  ASSERT_TRUE(save("5", "five").ok);
  const std::string withNul("5\0evil", 6);
  const std::string tooLong(504, '9');
  for (const std::string& id : {withNul, std::string("\xFF\xFE"), tooLong}) {
    for (const VaultResult& refused : {save(id, "other"), vault->load(id), vault->remove(id)}) {
      EXPECT_FALSE(refused.ok);
      EXPECT_TRUE(isSentence(refused.error)) << refused.error;
      EXPECT_NE(refused.error, kNotFound);
    }
  }
  EXPECT_EQ(vault->load("5").value, "five");
}

TEST_F(CredentialManagerVault, HoldsTheLongestUserNameWindowsAllows) {
  if (test::runningUnderWine()) {
    GTEST_SKIP() << "Wine keeps each credential under a registry key named after its target, and a key name holds "
                    "at most 255 characters; Windows holds user names of 513";
  }
  const std::string longestId(503, '9');  // "character:" + 503 characters
  const VaultResult saved = save(longestId, "longest");
  EXPECT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(vault->load(longestId).value, "longest");
  EXPECT_TRUE(vault->remove(longestId).ok);
}

TEST_F(CredentialManagerVault, OversizedTokenIsRefusedAndTheEarlierOneKept) {
  ASSERT_TRUE(save("90000007", "earlier").ok);
  const VaultResult refused = save("90000007", std::string(2561, 't'));
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(isSentence(refused.error)) << refused.error;
  EXPECT_EQ(vault->load("90000007").value, "earlier");
}

TEST_F(CredentialManagerVault, RemovesRacingEachOtherBothSucceed) {
  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(save("90000009", "token").ok);
    VaultResult first, second;
    std::thread other([&second] { second = makePlatformVault()->remove("90000009"); });
    first = vault->remove("90000009");
    other.join();
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(second.ok) << second.error;
  }
  EXPECT_FALSE(storedCredential(L"character:90000009.ORVELLA EVE SSO"));
}

}  // namespace
}  // namespace orvella

// Refresh tokens in Windows Credential Manager: one generic credential per
// character, target "character:<id>.ORVELLA EVE SSO", user name
// "character:<id>", persisted for the enterprise (it roams with the user's
// profile), the token's UTF-8 bytes as the secret.
#include <windows.h>
#include <wincred.h>

#include <optional>
#include <string_view>

#include "common/secure_wipe.h"
#include "common/wide_text.h"
#include "vault/credential_names.h"
#include "vault/platform_vault.h"

namespace orvella {
namespace {

// The largest secret Windows holds (5 × 512 bytes since Windows 7; older
// headers still say 512).
constexpr std::size_t kMaxSecretBytes = 5 * 512;

// The longest character ID whose user name "character:<id>" the store holds.
constexpr std::size_t kMaxCharacterIdLength = CRED_MAX_USERNAME_LENGTH - std::string_view("character:").size();

VaultResult failure(std::string text) { return VaultResult::failure(std::move(text)); }

// "<what>: <the system's own description of the error>." without doubling its full stop.
std::string sentence(std::string_view what, DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string detail = length > 0 && text != nullptr ? fromWideText(std::wstring_view(text, length)) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!detail.empty() && (detail.back() == '.' || detail.back() == ' ' || detail.back() == '\r' ||
                             detail.back() == '\n')) {
    detail.pop_back();
  }
  if (detail.empty()) detail = "error " + std::to_string(error);
  std::string out(what);
  out += ": ";
  out += detail;
  out += '.';
  return out;
}

struct CredentialNames {
  std::wstring target;
  std::wstring userName;
};

// Addressing fails only when the store cannot hold the names: Windows names
// are UTF-16 without NUL (a cut-off ID would address another character's
// credential), and a user name has at most CRED_MAX_USERNAME_LENGTH characters.
std::optional<CredentialNames> address(const std::string& characterId, std::string& error) {
  std::optional<std::wstring> target = toWideText(vaultTargetName(characterId));
  std::optional<std::wstring> userName = toWideText(vaultAccountName(characterId));
  if (!target || !userName) {
    error = "Windows Credential Manager cannot name a credential after a character ID that is not plain text.";
    return std::nullopt;
  }
  if (userName->size() > CRED_MAX_USERNAME_LENGTH) {
    error = "Windows Credential Manager cannot name a credential after a character ID longer than " +
            std::to_string(kMaxCharacterIdLength) + " characters.";
    return std::nullopt;
  }
  return CredentialNames{std::move(*target), std::move(*userName)};
}

class CredentialManagerVault final : public Vault {
 public:
  VaultResult save(const std::string& characterId, std::string& refreshToken) override {
    struct WipeOnExit {
      std::string& token;
      ~WipeOnExit() { secureWipe(token); }
    } wipe{refreshToken};

    if (refreshToken.size() > kMaxSecretBytes) {
      return failure("ORVELLA refused to store a refresh token longer than " + std::to_string(kMaxSecretBytes) +
                     " bytes, the most Windows Credential Manager holds; no EVE sign-in issues one that long.");
    }
    std::string error;
    std::optional<CredentialNames> names = address(characterId, error);
    if (!names) return failure(error);

    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.Flags = 0;
    credential.TargetName = names->target.data();
    credential.UserName = names->userName.data();
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    credential.CredentialBlobSize = static_cast<DWORD>(refreshToken.size());
    credential.CredentialBlob = reinterpret_cast<BYTE*>(refreshToken.data());
    // Creates the credential or replaces it whole; a failed write leaves the
    // earlier one as it was.
    if (!CredWriteW(&credential, 0)) {
      return failure(sentence("Windows Credential Manager could not store the EVE connection", GetLastError()));
    }
    return VaultResult::success();
  }

  VaultResult load(const std::string& characterId) override {
    std::string error;
    std::optional<CredentialNames> names = address(characterId, error);
    if (!names) return failure(error);
    CREDENTIALW* credential = nullptr;
    // Not found, access denied, an unreadable secret: all the same to the page.
    if (!CredReadW(names->target.c_str(), CRED_TYPE_GENERIC, 0, &credential) || credential == nullptr) {
      return failure(std::string(kNoProtectedConnection));
    }
    std::string token;
    if (credential->CredentialBlob != nullptr) {
      token.assign(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
      // The system's copy is freed next: nothing of the token may linger there.
      secureWipe(credential->CredentialBlob, credential->CredentialBlobSize);
    }
    CredFree(credential);
    return VaultResult::success(std::move(token));
  }

  VaultResult remove(const std::string& characterId) override {
    std::string error;
    std::optional<CredentialNames> names = address(characterId, error);
    if (!names) return failure(error);
    if (CredDeleteW(names->target.c_str(), CRED_TYPE_GENERIC, 0)) return VaultResult::success();
    const DWORD code = GetLastError();
    if (code == ERROR_NOT_FOUND) return VaultResult::success();  // nothing stored: removed all the same
    return failure(sentence("Windows Credential Manager could not remove the EVE connection", code));
  }
};

}  // namespace

std::unique_ptr<Vault> makePlatformVault() { return std::make_unique<CredentialManagerVault>(); }

}  // namespace orvella

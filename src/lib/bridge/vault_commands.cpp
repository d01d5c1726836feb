#include "bridge/vault_commands.h"

#include "common/secure_wipe.h"

namespace orvella {
namespace {

constexpr const char* kKeyringFailed = "ORVELLA could not use the system keyring.";

std::string storeError(const VaultResult& result) { return result.error.empty() ? kKeyringFailed : result.error; }

}  // namespace

CommandOutcome saveRefreshToken(Vault& vault, RefreshTokenRecord& record) {
  const VaultResult result = vault.save(record.characterId, record.refreshToken);
  secureWipe(record.refreshToken);
  if (!result.ok) return CommandOutcome::failure(storeError(result));
  return CommandOutcome::success();
}

CommandOutcome loadRefreshToken(Vault& vault, const std::string& characterId) {
  VaultResult result = vault.load(characterId);
  // The vault answers every failed read with the fixed sentence itself and
  // uses its own text only when the entry cannot even be addressed.
  CommandOutcome outcome = result.ok ? CommandOutcome::success(Json(result.value))
                                     : CommandOutcome::failure(result.error.empty() ? kNoProtectedConnection
                                                                                    : result.error);
  secureWipe(result.value);
  return outcome;
}

CommandOutcome removeRefreshToken(Vault& vault, const std::string& characterId) {
  const VaultResult result = vault.remove(characterId);
  if (!result.ok) return CommandOutcome::failure(storeError(result));
  return CommandOutcome::success();
}

}  // namespace orvella

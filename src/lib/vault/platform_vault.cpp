#include "vault/platform_vault.h"

namespace orvella {
namespace {

class UnavailableVault final : public Vault {
  static VaultResult refuse() { return {false, {}, "ORVELLA cannot reach the system keyring yet."}; }

 public:
  VaultResult save(const std::string&, std::string& token) override {
    token.assign(token.size(), '\0');
    return refuse();
  }
  VaultResult load(const std::string&) override { return refuse(); }
  VaultResult remove(const std::string&) override { return refuse(); }
};

}  // namespace

std::unique_ptr<Vault> makePlatformVault() { return std::make_unique<UnavailableVault>(); }

}  // namespace orvella

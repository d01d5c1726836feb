// The vault where no Secret Service can be reached: no session bus at all, or
// a bus on which nothing provides a keyring. ctest sets up both.
#include <gtest/gtest.h>

#include <cstdlib>

#include "vault/platform_vault.h"

namespace orvella {
namespace {

TEST(VaultWithoutSecretService, EveryCommandFailsWithTheStoresSentence) {
  const char* expected = std::getenv("ORVELLA_EXPECT_NO_SECRET_SERVICE");
  if (!expected || std::string(expected) != "1") GTEST_SKIP() << "run by ctest without a Secret Service";

  auto vault = makePlatformVault();
  std::string token = "refresh-token";
  const VaultResult outcomes[] = {vault->save("90000001", token), vault->load("90000001"), vault->remove("90000001")};
  EXPECT_TRUE(token.empty()) << "the host's copy is wiped even when the store fails";
  for (const VaultResult& outcome : outcomes) {
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.starts_with("ORVELLA could not reach the system keyring: ")) << outcome.error;
    EXPECT_EQ(outcome.error.back(), '.');
    EXPECT_EQ(outcome.error.find(".."), std::string::npos) << outcome.error;
  }
}

}  // namespace
}  // namespace orvella

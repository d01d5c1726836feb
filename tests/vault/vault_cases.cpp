// One table of cases run against this platform's vault: the system keyring on
// Linux, Windows Credential Manager on Windows (under Wine in the tests). Each
// case is a list of calls and what each must answer.
#include "vault_cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vault/platform_vault.h"

namespace orvella {
namespace {

using test::isSentence;
using test::kNotFound;
using test::vaultUnderTest;

enum class Expect {
  kOk,        // succeeds
  kValue,     // succeeds with the step's token
  kNotFound,  // fails with the fixed sentence and no value
  kRefused,   // fails with a sentence of its own
};

struct Step {
  enum Op { kSave, kLoad, kRemove } op;
  std::string id;
  Expect expect;
  std::string token;  // what a save stores, or what a load must answer
};

Step save(std::string id, std::string token, Expect expect = Expect::kOk) {
  return {Step::kSave, std::move(id), expect, std::move(token)};
}
Step load(std::string id, std::string value) { return {Step::kLoad, std::move(id), Expect::kValue, std::move(value)}; }
Step loadFails(std::string id, Expect expect = Expect::kNotFound) { return {Step::kLoad, std::move(id), expect, {}}; }
Step remove(std::string id, Expect expect = Expect::kOk) { return {Step::kRemove, std::move(id), expect, {}}; }

struct VaultCase {
  std::string name;
  std::vector<Step> steps;
  std::vector<std::string> goneAfterwards;  // IDs the store must hold no entry for at the end
  bool needsLongestId;
};

std::vector<VaultCase> vaultCases() {
  const test::VaultUnderTest& limits = vaultUnderTest();
  const std::string largest(limits.largestToken, 'k');
  const std::string longestId(limits.longestId, '9');

  std::vector<Step> roundTrips;
  for (const std::string& token : {std::string("nul\0inside", 10), std::string("\xC3\xA9\xE2\x82\xAC utf-8"),
                                   std::string(limits.largestToken, 'x'), std::string()}) {
    roundTrips.push_back(save("90000002", token));
    roundTrips.push_back(load("90000002", token));
  }

  std::vector<Step> distinctIds;
  const std::vector<std::string> ids = {"1", " 1", "1 ", "12", "01", "", "\xC3\xA9"};
  for (const std::string& id : ids) distinctIds.push_back(save(id, "token for [" + id + "]"));
  for (const std::string& id : ids) distinctIds.push_back(load(id, "token for [" + id + "]"));
  distinctIds.insert(distinctIds.end(), {remove("1"), loadFails("1"), load(" 1", "token for [ 1]"),
                                         load("12", "token for [12]")});

  // A cut-off name would address another character's entry.
  std::vector<Step> unnameable = {save("5", "five")};
  for (const std::string& id : {std::string("5\0evil", 6), std::string("\xFF\xFE"), longestId + '9'}) {
    unnameable.push_back(save(id, "other", Expect::kRefused));
    unnameable.push_back(loadFails(id, Expect::kRefused));
    unnameable.push_back(remove(id, Expect::kRefused));
  }
  unnameable.push_back(load("5", "five"));

  return {
      {"SaveLoadReplaceAndRemove",
       {save("90000001", "first-refresh-token"), load("90000001", "first-refresh-token"),
        save("90000001", "second-refresh-token"), load("90000001", "second-refresh-token"), remove("90000001"),
        loadFails("90000001"), remove("90000001") /* nothing left: still a success */},
       {"90000001"},
       false},
      {"NeverSavedLoadsTheFixedSentence", {loadFails("70000000"), remove("never-saved")}, {}, false},
      {"TokenBytesRoundTripExactly", roundTrips, {}, false},
      {"IdsAreUsedUnchangedAndStayDistinct", distinctIds, {}, false},
      {"NamesTheStoreCannotHoldAreRefusedWithASentence", unnameable, {}, false},
      // Refused before the store is asked: on Linux a huge message would make
      // the bus drop the whole process's connection.
      {"OversizedTokensAreRefusedAndTheEarlierOneKept",
       {save("90000007", "earlier"), save("90000007", std::string(100 << 20, 't'), Expect::kRefused),
        load("90000007", "earlier"), save("90000007", largest + 'k', Expect::kRefused), load("90000007", "earlier"),
        save("90000007", largest), load("90000007", largest)},
       {},
       false},
      {"HoldsTheLongestId", {save(longestId, "longest"), load(longestId, "longest"), remove(longestId)}, {}, true},
  };
}

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const VaultCase& c : vaultCases()) names.push_back(c.name);
  return names;
}

void check(Vault& vault, const Step& step) {
  VaultResult result;
  switch (step.op) {
    case Step::kSave: {
      std::string token = step.token;
      result = vault.save(step.id, token);
      EXPECT_TRUE(token.empty()) << "the host's copy must be wiped";
      break;
    }
    case Step::kLoad:
      result = vault.load(step.id);
      break;
    case Step::kRemove:
      result = vault.remove(step.id);
      break;
  }
  switch (step.expect) {
    case Expect::kOk:
      EXPECT_TRUE(result.ok) << result.error;
      break;
    case Expect::kValue:
      EXPECT_TRUE(result.ok) << result.error;
      EXPECT_EQ(result.value, step.token);
      break;
    case Expect::kNotFound:
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.error, kNotFound);
      EXPECT_TRUE(result.value.empty());
      break;
    case Expect::kRefused:
      EXPECT_FALSE(result.ok);
      EXPECT_TRUE(isSentence(result.error)) << result.error;
      EXPECT_NE(result.error, kNotFound);
      break;
  }
}

std::string describe(const Step& step) {
  static const char* const kOps[] = {"save", "load", "remove"};
  return std::string(kOps[step.op]) + " of an ID of " + std::to_string(step.id.size()) + " bytes [" +
         (step.id.size() > 20 ? step.id.substr(0, 20) + "..." : step.id) + "]";
}

class PlatformVault : public testing::Test {
 protected:
  void SetUp() override {
    const std::string why = vaultUnderTest().skipReason();
    if (!why.empty()) GTEST_SKIP() << why;
  }

  std::unique_ptr<Vault> vault = makePlatformVault();
};

class VaultCaseTable : public PlatformVault, public testing::WithParamInterface<std::string> {};

TEST_P(VaultCaseTable, Passes) {
  for (const VaultCase& c : vaultCases()) {
    if (c.name != GetParam()) continue;
    if (c.needsLongestId) {
      const std::string why = vaultUnderTest().longestIdSkipReason();
      if (!why.empty()) GTEST_SKIP() << why;
    }
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + describe(c.steps[i]));
      check(*vault, c.steps[i]);
      if (HasFailure()) return;
    }
    for (const std::string& id : c.goneAfterwards) EXPECT_FALSE(vaultUnderTest().holdsEntry(id)) << id;
    return;
  }
  FAIL() << "no case named " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Table, VaultCaseTable, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(PlatformVault, RemovesRacingEachOtherBothSucceed) {
  for (int round = 0; round < 20; ++round) {
    std::string token = "token";
    ASSERT_TRUE(vault->save("90000009", token).ok);
    VaultResult first, second;
    std::thread other([&second] { second = makePlatformVault()->remove("90000009"); });
    first = vault->remove("90000009");
    other.join();
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(second.ok) << second.error;
  }
  EXPECT_FALSE(vaultUnderTest().holdsEntry("90000009"));
}

}  // namespace
}  // namespace orvella

// One copy per logon on Windows, run under Wine: a later start hands its
// arguments to the running copy, in this process and from another process.
#include "instance/single_instance.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../bridge/bridge_process.h"
#include "common/json.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;

// Names of their own, so the tests never meet a real ORVELLA or each other.
std::string testName(const char* what) {
  return std::string("com.orvella.companion.test.") + what + "." + std::to_string(GetCurrentProcessId());
}

class Launches {
 public:
  SingleInstance::OnLaunch recorder() {
    return [this](LaunchRequest request) {
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(std::move(request));
      }
      changed_.notify_all();
    };
  }
  std::vector<LaunchRequest> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 10s, [&] { return seen_.size() >= count; });
    return seen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<LaunchRequest> seen_;
};

TEST(SingleInstance, ALaterStartHandsItsArgumentsToTheRunningCopy) {
  const std::string name = testName("in-process");
  Launches launches;
  {
    auto running = claimSingleInstance(name, {{"first"}, "C:\\"}, launches.recorder());
    ASSERT_EQ(running->role(), SingleInstance::Role::running);

    const LaunchRequest later{{"eveauth-orvella://callback?code=1", "--other", "\xC3\xA9t\xC3\xA9 \"quoted\""},
                              "C:\\users\\pilot"};
    auto second = claimSingleInstance(name, later, [](LaunchRequest) { ADD_FAILURE() << "not the running copy"; });
    EXPECT_EQ(second->role(), SingleInstance::Role::handedOver);
    auto third = claimSingleInstance(name, {{}, "C:\\"}, nullptr);
    EXPECT_EQ(third->role(), SingleInstance::Role::handedOver);

    const std::vector<LaunchRequest> seen = launches.waitFor(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].arguments, later.arguments);
    EXPECT_EQ(seen[0].workingDirectory, later.workingDirectory);
    EXPECT_TRUE(seen[1].arguments.empty());
  }
  // Once the running copy has gone, the next start runs.
  auto next = claimSingleInstance(name, {{}, "C:\\"}, launches.recorder());
  EXPECT_EQ(next->role(), SingleInstance::Role::running);
}

TEST(SingleInstance, ASecondProgramHandsOverAndEndsWithZero) {
  const std::string name = testName("processes");
  test::BridgeProcess running({ORVELLA_INSTANCE_PROBE, name}, {});
  ASSERT_EQ(running.readLine(30s), "running");

  test::BridgeProcess later({ORVELLA_INSTANCE_PROBE, name, "eveauth-orvella://callback?state=2"}, {});
  EXPECT_EQ(later.readLine(30s), "handed over");
  EXPECT_EQ(later.wait(), 0);

  const std::optional<std::string> line = running.readLine(30s);
  ASSERT_TRUE(line.has_value());
  const Json launch = Json::parse(*line, nullptr, false);
  EXPECT_EQ(launch["arguments"], Json::array({"eveauth-orvella://callback?state=2"}));
  EXPECT_TRUE(launch["workingDirectory"].is_string());
  EXPECT_EQ(running.wait(), 0);
}

}  // namespace
}  // namespace orvella

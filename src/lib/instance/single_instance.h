#pragma once
// One copy of ORVELLA per user logon. The first start becomes the running copy
// and hears of every later start; a later start hands its command-line
// arguments and working directory to the running copy and ends with exit code 0.
// Windows: a named mutex in the session's namespace and a named pipe that only
// this user can write to (single_instance_windows.cpp). Linux does the same
// through GtkApplication on the session bus (lib/app).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvella {

inline constexpr const char* kInstanceName = "com.orvella.companion";

struct LaunchRequest {
  std::vector<std::string> arguments;  // without the program name
  std::string workingDirectory;
};

class SingleInstance {
 public:
  // Called on a thread of the guard's own for each later start; the caller
  // moves the work to its main thread (deep links: "deep-link://new-url").
  using OnLaunch = std::function<void(LaunchRequest)>;

  enum class Role {
    running,     // this is the running copy: open the window
    handedOver,  // another copy runs and has the request: exit with 0
    failed,      // neither could be done: start anyway as a copy of its own
  };

  virtual ~SingleInstance() = default;
  virtual Role role() const = 0;
};

// Claims the name for this logon, or hands `request` to the copy that holds it.
// The returned guard keeps the claim (and its listening thread) alive.
std::unique_ptr<SingleInstance> claimSingleInstance(const std::string& name, const LaunchRequest& request,
                                                    SingleInstance::OnLaunch onLaunch);

}  // namespace orvella

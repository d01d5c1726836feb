#pragma once
// Runs the real orvella-bridge with pipes on stdin and stdout
// (bridge_process_posix.cpp, bridge_process_windows.cpp).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvella::test {

class BridgeProcess {
 public:
  // `environment` entries ("NAME=value") are added to this process's own.
  BridgeProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
  ~BridgeProcess();
  BridgeProcess(const BridgeProcess&) = delete;
  BridgeProcess& operator=(const BridgeProcess&) = delete;

  void write(const std::string& text);
  void closeInput();
  // One output line without its newline; nothing on end of output or timeout.
  std::optional<std::string> readLine(std::chrono::seconds timeout = std::chrono::seconds(30));
  // Closes the input if still open and waits; the exit code, or -1.
  int wait();

  // The most memory the process has held so far (VmHWM in /proc, the peak
  // working set on Windows), in bytes; -1 when it cannot be read.
  long long peakMemoryBytes() const;

  // The process's "Max open files" line of /proc/<pid>/limits ("soft hard"); Linux only.
  std::string openFileLimits() const;

 private:
  // A process ID and file descriptors on POSIX, handles on Windows.
  std::intptr_t process_ = -1;
  std::intptr_t input_ = -1;
  std::intptr_t output_ = -1;
  std::string buffered_;
  std::size_t scanned_ = 0;  // buffered_ holds no newline before this
};

}  // namespace orvella::test

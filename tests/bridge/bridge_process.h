#pragma once
// Runs the real orvella-bridge with pipes on stdin and stdout.
#include <sys/types.h>

#include <chrono>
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

  // The most memory the process has held so far (VmHWM in /proc), in bytes;
  // -1 when it cannot be read.
  long long peakMemoryBytes() const;

  // The process's "Max open files" line of /proc/<pid>/limits ("soft hard").
  std::string openFileLimits() const;

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffered_;
  std::size_t scanned_ = 0;  // buffered_ holds no newline before this
};

}  // namespace orvella::test

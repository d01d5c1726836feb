#include "bridge_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace orvella::test {

BridgeProcess::BridgeProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);

  std::vector<std::string> argStore = arguments;
  std::vector<char*> argv;
  for (auto& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = environment;
  for (char** entry = environ; *entry != nullptr; ++entry) envStore.emplace_back(*entry);
  std::vector<char*> envp;
  for (auto& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(toChild[0]);
  close(fromChild[1]);
  process_ = pid;
  input_ = toChild[1];
  output_ = fromChild[0];
  if (spawned != 0) throw std::runtime_error(std::string("spawn failed: ") + std::strerror(spawned));
}

BridgeProcess::~BridgeProcess() {
  if (process_ > 0) wait();
  if (output_ >= 0) close(static_cast<int>(output_));
}

void BridgeProcess::write(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(static_cast<int>(input_), text.data() + done, text.size() - done);
    if (written <= 0) throw std::runtime_error("write to bridge failed");
    done += static_cast<std::size_t>(written);
  }
}

void BridgeProcess::closeInput() {
  if (input_ >= 0) close(static_cast<int>(input_));
  input_ = -1;
}

std::optional<std::string> BridgeProcess::readLine(std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (const auto newline = buffered_.find('\n', scanned_); newline != std::string::npos) {
      std::string line = buffered_.substr(0, newline);
      buffered_.erase(0, newline + 1);
      scanned_ = 0;
      return line;
    }
    scanned_ = buffered_.size();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd entry{static_cast<int>(output_), POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[64 * 1024];
    const ssize_t got = read(static_cast<int>(output_), chunk, sizeof chunk);
    if (got <= 0) return std::nullopt;
    buffered_.append(chunk, static_cast<std::size_t>(got));
  }
}

int BridgeProcess::wait() {
  closeInput();
  int status = 0;
  if (waitpid(static_cast<pid_t>(process_), &status, 0) != static_cast<pid_t>(process_)) return -1;
  process_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long long BridgeProcess::peakMemoryBytes() const {
  std::ifstream status("/proc/" + std::to_string(process_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6)) * 1024;  // "VmHWM:  123 kB"
  }
  return -1;
}

std::string BridgeProcess::openFileLimits() const {
  std::ifstream limits("/proc/" + std::to_string(process_) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (!line.starts_with("Max open files")) continue;
    std::istringstream fields(line.substr(14));
    std::string soft, hard;
    fields >> soft >> hard;
    return soft + " " + hard;
  }
  return {};
}

}  // namespace orvella::test

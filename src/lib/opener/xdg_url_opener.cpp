#include "opener/xdg_url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "opener/open_url_command.h"
#include "opener/platform_opener.h"

extern char** environ;

namespace orvella {
namespace {

class SpawnFileActions {
 public:
  SpawnFileActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
  ~SpawnFileActions() {
    if (ready_) posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnFileActions(const SpawnFileActions&) = delete;
  SpawnFileActions& operator=(const SpawnFileActions&) = delete;

  bool ready() const { return ready_; }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
  bool ready_ = false;
};

}  // namespace

std::optional<std::string> spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return kOpenerUnavailable;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  SpawnFileActions actions;
  if (!actions.ready()) return kOpenerUnavailable;
  // The child must not read our input or write into our output (the runner's
  // output is a line protocol).
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Nor inherit sockets or files of ours that lack close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);

  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], actions.get(), nullptr, args.data(), environ) != 0) {
    return kOpenerUnavailable;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
}

XdgUrlOpener::XdgUrlOpener() : spawn_(&spawnDetached) {}

XdgUrlOpener::XdgUrlOpener(Spawn spawn) : spawn_(std::move(spawn)) {}

std::optional<std::string> XdgUrlOpener::open(const std::string& url, const std::optional<std::string>& with) {
  if (with) return std::string(kOpenWithRefused);
  // "--" is not understood by xdg-open; the URL cannot start with "-" anyway
  // because only http, https, mailto and tel links get this far.
  return spawn_({"xdg-open", url});
}

std::unique_ptr<UrlOpener> makePlatformUrlOpener() { return std::make_unique<XdgUrlOpener>(); }

}  // namespace orvella

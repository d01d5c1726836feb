// orvella-bridge: runs host commands given as JSON lines on stdin and answers
// each with one JSON line on stdout, in input order. For tests and diagnostics.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <unistd.h>

#include "bridge/bounded_json.h"
#include "bridge/command_dispatcher.h"
#include "common/open_file_limit.h"
#include "common/secure_wipe.h"
#include "line_reader.h"
#include "listener/sso_listener.h"
#include "opener/platform_opener.h"
#include "ordered_replies.h"
#include "process_setup.h"
#include "queue_main_thread.h"
#include "vault/platform_vault.h"

namespace orvella {
namespace {

constexpr const char* kHelp = R"(Usage: orvella-bridge

Runs ORVELLA host commands read from standard input, one JSON object per line:
  {"cmd": "<command name>", "args": {...}}
and prints one line per input line, in input order:
  {"ok": <result>}   or   {"error": "<text>"}
Lines are started as soon as they are read, so network commands run side by
side. The program ends when standard input ends and every reply is printed.

Environment:
  ORVELLA_ESI_BASE_URL    ESI base address instead of the built-in one
  ORVELLA_ZKILL_BASE_URL  zKillboard base address instead of the built-in one
  (for example http://127.0.0.1:8080 to test against a local server)
)";

constexpr const char* kNotACommandLine =
    "ORVELLA could not read this line. Each line must be one JSON object with a string \"cmd\" and an "
    "object \"args\".";

class IgnoredEvents final : public EventSink {
 public:
  void emit(const std::string&, const Json&) override {}
};

GatewayEndpoints endpointsFromEnvironment() {
  GatewayEndpoints endpoints;
  if (const char* esi = std::getenv("ORVELLA_ESI_BASE_URL"); esi != nullptr && *esi != '\0') {
    endpoints.esiBaseUrl = esi;
  }
  if (const char* zkill = std::getenv("ORVELLA_ZKILL_BASE_URL"); zkill != nullptr && *zkill != '\0') {
    endpoints.zkillBaseUrl = zkill;
  }
  return endpoints;
}

void handleLine(std::string& line, CommandDispatcher& dispatcher, OrderedReplies& replies) {
  const std::uint64_t slot = replies.reserve();
  auto answer = [&replies, slot](CommandOutcome outcome) { replies.complete(slot, std::move(outcome)); };
  if (!line.empty() && line.back() == '\r') line.pop_back();

  BoundedJson request = parseBoundedJson(line);
  secureWipe(line);  // may hold a token
  // The parsed call holds it too until the command has taken what it needs.
  struct WipeOnExit {
    Json& call;
    ~WipeOnExit() { wipeStrings(call); }
  } wipeCall{request.value};

  if (!request.value.is_object()) return answer(CommandOutcome::failure(kNotACommandLine));
  auto cmd = request.value.find("cmd");
  if (cmd == request.value.end() || !cmd->is_string()) return answer(CommandOutcome::failure(kNotACommandLine));
  const std::string& name = cmd->get_ref<const std::string&>();
  if (request.tooDeep) return answer(CommandOutcome::failure(tooDeeplyNestedText(name)));
  static const Json kNoArguments = nullptr;
  auto args = request.value.find("args");
  dispatcher.dispatch(name, args == request.value.end() ? kNoArguments : *args, answer);
}

int run() {
  prepareRunnerProcess();
  raiseOpenFileLimit();

  QueueMainThread mainThread;
  IgnoredEvents events;
  std::unique_ptr<UrlOpener> opener = makePlatformUrlOpener();
  std::unique_ptr<Vault> vault = makePlatformVault();
  SsoCallbackState ssoState;
  OrderedReplies replies(STDOUT_FILENO);
  bool inputEnded = false;

  {
    CommandDispatcher dispatcher(HostContext{mainThread, events, *opener, *vault, ssoState, endpointsFromEnvironment()});

    std::thread reader([&mainThread, &dispatcher, &replies, &inputEnded] {
      LineReader input(STDIN_FILENO);
      while (std::optional<std::string> line = input.next()) {
        mainThread.post([&dispatcher, &replies, line = std::move(*line)]() mutable {
          handleLine(line, dispatcher, replies);
        });
      }
      mainThread.post([&inputEnded] { inputEnded = true; });
    });

    while (!(inputEnded && replies.allWritten())) mainThread.runNext();
    reader.join();
  }
  return 0;
}

}  // namespace
}  // namespace orvella

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(orvella::kHelp, stdout);
      return 0;
    }
    std::fprintf(stderr, "orvella-bridge: unknown option %s (see --help)\n", argv[i]);
    return 2;
  }
  return orvella::run();
}

#include "bridge/command_dispatcher.h"

#include <stop_token>
#include <string_view>
#include <unordered_map>

#include "bridge/command_arguments.h"
#include "bridge/vault_commands.h"
#include "bridge/worker_pool.h"
#include "gateway/esi_gateway.h"
#include "gateway/zkill_gateway.h"
#include "listener/sso_listener.h"
#include "opener/open_url_command.h"

namespace orvella {
namespace {

constexpr const char* kCommandFailed = "ORVELLA could not complete the request.";

using LocalCommand = CommandOutcome (*)(HostContext&, const CommandArguments&);
using GatewayTask = std::function<CommandOutcome(std::stop_token)>;
using GatewayCommand = GatewayTask (*)(const HostContext&, const CommandArguments&);

const std::unordered_map<std::string_view, LocalCommand>& localCommands() {
  static const std::unordered_map<std::string_view, LocalCommand> table = {
      {"save_eve_refresh_token",
       [](HostContext& host, const CommandArguments& args) {
         RefreshTokenRecord record = args.requiredRefreshTokenRecord("record");
         return saveRefreshToken(host.vault, record);
       }},
      {"load_eve_refresh_token",
       [](HostContext& host, const CommandArguments& args) {
         return loadRefreshToken(host.vault, args.requiredString("characterId"));
       }},
      {"remove_eve_refresh_token",
       [](HostContext& host, const CommandArguments& args) {
         return removeRefreshToken(host.vault, args.requiredString("characterId"));
       }},
      {"start_sso_callback_listener",
       [](HostContext& host, const CommandArguments&) { return startSsoCallbackListener(host.ssoState, host.events); }},
      {"stop_sso_callback_listener",
       [](HostContext& host, const CommandArguments&) { return stopSsoCallbackListener(host.ssoState); }},
      {"take_sso_callback", [](HostContext& host, const CommandArguments&) { return takeSsoCallback(host.ssoState); }},
      {"plugin:opener|open_url",
       [](HostContext& host, const CommandArguments& args) {
         std::string url = args.requiredString("url");
         std::optional<std::string> with = args.optionalString("with");
         return openUrlCommand(host.opener, url, with);
       }},
  };
  return table;
}

const std::unordered_map<std::string_view, GatewayCommand>& gatewayCommands() {
  static const std::unordered_map<std::string_view, GatewayCommand> table = {
      {"fetch_eve_esi",
       [](const HostContext& host, const CommandArguments& args) -> GatewayTask {
         EsiFetch fetch;
         fetch.path = args.requiredString("path");
         fetch.accessToken = args.optionalString("accessToken");
         fetch.etag = args.optionalString("etag");
         return [base = host.endpoints.esiBaseUrl, fetch = std::move(fetch)](std::stop_token stop) mutable {
           return fetchEveEsi(base, fetch, TransferLimits{}, stop);
         };
       }},
      {"fetch_zkill_system_activity",
       [](const HostContext& host, const CommandArguments& args) -> GatewayTask {
         const std::uint64_t solarSystemId = args.requiredUnsigned64("solarSystemId");
         return [base = host.endpoints.zkillBaseUrl, solarSystemId](std::stop_token stop) {
           return fetchZkillSystemActivity(base, solarSystemId, TransferLimits{}, stop);
         };
       }},
  };
  return table;
}

std::string unknownCommandText(const std::string& name) {
  constexpr std::size_t kShown = 80;
  std::string shown = name.size() > kShown ? name.substr(0, kShown) + "…" : name;
  return "ORVELLA does not offer a command named `" + shown + "`.";
}

}  // namespace

// The pool and the signal that abandons its running transfers.
class CommandDispatcher::Workers {
 public:
  explicit Workers(std::size_t threads) : pool(threads) {}
  ~Workers() {
    stop.request_stop();
    pool.stop();
  }

  std::stop_source stop;
  WorkerPool pool;
};

CommandDispatcher::CommandDispatcher(HostContext context, std::size_t workerThreads)
    : context_(std::move(context)), workers_(std::make_unique<Workers>(workerThreads)) {}

CommandDispatcher::~CommandDispatcher() = default;

void CommandDispatcher::dispatch(const std::string& name, const Json& args, Reply reply) {
  CommandOutcome outcome;
  try {
    if (auto gateway = gatewayCommands().find(name); gateway != gatewayCommands().end()) {
      GatewayTask task = gateway->second(context_, CommandArguments(name, args));
      std::stop_token stop = workers_->stop.get_token();
      MainThread& mainThread = context_.mainThread;
      workers_->pool.submit([task = std::move(task), reply, stop, &mainThread]() mutable {
        CommandOutcome result;
        try {
          result = task(stop);
        } catch (...) {
          result = CommandOutcome::failure(kCommandFailed);
        }
        // A dispatcher that is going away no longer answers.
        if (stop.stop_requested()) return;
        mainThread.post([reply = std::move(reply), result = std::move(result)] { reply(result); });
      });
      return;
    }
    if (auto local = localCommands().find(name); local != localCommands().end()) {
      outcome = local->second(context_, CommandArguments(name, args));
    } else {
      outcome = CommandOutcome::failure(unknownCommandText(name));
    }
  } catch (const InvalidArguments& error) {
    outcome = CommandOutcome::failure(error.what());
  } catch (...) {
    outcome = CommandOutcome::failure(kCommandFailed);
  }
  reply(std::move(outcome));
}

}  // namespace orvella

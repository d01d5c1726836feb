#include "bridge/command_dispatcher.h"

#include <optional>
#include <stop_token>
#include <string_view>
#include <unordered_map>

#include "bridge/command_arguments.h"
#include "bridge/vault_commands.h"
#include "bridge/worker_pool.h"
#include "gateway/esi_gateway.h"
#include "gateway/transfer_loop.h"
#include "gateway/zkill_gateway.h"
#include "files/saved_files.h"
#include "listener/sso_listener.h"
#include "opener/open_url_command.h"

namespace orvella {
namespace {

constexpr const char* kCommandFailed = "ORVELLA could not complete the request.";
constexpr const char* kNoSaveDialog = "ORVELLA cannot show a save dialog here.";
constexpr const char* kSavePathRefused = "ORVELLA saves files only where you choose in the save dialog.";
// The largest chunk of a file the page sends in one call.
constexpr std::size_t kMaxSaveChunkBytes = 4U << 20;

// A GatewayResponse becomes the seven-key record the page reads; the body is
// moved, never copied.
CommandOutcome gatewayAnswer(GatewayOutcome&& outcome) {
  return toCommandOutcome(std::move(outcome), [](GatewayResponse&& response) { return toJson(std::move(response)); });
}

using LocalCommand = CommandOutcome (*)(HostContext&, const CommandArguments&);
// A gateway command split where the network wait happens: the request to send
// (or, without one, the refusal that answers at once) and how the finished
// transfer becomes the answer.
struct GatewayCall {
  std::optional<HttpGetRequest> request;
  CommandOutcome refusal;
  CommandOutcome (*answer)(HttpGetResult&&, const TransferLimits&) = nullptr;
};
using GatewayCommand = GatewayCall (*)(const HostContext&, const CommandArguments&);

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
       [](HostContext& host, const CommandArguments&) {
         return toCommandOutcome(startSsoCallbackListener(host.ssoState, host.events));
       }},
      {"stop_sso_callback_listener",
       [](HostContext& host, const CommandArguments&) {
         return toCommandOutcome(stopSsoCallbackListener(host.ssoState));
       }},
      {"take_sso_callback",
       [](HostContext& host, const CommandArguments&) { return toCommandOutcome(takeSsoCallback(host.ssoState)); }},
      {"plugin:opener|open_url",
       [](HostContext& host, const CommandArguments& args) {
         std::string url = args.requiredString("url");
         std::optional<std::string> with = args.optionalString("with");
         return toCommandOutcome(openUrlCommand(host.opener, url, with));
       }},
  };
  return table;
}

const std::unordered_map<std::string_view, GatewayCommand>& gatewayCommands() {
  static const std::unordered_map<std::string_view, GatewayCommand> table = {
      {"fetch_eve_esi",
       [](const HostContext& host, const CommandArguments& args) {
         EsiFetch fetch;
         fetch.path = args.requiredString("path");
         fetch.accessToken = args.optionalString("accessToken");
         fetch.etag = args.optionalString("etag");
         return GatewayCall{esiRequest(host.endpoints.esiBaseUrl, fetch), CommandOutcome::failure(kEsiPathRejected),
                            [](HttpGetResult&& result, const TransferLimits&) {
                              return gatewayAnswer(esiOutcome(std::move(result)));
                            }};
       }},
      {"post_eve_esi",
       [](const HostContext& host, const CommandArguments& args) {
         EsiNamesPost post;
         post.path = args.requiredString("path");
         post.itemIds = args.requiredUnsignedList("itemIds", kMaxNamedItems);
         post.accessToken = args.optionalString("accessToken");
         const char* refusal = kEsiPathRejected;
         std::optional<HttpGetRequest> request = esiNamesRequest(host.endpoints.esiBaseUrl, post, &refusal);
         return GatewayCall{std::move(request), CommandOutcome::failure(refusal),
                            [](HttpGetResult&& result, const TransferLimits&) {
                              return gatewayAnswer(esiOutcome(std::move(result)));
                            }};
       }},
      {"fetch_zkill_system_activity",
       [](const HostContext& host, const CommandArguments& args) {
         const std::uint64_t solarSystemId = args.requiredUnsigned64("solarSystemId");
         return GatewayCall{zkillRequest(host.endpoints.zkillBaseUrl, solarSystemId),
                            CommandOutcome::failure(kZkillSystemRejected),
                            [](HttpGetResult&& result, const TransferLimits& limits) {
                              return gatewayAnswer(zkillOutcome(std::move(result), limits));
                            }};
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

// The network thread that runs every transfer, and the pool that turns
// finished transfers into answers (decoding a large body takes a moment).
class CommandDispatcher::Workers {
 public:
  explicit Workers(std::size_t threads) : pool(threads) {}
  ~Workers() {
    stop.request_stop();
    network.reset();  // abandons running transfers: nothing more reaches the pool
    pool.stop();
  }

  std::stop_source stop;
  WorkerPool pool;
  std::unique_ptr<TransferLoop> network = std::make_unique<TransferLoop>();
};

CommandDispatcher::CommandDispatcher(HostContext context, std::size_t workerThreads)
    : context_(std::move(context)),
      workers_(std::make_unique<Workers>(workerThreads)),
      savedFiles_(std::make_unique<SavedFiles>()) {}

// The dialog decides the place; the page only ever holds the ticket.
void CommandDispatcher::chooseSaveFile(const std::string& suggestedName, Reply reply) {
  if (context_.saveDialog == nullptr) {
    reply(CommandOutcome::failure(kNoSaveDialog));
    return;
  }
  std::weak_ptr<int> alive = alive_;
  context_.saveDialog->choose(offeredFileName(suggestedName),
                              [this, alive, reply = std::move(reply)](std::optional<std::string> path) mutable {
                                if (!alive.lock()) return;
                                if (!path) {
                                  reply(CommandOutcome::success(Json{{"chosen", false}}));
                                  return;
                                }
                                Outcome<SaveTicket> ticket = savedFiles_->begin(std::filesystem::path(*path));
                                reply(toCommandOutcome(std::move(ticket), [](SaveTicket&& started) {
                                  return Json{{"chosen", true}, {"saveId", started.saveId}, {"fileName", started.fileName}};
                                }));
                              });
}

CommandDispatcher::~CommandDispatcher() = default;

void CommandDispatcher::dispatch(const std::string& name, const Json& args, Reply reply) {
  CommandOutcome outcome;
  try {
    if (auto gateway = gatewayCommands().find(name); gateway != gatewayCommands().end()) {
      GatewayCall call = gateway->second(context_, CommandArguments(name, args));
      MainThread& mainThread = context_.mainThread;
      if (!call.request) {
        mainThread.post(
            [reply = std::move(reply), refusal = std::move(call.refusal)]() mutable { reply(std::move(refusal)); });
        return;
      }
      WorkerPool& pool = workers_->pool;
      const TransferLimits limits = context_.limits;
      std::stop_token stop = workers_->stop.get_token();
      workers_->network->start(
          std::move(*call.request), limits,
          // The reply is moved, never copied, from thread to thread: the page's
          // reply handle is released on the main thread once the answer is given.
          [&pool, &mainThread, stop, limits, answer = call.answer,
           reply = std::move(reply)](HttpGetResult result) mutable {
            pool.submit([&mainThread, stop, limits, answer, reply = std::move(reply),
                         result = std::move(result)]() mutable {
              CommandOutcome outcome;
              try {
                outcome = answer(std::move(result), limits);
              } catch (...) {
                outcome = CommandOutcome::failure(kCommandFailed);
              }
              // A dispatcher that is going away no longer answers.
              if (stop.stop_requested()) return;
              // Moved, not copied: the body may be tens of megabytes.
              mainThread.post(
                  [reply = std::move(reply), outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
            });
          });
      return;
    }
    if (name == "choose_save_file" || name == "write_save_file") {
      const CommandArguments arguments(name, args);
      // The page never names the place: a call that tries is refused outright.
      if (args.is_object() && (args.contains("path") || args.contains("directory") || args.contains("fileName"))) {
        outcome = CommandOutcome::failure(kSavePathRefused);
      } else if (name == "choose_save_file") {
        const std::optional<std::string> suggested = arguments.optionalString("suggestedName");
        chooseSaveFile(suggested.value_or(""), std::move(reply));
        return;
      } else {
        const std::string saveId = arguments.requiredString("saveId");
        const std::string chunk = arguments.requiredString("chunk");
        const bool last = arguments.optionalBool("last", false);
        outcome = chunk.size() > kMaxSaveChunkBytes
                      ? CommandOutcome::failure(kSaveTooLarge)
                      : toCommandOutcome(savedFiles_->write(saveId, chunk, last), [last](Done) {
                          return last ? Json{{"saved", true}} : Json(nullptr);
                        });
      }
    } else if (auto local = localCommands().find(name); local != localCommands().end()) {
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

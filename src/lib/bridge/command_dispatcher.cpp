#include "bridge/command_dispatcher.h"

#include <optional>
#include <stop_token>
#include <string_view>
#include <unordered_map>

#include "bridge/command_arguments.h"
#include "bridge/pilot_commands.h"
#include "bridge/worker_pool.h"
#include "gateway/esi_gateway.h"
#include "gateway/esi_path_allow_list.h"
#include "gateway/transfer_loop.h"
#include "gateway/zkill_gateway.h"
#include "files/saved_files.h"
#include "listener/sso_listener.h"
#include "opener/open_url_command.h"
#include "sso/sso_client.h"
#include "sso/sso_inputs.h"
#include "sso/sso_texts.h"
#include "sso/token_keeper.h"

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

CommandOutcome esiAnswer(HttpGetResult&& result, const TransferLimits&) {
  return gatewayAnswer(esiOutcome(std::move(result)));
}

using LocalCommand = CommandOutcome (*)(HostContext&, const CommandArguments&);

const std::unordered_map<std::string_view, LocalCommand>& localCommands() {
  static const std::unordered_map<std::string_view, LocalCommand> table = {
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

// EVE SSO and the pilots' tokens.
class CommandDispatcher::Pilots {
 public:
  Pilots(HostContext& host, TransferLoop& network)
      : sso(network, host.mainThread, host.endpoints.ssoBaseUrl, host.limits),
        keeper(host.vault, sso, host.mainThread) {}

  SsoClient sso;
  TokenKeeper keeper;
};

CommandDispatcher::CommandDispatcher(HostContext context, std::size_t workerThreads)
    : context_(std::move(context)),
      workers_(std::make_unique<Workers>(workerThreads)),
      pilots_(std::make_unique<Pilots>(context_, *workers_->network)),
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

void CommandDispatcher::startTransfer(HttpGetRequest request, Answer answer, Reply reply,
                                      std::function<void(std::uint16_t)> onStatus) {
  MainThread& mainThread = context_.mainThread;
  WorkerPool& pool = workers_->pool;
  const TransferLimits limits = context_.limits;
  std::stop_token stop = workers_->stop.get_token();
  workers_->network->start(
      std::move(request), limits,
      // The reply is moved, never copied, from thread to thread: the page's
      // reply handle is released on the main thread once the answer is given.
      [&pool, &mainThread, stop, limits, answer, onStatus = std::move(onStatus),
       reply = std::move(reply)](HttpGetResult result) mutable {
        const std::optional<std::uint16_t> status =
            result.outcome == TransferOutcome::received ? std::optional(result.status) : std::nullopt;
        pool.submit([&mainThread, stop, limits, answer, status, onStatus = std::move(onStatus),
                     reply = std::move(reply), result = std::move(result)]() mutable {
          CommandOutcome outcome;
          try {
            outcome = answer(std::move(result), limits);
          } catch (...) {
            outcome = CommandOutcome::failure(kCommandFailed);
          }
          // A dispatcher that is going away no longer answers.
          if (stop.stop_requested()) return;
          // Moved, not copied: the body may be tens of megabytes.
          mainThread.post([status, onStatus = std::move(onStatus), reply = std::move(reply),
                           outcome = std::move(outcome)]() mutable {
            if (status && onStatus) onStatus(*status);
            reply(std::move(outcome));
          });
        });
      });
}

// Public reads go out as they are; a read for a pilot carries the access token
// the keeper holds for that pilot.
void CommandDispatcher::fetchEveEsi(const CommandArguments& args, Reply& reply) {
  EsiFetch fetch;
  fetch.path = args.requiredString("path");
  fetch.etag = args.optionalString("etag");
  const std::optional<std::string> characterId = args.optionalString("characterId");
  std::optional<HttpGetRequest> request = esiRequest(context_.endpoints.esiBaseUrl, fetch);
  if (!request) return refuse(kEsiPathRejected, reply);
  if (characterId && !isValidCharacterId(*characterId)) return refuse(sso_text::kInvalidCharacterId, reply);
  if (!characterId) return startTransfer(std::move(*request), &esiAnswer, std::move(reply));
  startForPilot(*characterId, std::move(*request), reply);
}

// The names of a pilot's own items: the path must name the pilot whose token
// goes with it, so one pilot's token is never offered for another's items.
void CommandDispatcher::postEveEsi(const CommandArguments& args, Reply& reply) {
  EsiNamesPost post;
  post.path = args.requiredString("path");
  post.itemIds = args.requiredUnsignedList("itemIds", kMaxNamedItems);
  const std::string characterId = args.requiredString("characterId");
  if (!isValidCharacterId(characterId)) return refuse(sso_text::kInvalidCharacterId, reply);
  if (post.path != "/v1/characters/" + characterId + "/assets/names/") return refuse(kEsiPathRejected, reply);
  const char* refusal = kEsiPathRejected;
  std::optional<HttpGetRequest> request = esiNamesRequest(context_.endpoints.esiBaseUrl, post, &refusal);
  if (!request) return refuse(refusal, reply);
  startForPilot(characterId, std::move(*request), reply);
}

void CommandDispatcher::refuse(const char* text, Reply& reply) {
  context_.mainThread.post([reply = std::move(reply), text]() mutable { reply(CommandOutcome::failure(text)); });
}

// Adds the access token the keeper holds for the pilot and sends the request;
// a refusal of that token (401, 403) drops it.
void CommandDispatcher::startForPilot(const std::string& characterId, HttpGetRequest request, Reply& reply) {
  std::weak_ptr<int> alive = alive_;
  // Shared: the keeper's callback must be copyable, and a request holding a body is not.
  auto pending = std::make_shared<HttpGetRequest>(std::move(request));
  pilots_->keeper.bearer(characterId, [this, alive, pending, characterId,
                                       reply = std::move(reply)](Outcome<Bearer> bearer) mutable {
    if (!alive.lock()) return;
    if (!bearer.ok) return reply(CommandOutcome::failure(std::move(bearer.error)));
    // The request's headers are wiped once the transfer ends.
    pending->headers.push_back("Authorization: Bearer " + std::string(bearer.value.accessToken.view()));
    const std::uint64_t generation = bearer.value.generation;
    startTransfer(std::move(*pending), &esiAnswer, std::move(reply),
                  [this, alive, characterId, generation](std::uint16_t status) {
                    if (alive.lock() && (status == 401 || status == 403)) {
                      pilots_->keeper.tokenRefused(characterId, generation);
                    }
                  });
  });
}

void CommandDispatcher::dispatch(const std::string& name, const Json& args, Reply reply) {
  CommandOutcome outcome;
  try {
    // These read their arguments before they take the reply over: an argument
    // error is answered below.
    const CommandArguments arguments(name, args);
    if (name == "fetch_eve_esi") return fetchEveEsi(arguments, reply);
    if (name == "post_eve_esi") return postEveEsi(arguments, reply);
    if (name == "fetch_zkill_system_activity") {
      const std::uint64_t solarSystemId = arguments.requiredUnsigned64("solarSystemId");
      std::optional<HttpGetRequest> request = zkillRequest(context_.endpoints.zkillBaseUrl, solarSystemId);
      if (!request) {
        context_.mainThread.post([reply = std::move(reply)]() mutable {
          reply(CommandOutcome::failure(kZkillSystemRejected));
        });
        return;
      }
      return startTransfer(std::move(*request),
                           [](HttpGetResult&& result, const TransferLimits& limits) {
                             return gatewayAnswer(zkillOutcome(std::move(result), limits));
                           },
                           std::move(reply));
    }
    if (name == "fetch_eve_authorization_endpoint") return fetchAuthorizationEndpoint(pilots_->sso, arguments, reply);
    if (name == "exchange_eve_authorization_code") return exchangeAuthorizationCode(pilots_->keeper, arguments, reply);
    if (name == "refresh_eve_access") return refreshEveAccess(pilots_->keeper, arguments, reply);
    if (name == "disconnect_eve_pilot") return disconnectEvePilot(pilots_->keeper, arguments, reply);
    if (name == "choose_save_file" || name == "write_save_file") {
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
      outcome = local->second(context_, arguments);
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

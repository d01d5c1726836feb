#pragma once
// The host's command table: matches a command name exactly, reads its named
// arguments and runs it, local commands at once on the calling (main) thread,
// the network gateways on one network thread, their answers prepared on a
// worker pool. The token keeper holds the pilots' access tokens for the ESI
// gateway and runs the sign-in, refresh and disconnect commands.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "bridge/command_outcome.h"
#include "common/host_services.h"
#include "common/json.h"
#include "config/build_settings.h"
#include "gateway/http_get.h"

namespace orvella {

class CommandArguments;
class SavedFiles;
class SsoCallbackState;

struct GatewayEndpoints {
  std::string esiBaseUrl = build::kEsiBaseUrl;
  std::string zkillBaseUrl = build::kZkillBaseUrl;
  std::string ssoBaseUrl = build::kSsoBaseUrl;
};

struct HostContext {
  MainThread& mainThread;
  EventSink& events;
  UrlOpener& opener;
  Vault& vault;
  SsoCallbackState& ssoState;
  GatewayEndpoints endpoints = {};
  TransferLimits limits = {};  // of every gateway transfer
  SaveFileDialog* saveDialog = nullptr;  // none: files cannot be saved (the command-line runner)
};

class CommandDispatcher {
 public:
  explicit CommandDispatcher(HostContext context, std::size_t workerThreads = 4);
  // Stops the pool; running transfers are abandoned promptly, not waited out,
  // and every access token held is wiped.
  ~CommandDispatcher();

  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  using Reply = std::function<void(CommandOutcome)>;
  // Call on the main thread. Local commands reply before dispatch returns; the
  // network commands reply later on the main thread.
  void dispatch(const std::string& name, const Json& args, Reply reply);

 private:
  class Workers;
  class Pilots;
  using Answer = CommandOutcome (*)(HttpGetResult&&, const TransferLimits&);
  // Runs one gateway transfer and replies with its answer; `onStatus` hears the
  // status of a received answer on the main thread first.
  void startTransfer(HttpGetRequest request, Answer answer, Reply reply,
                     std::function<void(std::uint16_t)> onStatus = {});
  // These take the reply over once the arguments are read.
  void fetchEveEsi(const CommandArguments& args, Reply& reply);
  void postEveEsi(const CommandArguments& args, Reply& reply);
  void startForPilot(const std::string& characterId, HttpGetRequest request, Reply& reply);
  void refuse(const char* text, Reply& reply);  // on the main thread, as a transfer's answer would be
  void chooseSaveFile(const std::string& suggestedName, Reply reply);

  HostContext context_;
  std::unique_ptr<Workers> workers_;
  std::unique_ptr<Pilots> pilots_;  // uses the workers' network: goes first
  std::unique_ptr<SavedFiles> savedFiles_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orvella

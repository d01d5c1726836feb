#pragma once
// The host's command table: matches a command name exactly, reads its named
// arguments and runs it, local commands at once on the calling (main) thread,
// the two network gateways on one network thread, their answers prepared on a
// worker pool.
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

class SavedFiles;
class SsoCallbackState;

struct GatewayEndpoints {
  std::string esiBaseUrl = build::kEsiBaseUrl;
  std::string zkillBaseUrl = build::kZkillBaseUrl;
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
  ~CommandDispatcher();  // stops the pool; running transfers are abandoned promptly, not waited out

  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  using Reply = std::function<void(CommandOutcome)>;
  // Call on the main thread. Local commands reply before dispatch returns; the two gateway
  // commands reply later, posted back through MainThread.
  void dispatch(const std::string& name, const Json& args, Reply reply);

 private:
  class Workers;
  void chooseSaveFile(const std::string& suggestedName, Reply reply);
  HostContext context_;
  std::unique_ptr<Workers> workers_;
  std::unique_ptr<SavedFiles> savedFiles_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orvella

#pragma once
// The host's requests to EVE SSO: the metadata, the key set, the token
// endpoint (code exchange, refresh grant) and the revocation endpoint. They go
// through the gateways' transfer loop without following redirects, and every
// answer comes back on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/host_services.h"
#include "common/outcome.h"
#include "common/secret_text.h"
#include "gateway/http_get.h"
#include "sso/json_web_key_set.h"
#include "sso/sso_metadata.h"
#include "sso/token_response.h"

namespace orvella {

class TransferLoop;

// A refresh grant's answer. `refused` when CCP turned the refresh token itself
// down (`invalid_grant`): the pilot's sign-in has lapsed.
struct GrantOutcome {
  std::optional<TokenSet> tokens;
  std::string error;
  bool refused = false;
};

class SsoClient {
 public:
  // `limits` are the gateways' body limit and deadline; the key set gets a
  // time limit of its own.
  SsoClient(TransferLoop& network, MainThread& mainThread, std::string ssoBaseUrl, TransferLimits limits);
  ~SsoClient();  // answers still on their way are dropped
  SsoClient(const SsoClient&) = delete;
  SsoClient& operator=(const SsoClient&) = delete;

  const std::string& baseUrl() const { return baseUrl_; }

  void fetchMetadata(std::function<void(Outcome<SsoMetadata>)> done);
  void fetchSigningKeys(const SsoMetadata& metadata, std::function<void(Outcome<SigningKeys>)> done);
  void exchangeCode(const SsoMetadata& metadata, std::string_view code, std::string_view verifier,
                    std::string_view clientId, std::function<void(Outcome<TokenSet>)> done);
  void refreshGrant(const SsoMetadata& metadata, std::string_view refreshToken, std::string_view clientId,
                    std::function<void(GrantOutcome)> done);
  // Fails when the metadata names no revocation endpoint or CCP refuses.
  void revoke(const SsoMetadata& metadata, std::string_view refreshToken, std::string_view clientId,
              std::function<void(Outcome<>)> done);

 private:
  void send(HttpGetRequest request, const TransferLimits& limits, std::function<void(HttpGetResult&)> done);

  TransferLoop& network_;
  MainThread& mainThread_;
  std::string baseUrl_;
  TransferLimits limits_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orvella

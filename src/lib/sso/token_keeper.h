#pragma once
// The host's keeper of EVE SSO tokens. Refresh tokens live in the vault; each
// pilot's access token lives here, in memory, until 60 seconds before it
// expires, and never leaves the host except in the Authorization header of an
// ESI request. The page learns only who the pilot is (PilotAccess).
//
// Everything a pilot's tokens go through (a refresh grant, storing a new
// sign-in, a disconnect) runs one at a time per pilot, so every grant starts
// from the refresh token the previous one stored, and at most one grant runs
// per pilot per token lifetime. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/host_services.h"
#include "common/outcome.h"
#include "common/secret_text.h"
#include "sso/access_token_check.h"
#include "sso/sso_metadata.h"
#include "sso/token_response.h"

namespace orvella {

class SsoClient;

// What the page may know of a pilot's connection.
struct PilotAccess {
  std::string characterId;
  std::string characterName;
  std::vector<std::string> scopes;
  std::int64_t expiresAt = 0;  // the access token's expiry, seconds since the epoch
};

// An access token for one ESI request, and which of the pilot's tokens it is.
struct Bearer {
  SecretText accessToken;
  std::uint64_t generation = 0;
};

class TokenKeeper {
 public:
  using Clock = std::function<std::int64_t()>;  // seconds since the epoch
  using AccessDone = std::function<void(Outcome<PilotAccess>)>;

  // A token is used until this long before its `exp`, then dropped.
  static constexpr std::int64_t kExpiryMarginSeconds = 60;

  TokenKeeper(Vault& vault, SsoClient& sso, MainThread& mainThread, Clock now = {});
  ~TokenKeeper();  // drops every access token held
  TokenKeeper(const TokenKeeper&) = delete;
  TokenKeeper& operator=(const TokenKeeper&) = delete;

  // Sign-in: exchanges the authorization code with its PKCE verifier, checks
  // the access token, stores the refresh token in the vault and only then
  // holds the access token and answers with the pilot.
  void signIn(const std::string& code, const SecretText& verifier, const std::string& clientId, AccessDone done);

  // Makes sure the host holds an access token of the pilot that lasts a minute
  // more: the one it holds, or a new one from one refresh grant.
  void refresh(const std::string& characterId, const std::string& clientId, AccessDone done);

  // The pilot's token for an ESI request, refreshed with the client ID of the
  // pilot's last grant when needed. Fails for a pilot this run never signed in
  // or refreshed.
  void bearer(const std::string& characterId, std::function<void(Outcome<Bearer>)> done);

  // ESI refused this token (401, 403): it is dropped, and the next request
  // starts with a new grant.
  void tokenRefused(const std::string& characterId, std::uint64_t generation);

  // Revokes the pilot's refresh token at CCP (a failure there, or an empty
  // client ID, is reported, not fatal), then removes it from the vault and
  // forgets the pilot. Answers
  // whether CCP accepted the revocation; fails only when the vault could not
  // remove the token.
  void disconnect(const std::string& characterId, const std::string& clientId,
                  std::function<void(Outcome<bool>)> done);

  std::size_t pilotsKept() const { return pilots_.size(); }

 private:
  using Job = std::function<void(std::function<void()> finished)>;
  struct Pilot {
    std::optional<SecretText> accessToken;
    std::uint64_t generation = 0;
    std::optional<PilotAccess> access;
    std::string clientId;  // of the pilot's last grant
    bool lapsed = false;   // CCP refused the stored refresh token
    bool running = false;
    std::deque<Job> jobs;
    // Callers waiting for the grant queued last, when it is the last job.
    std::shared_ptr<std::vector<AccessDone>> lastGrantWaiters;
  };

  bool holdsUsableToken(const Pilot& pilot) const;
  void dropExpiredTokens();
  Pilot& pilot(const std::string& characterId);
  void forgetIfIdle(const std::string& characterId);

  void enqueue(const std::string& characterId, Job job);
  void runNext(const std::string& characterId);
  // Joins the grant queued last or queues one; `done` gets its outcome. A
  // grant uses the client ID it was queued with, else that of the pilot's last grant.
  void awaitGrant(const std::string& characterId, const std::string& clientId, AccessDone done);
  void grant(const std::string& characterId, const std::string& clientId,
             std::function<void(Outcome<PilotAccess>)> finished);
  void hold(const std::string& characterId, TokenSet& tokens, const VerifiedAccess& verified,
            const std::string& clientId);
  void verify(const SsoMetadata& metadata, std::shared_ptr<TokenSet> tokens,
              std::function<void(Outcome<VerifiedAccess>)> done);

  Vault& vault_;
  SsoClient& sso_;
  MainThread& mainThread_;
  Clock now_;
  std::map<std::string, Pilot> pilots_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace orvella

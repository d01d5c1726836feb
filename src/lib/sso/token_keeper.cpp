#include "sso/token_keeper.h"

#include <chrono>

#include "sso/sso_client.h"
#include "sso/sso_texts.h"

namespace orvella {
namespace {

constexpr const char* kKeyringFailed = "ORVELLA could not use the system keyring.";

std::int64_t systemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string vaultError(const VaultResult& result) { return result.error.empty() ? kKeyringFailed : result.error; }

}  // namespace

TokenKeeper::TokenKeeper(Vault& vault, SsoClient& sso, MainThread& mainThread, Clock now)
    : vault_(vault), sso_(sso), mainThread_(mainThread), now_(now ? std::move(now) : Clock(&systemSeconds)) {}

// Every held access token is a SecretText: dropping the pilots wipes them.
TokenKeeper::~TokenKeeper() = default;

bool TokenKeeper::holdsUsableToken(const Pilot& pilot) const {
  return pilot.accessToken && pilot.access && now_() < pilot.access->expiresAt - kExpiryMarginSeconds;
}

// Tokens are checked whenever the keeper is asked for anything, so none
// outlives its usable time by more than the pause between two requests.
void TokenKeeper::dropExpiredTokens() {
  for (auto& [characterId, pilot] : pilots_) {
    if (pilot.accessToken && !holdsUsableToken(pilot)) pilot.accessToken.reset();
  }
}

TokenKeeper::Pilot& TokenKeeper::pilot(const std::string& characterId) { return pilots_[characterId]; }

// A pilot is kept only while it has a token, a grant to come, or a state that
// matters for the next request: never more entries than connected pilots.
void TokenKeeper::forgetIfIdle(const std::string& characterId) {
  auto it = pilots_.find(characterId);
  if (it == pilots_.end()) return;
  const Pilot& p = it->second;
  if (!p.running && p.jobs.empty() && !p.accessToken && p.clientId.empty() && !p.lapsed) pilots_.erase(it);
}

void TokenKeeper::enqueue(const std::string& characterId, Job job) {
  Pilot& p = pilot(characterId);
  p.jobs.push_back(std::move(job));
  if (!p.running) runNext(characterId);
}

void TokenKeeper::runNext(const std::string& characterId) {
  auto it = pilots_.find(characterId);
  if (it == pilots_.end()) return;
  Pilot& p = it->second;
  if (p.jobs.empty()) {
    p.running = false;
    forgetIfIdle(characterId);
    return;
  }
  Job job = std::move(p.jobs.front());
  p.jobs.pop_front();
  p.running = true;
  // The next job starts from the main loop, never from inside this one's answer.
  std::weak_ptr<int> alive = alive_;
  job([this, alive, characterId] {
    mainThread_.post([this, alive, characterId] {
      if (!alive.lock()) return;
      if (auto it = pilots_.find(characterId); it != pilots_.end()) it->second.running = false;
      runNext(characterId);
    });
  });
}

void TokenKeeper::awaitGrant(const std::string& characterId, const std::string& clientId, AccessDone done) {
  Pilot& p = pilot(characterId);
  if (p.lastGrantWaiters) {
    p.lastGrantWaiters->push_back(std::move(done));
    return;
  }
  auto waiters = std::make_shared<std::vector<AccessDone>>();
  waiters->push_back(std::move(done));
  // Set before queueing: a grant that ends at once must find (and clear) it.
  p.lastGrantWaiters = waiters;
  std::weak_ptr<int> alive = alive_;
  p.jobs.push_back([this, alive, characterId, clientId, waiters](std::function<void()> finished) {
    grant(characterId, clientId, [this, alive, characterId, waiters, finished](Outcome<PilotAccess> outcome) {
      if (!alive.lock()) return;
      Pilot& p = pilot(characterId);
      if (p.lastGrantWaiters == waiters) p.lastGrantWaiters.reset();
      const std::vector<AccessDone> callers = std::move(*waiters);
      for (const AccessDone& caller : callers) caller(outcome);
      finished();
    });
  });
  if (!p.running) runNext(characterId);
}

void TokenKeeper::grant(const std::string& characterId, const std::string& queuedClientId,
                        std::function<void(Outcome<PilotAccess>)> finished) {
  using Result = Outcome<PilotAccess>;
  Pilot& p = pilot(characterId);
  if (p.lapsed) return finished(Result::failure(sso_text::kRefreshRefused));
  if (holdsUsableToken(p)) return finished(Result::success(*p.access));  // a grant just before this one
  const std::string clientId = queuedClientId.empty() ? p.clientId : queuedClientId;
  if (clientId.empty()) return finished(Result::failure(sso_text::kNoConnection));

  VaultResult stored = vault_.load(characterId);
  if (!stored.ok) {
    // Nothing to refresh from: the pilot is no longer connected here.
    p.clientId.clear();
    return finished(Result::failure(vaultError(stored)));
  }
  auto refreshToken = std::make_shared<SecretText>(SecretText::adopt(stored.value));
  std::weak_ptr<int> alive = alive_;

  sso_.fetchMetadata([this, alive, characterId, refreshToken, clientId, finished](Outcome<SsoMetadata> metadata) {
    if (!alive.lock()) return;
    if (!metadata.ok) return finished(Result::failure(metadata.error));
    auto meta = std::make_shared<SsoMetadata>(std::move(metadata.value));
    sso_.refreshGrant(*meta, refreshToken->view(), clientId,
                      [this, alive, characterId, meta, clientId, finished](GrantOutcome granted) {
      if (!alive.lock()) return;
      if (!granted.tokens) {
        if (granted.refused) {
          Pilot& p = pilot(characterId);
          p.lapsed = true;
          p.accessToken.reset();
        }
        return finished(Result::failure(granted.error));
      }
      auto tokens = std::make_shared<TokenSet>(std::move(*granted.tokens));
      // CCP spent the old refresh token: the new one is stored before anything else.
      std::string rotated(tokens->refreshToken.view());
      const VaultResult saved = vault_.save(characterId, rotated);
      tokens->refreshToken.clear();
      if (!saved.ok) return finished(Result::failure(vaultError(saved)));
      verify(*meta, tokens, [this, characterId, tokens, clientId, finished](Outcome<VerifiedAccess> verified) {
        if (!verified.ok) return finished(Result::failure(verified.error));
        if (verified.value.characterId != characterId) return finished(Result::failure(sso_text::kOtherCharacter));
        hold(characterId, *tokens, verified.value, clientId);
        finished(Result::success(*pilot(characterId).access));
      });
    });
  });
}

void TokenKeeper::verify(const SsoMetadata& metadata, std::shared_ptr<TokenSet> tokens,
                         std::function<void(Outcome<VerifiedAccess>)> done) {
  std::weak_ptr<int> alive = alive_;
  const std::vector<std::string> issuers = acceptedIssuers(metadata.issuer, sso_.baseUrl());
  sso_.fetchSigningKeys(metadata, [this, alive, tokens, issuers, done](Outcome<SigningKeys> keys) {
    if (!alive.lock()) return;
    if (!keys.ok) return done(Outcome<VerifiedAccess>::failure(keys.error));
    done(checkAccessToken(tokens->accessToken.view(), keys.value, issuers, now_()));
  });
}

void TokenKeeper::hold(const std::string& characterId, TokenSet& tokens, const VerifiedAccess& verified,
                       const std::string& clientId) {
  Pilot& p = pilot(characterId);
  const auto lifetime = static_cast<std::int64_t>(std::min(tokens.expiresIn, 1.0e9));
  p.accessToken = std::move(tokens.accessToken);
  ++p.generation;
  p.clientId = clientId;
  p.lapsed = false;
  p.access = PilotAccess{characterId, verified.characterName, verified.scopes,
                         verified.expiresAt.value_or(now_() + lifetime)};
}

void TokenKeeper::signIn(const std::string& code, const SecretText& verifier, const std::string& clientId,
                         AccessDone done) {
  using Result = Outcome<PilotAccess>;
  auto codeVerifier = std::make_shared<SecretText>(verifier.copy());
  std::weak_ptr<int> alive = alive_;
  sso_.fetchMetadata([this, alive, code, codeVerifier, clientId, done](Outcome<SsoMetadata> metadata) {
    if (!alive.lock()) return;
    if (!metadata.ok) return done(Result::failure(metadata.error));
    auto meta = std::make_shared<SsoMetadata>(std::move(metadata.value));
    sso_.exchangeCode(*meta, code, codeVerifier->view(), clientId,
                      [this, alive, meta, clientId, done](Outcome<TokenSet> exchanged) {
      if (!alive.lock()) return;
      if (!exchanged.ok) return done(Result::failure(exchanged.error));
      auto tokens = std::make_shared<TokenSet>(std::move(exchanged.value));
      verify(*meta, tokens, [this, tokens, clientId, done](Outcome<VerifiedAccess> verified) {
        if (!verified.ok) return done(Result::failure(verified.error));
        const std::string characterId = verified.value.characterId;
        // Stored in the pilot's turn: a grant of the same pilot still running
        // must not overwrite the new sign-in's token with an older one.
        Pilot& p = pilot(characterId);
        p.lastGrantWaiters.reset();
        enqueue(characterId, [this, characterId, tokens, verified = verified.value, clientId,
                              done](std::function<void()> finished) {
          std::string refreshToken(tokens->refreshToken.view());
          const VaultResult saved = vault_.save(characterId, refreshToken);
          tokens->refreshToken.clear();
          if (!saved.ok) {
            done(Result::failure(vaultError(saved)));
          } else {
            hold(characterId, *tokens, verified, clientId);
            done(Result::success(*pilot(characterId).access));
          }
          finished();
        });
      });
    });
  });
}

void TokenKeeper::refresh(const std::string& characterId, const std::string& clientId, AccessDone done) {
  dropExpiredTokens();
  Pilot& p = pilot(characterId);
  if (p.lapsed) {
    done(Outcome<PilotAccess>::failure(sso_text::kRefreshRefused));
    return;
  }
  if (!p.running && p.jobs.empty() && holdsUsableToken(p)) {
    done(Outcome<PilotAccess>::success(*p.access));
    return;
  }
  awaitGrant(characterId, clientId, std::move(done));
}

void TokenKeeper::bearer(const std::string& characterId, std::function<void(Outcome<Bearer>)> done) {
  using Result = Outcome<Bearer>;
  dropExpiredTokens();
  auto it = pilots_.find(characterId);
  if (it == pilots_.end()) return done(Result::failure(sso_text::kNoConnection));
  Pilot& p = it->second;
  if (p.lapsed) return done(Result::failure(sso_text::kRefreshRefused));
  if (!p.running && p.jobs.empty() && holdsUsableToken(p)) {
    return done(Result::success(Bearer{p.accessToken->copy(), p.generation}));
  }
  if (p.clientId.empty()) return done(Result::failure(sso_text::kNoConnection));
  awaitGrant(characterId, {}, [this, characterId, done](Outcome<PilotAccess> granted) {
    if (!granted.ok) return done(Result::failure(granted.error));
    auto it = pilots_.find(characterId);
    if (it == pilots_.end() || !it->second.accessToken) return done(Result::failure(sso_text::kNoConnection));
    done(Result::success(Bearer{it->second.accessToken->copy(), it->second.generation}));
  });
}

void TokenKeeper::tokenRefused(const std::string& characterId, std::uint64_t generation) {
  auto it = pilots_.find(characterId);
  if (it != pilots_.end() && it->second.generation == generation) it->second.accessToken.reset();
}

void TokenKeeper::disconnect(const std::string& characterId, const std::string& clientId,
                             std::function<void(Outcome<bool>)> done) {
  pilot(characterId).lastGrantWaiters.reset();
  std::weak_ptr<int> alive = alive_;
  enqueue(characterId, [this, alive, characterId, clientId, done](std::function<void()> finished) {
    Pilot& p = pilot(characterId);
    p.accessToken.reset();
    p.access.reset();
    p.clientId.clear();
    p.lapsed = false;
    // Whatever CCP answers, the token leaves this device.
    auto removeAndAnswer = [this, characterId, done, finished](bool revoked) {
      const VaultResult removed = vault_.remove(characterId);
      done(removed.ok ? Outcome<bool>::success(revoked) : Outcome<bool>::failure(vaultError(removed)));
      finished();
    };
    VaultResult stored = vault_.load(characterId);
    if (!stored.ok || clientId.empty()) return removeAndAnswer(false);
    auto refreshToken = std::make_shared<SecretText>(SecretText::adopt(stored.value));
    sso_.fetchMetadata([this, alive, refreshToken, clientId, removeAndAnswer](Outcome<SsoMetadata> metadata) {
      if (!alive.lock()) return;
      if (!metadata.ok) return removeAndAnswer(false);
      sso_.revoke(metadata.value, refreshToken->view(), clientId,
                  [alive, removeAndAnswer](Outcome<> revoked) {
                    if (alive.lock()) removeAndAnswer(revoked.ok);
                  });
    });
  });
}

}  // namespace orvella

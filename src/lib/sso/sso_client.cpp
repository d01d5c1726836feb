#include "sso/sso_client.h"

#include "common/secure_wipe.h"
#include "gateway/transfer_loop.h"
#include "sso/sso_texts.h"
#include "sso/token_forms.h"

namespace orvella {
namespace {

// RFC 7517 key sets; the SSO answers at once or not at all.
constexpr std::chrono::seconds kSigningKeysTimeLimit{5};

HttpGetRequest getRequest(std::string url, const char* accept) {
  HttpGetRequest request;
  request.url = std::move(url);
  request.headers = {std::string("Accept: ") + accept};
  // No redirect scope: a redirect is the answer, never followed.
  return request;
}

HttpGetRequest formRequest(const std::string& url, SecretText form) {
  HttpGetRequest request = getRequest(url, "application/json");
  request.body = RequestBody{"application/x-www-form-urlencoded", std::move(form)};
  request.secretAnswer = true;
  return request;
}

bool isSuccess(std::uint16_t status) { return status >= 200 && status <= 299; }

}  // namespace

SsoClient::SsoClient(TransferLoop& network, MainThread& mainThread, std::string ssoBaseUrl, TransferLimits limits)
    : network_(network), mainThread_(mainThread), baseUrl_(std::move(ssoBaseUrl)), limits_(limits) {}

SsoClient::~SsoClient() = default;

void SsoClient::send(HttpGetRequest request, const TransferLimits& limits, std::function<void(HttpGetResult&)> done) {
  std::weak_ptr<int> alive = alive_;
  MainThread& mainThread = mainThread_;
  network_.start(std::move(request), limits,
                 [&mainThread, alive, done = std::move(done)](HttpGetResult result) mutable {
                   mainThread.post([alive, done = std::move(done), result = std::move(result)]() mutable {
                     if (alive.lock()) done(result);
                     // An answer of the token endpoint holds tokens.
                     secureWipe(result.body);
                   });
                 });
}

void SsoClient::fetchMetadata(std::function<void(Outcome<SsoMetadata>)> done) {
  send(getRequest(ssoMetadataUrl(baseUrl_), "application/json"), limits_,
       [base = baseUrl_, done = std::move(done)](HttpGetResult& result) {
         switch (result.outcome) {
           case TransferOutcome::received:
             return done(readSsoMetadata(result.status, result.body, base));
           case TransferOutcome::unreadable:
             return done(Outcome<SsoMetadata>::failure(sso_text::kMetadataUnavailable));
           default:
             return done(Outcome<SsoMetadata>::failure(sso_text::kSsoUnreachable));
         }
       });
}

void SsoClient::fetchSigningKeys(const SsoMetadata& metadata, std::function<void(Outcome<SigningKeys>)> done) {
  TransferLimits limits = limits_;
  limits.stall = std::min(limits.stall, kSigningKeysTimeLimit);
  limits.deadline = std::min(limits.deadline, kSigningKeysTimeLimit);
  send(getRequest(metadata.jwksUri, "application/json, application/jwk-set+json"), limits,
       [done = std::move(done)](HttpGetResult& result) {
         using Result = Outcome<SigningKeys>;
         if (result.outcome != TransferOutcome::received || result.status != 200) {
           return done(Result::failure(sso_text::kSigningKeysUnavailable));
         }
         auto keys = readJsonWebKeySet(result.body);
         done(keys ? Result::success(std::move(*keys)) : Result::failure(sso_text::kSigningKeysUnavailable));
       });
}

void SsoClient::exchangeCode(const SsoMetadata& metadata, std::string_view code, std::string_view verifier,
                             std::string_view clientId, std::function<void(Outcome<TokenSet>)> done) {
  send(formRequest(metadata.tokenEndpoint, authorizationCodeForm(code, verifier, clientId)), limits_,
       [done = std::move(done)](HttpGetResult& result) {
         using Result = Outcome<TokenSet>;
         if (result.outcome == TransferOutcome::unreachable || result.outcome == TransferOutcome::cancelled) {
           return done(Result::failure(sso_text::kSsoUnreachable));
         }
         if (result.outcome != TransferOutcome::received || !isSuccess(result.status)) {
           return done(Result::failure(sso_text::kCodeExchangeFailed));
         }
         auto tokens = readTokenResponse(result.body);
         done(tokens ? Result::success(std::move(*tokens)) : Result::failure(sso_text::kIncompleteTokenResponse));
       });
}

void SsoClient::refreshGrant(const SsoMetadata& metadata, std::string_view refreshToken, std::string_view clientId,
                             std::function<void(GrantOutcome)> done) {
  send(formRequest(metadata.tokenEndpoint, refreshGrantForm(refreshToken, clientId)), limits_,
       [done = std::move(done)](HttpGetResult& result) {
         GrantOutcome outcome;
         if (result.outcome == TransferOutcome::unreachable || result.outcome == TransferOutcome::cancelled) {
           outcome.error = sso_text::kSsoUnreachable;
         } else if (result.outcome != TransferOutcome::received) {
           outcome.error = sso_text::kRefreshFailed;
         } else if (!isSuccess(result.status)) {
           outcome.refused = result.status == 400 && oauthErrorCode(result.body) == "invalid_grant";
           outcome.error = outcome.refused ? sso_text::kRefreshRefused : sso_text::kRefreshFailed;
         } else if (!(outcome.tokens = readTokenResponse(result.body))) {
           outcome.error = sso_text::kIncompleteRefreshResponse;
         }
         done(std::move(outcome));
       });
}

void SsoClient::revoke(const SsoMetadata& metadata, std::string_view refreshToken, std::string_view clientId,
                       std::function<void(Outcome<>)> done) {
  if (!metadata.revocationEndpoint) return done(Outcome<>::failure("CCP SSO names no revocation endpoint."));
  send(formRequest(*metadata.revocationEndpoint, revocationForm(refreshToken, clientId)), limits_,
       [done = std::move(done)](HttpGetResult& result) {
         if (result.outcome == TransferOutcome::received && isSuccess(result.status)) return done(Outcome<>::success());
         done(Outcome<>::failure("CCP did not accept the revocation request."));
       });
}

}  // namespace orvella

#include "bridge/pilot_commands.h"

#include <chrono>
#include <cstdio>

#include "sso/sso_client.h"
#include "sso/sso_inputs.h"
#include "sso/sso_texts.h"
#include "sso/token_keeper.h"

namespace orvella {
namespace {

// ISO 8601 UTC with milliseconds, as the page stores every time; empty
// outside the years 1970 to 9999.
std::string isoTime(std::int64_t seconds) {
  using namespace std::chrono;
  if (seconds < 0 || seconds > 253402300799) return {};
  const sys_seconds time{std::chrono::seconds(seconds)};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.000Z", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

Json pilotAccessJson(PilotAccess&& access) {
  Json scopes = Json::array();
  for (auto& scope : access.scopes) scopes.push_back(std::move(scope));
  return Json{{"characterId", std::move(access.characterId)},
              {"characterName", std::move(access.characterName)},
              {"scopes", std::move(scopes)},
              {"expiresAt", isoTime(access.expiresAt)}};
}

auto answerWithPilot(CommandReply reply) {
  return [reply = std::move(reply)](Outcome<PilotAccess> access) {
    reply(toCommandOutcome(std::move(access), pilotAccessJson));
  };
}

// The pilot and the client the page names, checked; nothing when refused (answered).
struct PilotCall {
  std::string characterId;
  std::string clientId;
};
std::optional<PilotCall> readPilotCall(const CommandArguments& args, CommandReply& reply) {
  PilotCall call{args.requiredString("characterId"), args.requiredString("clientId")};
  if (!isValidCharacterId(call.characterId)) {
    reply(CommandOutcome::failure(sso_text::kInvalidCharacterId));
    return std::nullopt;
  }
  if (!isValidClientId(call.clientId)) {
    reply(CommandOutcome::failure(sso_text::kInvalidClientId));
    return std::nullopt;
  }
  return call;
}

}  // namespace

void fetchAuthorizationEndpoint(SsoClient& sso, const CommandArguments&, CommandReply& reply) {
  sso.fetchMetadata([reply = std::move(reply)](Outcome<SsoMetadata> metadata) {
    reply(toCommandOutcome(std::move(metadata),
                           [](SsoMetadata&& document) { return Json(std::move(document.authorizationEndpoint)); }));
  });
}

void exchangeAuthorizationCode(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply) {
  const std::string code = args.requiredString("code");
  std::string verifierText = args.requiredString("codeVerifier");
  const SecretText verifier = SecretText::adopt(verifierText);
  const std::string clientId = args.requiredString("clientId");
  if (!isValidClientId(clientId)) return reply(CommandOutcome::failure(sso_text::kInvalidClientId));
  if (!isValidAuthorizationCode(code) || !isValidCodeVerifier(verifier.view())) {
    return reply(CommandOutcome::failure(sso_text::kInvalidSignInReturn));
  }
  keeper.signIn(code, verifier, clientId, answerWithPilot(std::move(reply)));
}

void refreshEveAccess(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply) {
  const auto call = readPilotCall(args, reply);
  if (!call) return;
  keeper.refresh(call->characterId, call->clientId, answerWithPilot(std::move(reply)));
}

void disconnectEvePilot(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply) {
  const std::string characterId = args.requiredString("characterId");
  std::string clientId = args.requiredString("clientId");
  if (!isValidCharacterId(characterId)) return reply(CommandOutcome::failure(sso_text::kInvalidCharacterId));
  // Without a usable client ID CCP cannot be asked to revoke; the token still leaves this device.
  if (!isValidClientId(clientId)) clientId.clear();
  keeper.disconnect(characterId, clientId, [reply = std::move(reply)](Outcome<bool> revoked) {
    reply(toCommandOutcome(std::move(revoked), [](bool accepted) { return Json{{"revoked", accepted}}; }));
  });
}

}  // namespace orvella

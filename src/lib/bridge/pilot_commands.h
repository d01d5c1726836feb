#pragma once
// The sign-in and pilot commands over the host's token keeper. The page hands
// over the authorization code with its PKCE verifier and names pilots by ID;
// it gets back who the pilot is (PilotAccess), never a token.
#include <functional>

#include "bridge/command_arguments.h"
#include "bridge/command_outcome.h"

namespace orvella {

class SsoClient;
class TokenKeeper;

using CommandReply = std::function<void(CommandOutcome)>;

// Each reads its arguments first (an argument error is thrown with the reply
// left to the caller), then takes the reply over and answers exactly once.

// fetch_eve_authorization_endpoint {} -> the SSO's authorization endpoint (a URL)
void fetchAuthorizationEndpoint(SsoClient& sso, const CommandArguments& args, CommandReply& reply);
// exchange_eve_authorization_code {code, codeVerifier, clientId} -> PilotAccess
void exchangeAuthorizationCode(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply);
// refresh_eve_access {characterId, clientId} -> PilotAccess
void refreshEveAccess(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply);
// disconnect_eve_pilot {characterId, clientId} -> {revoked}
void disconnectEvePilot(TokenKeeper& keeper, const CommandArguments& args, CommandReply& reply);

}  // namespace orvella

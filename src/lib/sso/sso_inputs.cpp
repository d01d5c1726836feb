#include "sso/sso_inputs.h"

#include <algorithm>

namespace orvella {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isValidClientId(std::string_view clientId) {
  return clientId.size() == 32 &&
         std::all_of(clientId.begin(), clientId.end(), [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool isValidCharacterId(std::string_view characterId) {
  return !characterId.empty() && characterId.size() <= 19 &&
         std::all_of(characterId.begin(), characterId.end(), isDigit);
}

bool isValidCodeVerifier(std::string_view verifier) {
  return verifier.size() >= 43 && verifier.size() <= 128 && std::all_of(verifier.begin(), verifier.end(), [](char c) {
           return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' ||
                  c == '_' || c == '~';
         });
}

bool isValidAuthorizationCode(std::string_view code) {
  return !code.empty() && code.size() <= 4096 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace orvella

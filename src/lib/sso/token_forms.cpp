#include "sso/token_forms.h"

#include <initializer_list>
#include <utility>

namespace orvella {
namespace {

using Field = std::pair<std::string_view, std::string_view>;

bool keptAsIs(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

// Sized first, so the secret never moves to a bigger buffer mid-way.
SecretText form(std::initializer_list<Field> fields) {
  std::size_t size = 0;
  for (const auto& [name, value] : fields) {
    size += name.size() + 2;
    for (char c : value) size += keptAsIs(c) || c == ' ' ? 1 : 3;
  }
  SecretText body;
  body.reserve(size);
  constexpr char kHex[] = "0123456789ABCDEF";
  bool first = true;
  for (const auto& [name, value] : fields) {
    if (!first) body.push_back('&');
    first = false;
    body.append(name);
    body.push_back('=');
    for (char c : value) {
      if (keptAsIs(c)) {
        body.push_back(c);
      } else if (c == ' ') {
        body.push_back('+');
      } else {
        const auto byte = static_cast<unsigned char>(c);
        const char escaped[3] = {'%', kHex[byte >> 4], kHex[byte & 0x0F]};
        body.append(std::string_view(escaped, 3));
      }
    }
  }
  return body;
}

}  // namespace

SecretText authorizationCodeForm(std::string_view code, std::string_view verifier, std::string_view clientId) {
  return form({{"grant_type", "authorization_code"},
               {"code", code},
               {"code_verifier", verifier},
               {"client_id", clientId},
               {"redirect_uri", kRedirectUri}});
}

SecretText refreshGrantForm(std::string_view refreshToken, std::string_view clientId) {
  return form({{"grant_type", "refresh_token"}, {"refresh_token", refreshToken}, {"client_id", clientId}});
}

SecretText revocationForm(std::string_view refreshToken, std::string_view clientId) {
  return form({{"token", refreshToken}, {"token_type_hint", "refresh_token"}, {"client_id", clientId}});
}

}  // namespace orvella

#include "sso/access_token_check.h"

#include <algorithm>

#include "sso/base64url.h"
#include "sso/sso_inputs.h"
#include "sso/sso_json.h"
#include "sso/sso_texts.h"

namespace orvella {
namespace {

constexpr const char* kAudience = "EVE Online";
// An access token is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxTokenBytes = 64 * 1024;

struct UrlParts {
  std::string_view origin;     // scheme://authority
  std::string_view authority;  // host[:port]
};

std::optional<UrlParts> splitUrl(std::string_view url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return std::nullopt;
  const auto authorityStart = schemeEnd + 3;
  const auto authorityEnd = std::min(url.find_first_of("/?#", authorityStart), url.size());
  if (authorityEnd == authorityStart) return std::nullopt;
  return UrlParts{url.substr(0, authorityEnd), url.substr(authorityStart, authorityEnd - authorityStart)};
}

// "CHARACTER:EVE:<digits>" names a character; its digits are the ID.
std::optional<std::string_view> characterIdOfSubject(std::string_view subject) {
  constexpr std::string_view kPrefix = "CHARACTER:EVE:";
  if (!subject.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = subject.substr(kPrefix.size());
  if (!isValidCharacterId(digits)) return std::nullopt;
  return digits;
}

Outcome<VerifiedAccess> refuse(const char* text) { return Outcome<VerifiedAccess>::failure(text); }

bool audienceMatches(const Json& claims) {
  auto aud = claims.find("aud");
  if (aud == claims.end()) return false;
  if (aud->is_string()) return *aud == kAudience;
  if (aud->is_array()) return std::any_of(aud->begin(), aud->end(), [](const Json& a) { return a == kAudience; });
  return false;
}

std::vector<std::string> readScopes(const Json& claims) {
  std::vector<std::string> scopes;
  auto scp = claims.find("scp");
  if (scp == claims.end()) return scopes;
  if (scp->is_string()) {
    std::string_view rest = scp->get_ref<const std::string&>();
    while (!rest.empty()) {
      const auto space = rest.find(' ');
      const auto part = rest.substr(0, space);
      if (!part.empty()) scopes.emplace_back(part);
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
  } else if (scp->is_array()) {
    for (const Json& scope : *scp) {
      if (scope.is_string() && !scope.get_ref<const std::string&>().empty()) scopes.push_back(scope.get<std::string>());
    }
  }
  return scopes;
}

bool signedByKnownKey(std::string_view signedText, std::string_view signature, const Json& header,
                      const SigningKeys& keys) {
  const std::string* kid = nullptr;
  if (auto it = header.find("kid"); it != header.end()) {
    if (!it->is_string()) return false;
    kid = &it->get_ref<const std::string&>();
  }
  return std::any_of(keys.begin(), keys.end(), [&](const RsaPublicKey& key) {
    return (kid == nullptr || key.kid == *kid) && isValidRs256Signature(key, signedText, signature);
  });
}

}  // namespace

std::vector<std::string> acceptedIssuers(std::string_view metadataIssuer, std::string_view ssoBaseUrl) {
  std::vector<std::string> issuers{std::string(metadataIssuer)};
  if (auto sso = splitUrl(ssoBaseUrl)) {
    issuers.emplace_back(sso->origin);
    issuers.push_back(std::string(sso->origin) + "/");
  }
  if (auto issuer = splitUrl(metadataIssuer)) issuers.emplace_back(issuer->authority);
  return issuers;
}

Outcome<VerifiedAccess> checkAccessToken(std::string_view token, const SigningKeys& keys,
                                         const std::vector<std::string>& issuers, std::int64_t nowSeconds) {
  // Header, payload and signature, each base64url.
  const auto firstDot = token.find('.');
  const auto secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
  if (token.size() > kMaxTokenBytes || secondDot == std::string_view::npos ||
      token.find('.', secondDot + 1) != std::string_view::npos) {
    return refuse(sso_text::kTokenUnreadable);
  }
  const auto headerText = decodeBase64Url(token.substr(0, firstDot));
  const auto payloadText = decodeBase64Url(token.substr(firstDot + 1, secondDot - firstDot - 1));
  const auto signature = decodeBase64Url(token.substr(secondDot + 1));
  if (!headerText || !payloadText || !signature) return refuse(sso_text::kTokenUnreadable);
  const auto header = parseSsoJsonObject(*headerText);
  const auto claims = parseSsoJsonObject(*payloadText);
  if (!header || !claims) return refuse(sso_text::kTokenUnreadable);

  // Only RS256, the algorithm CCP signs with; a token naming extensions the
  // host does not know must not be accepted either.
  if (header->value("alg", Json()) != "RS256" || header->contains("crit") ||
      !signedByKnownKey(token.substr(0, secondDot), *signature, *header, keys)) {
    return refuse(sso_text::kSignatureInvalid);
  }

  if (!audienceMatches(*claims)) return refuse(sso_text::kAudienceInvalid);
  VerifiedAccess access;
  if (auto exp = claims->find("exp"); exp != claims->end()) {
    if (!exp->is_number()) return refuse(sso_text::kTokenUnreadable);
    const double expires = exp->get<double>();
    if (!(expires > static_cast<double>(nowSeconds))) return refuse(sso_text::kTokenExpired);
    access.expiresAt = expires >= 9.0e15 ? std::int64_t{9'000'000'000'000'000} : static_cast<std::int64_t>(expires);
  }
  if (auto nbf = claims->find("nbf"); nbf != claims->end()) {
    if (!nbf->is_number()) return refuse(sso_text::kTokenUnreadable);
    if (nbf->get<double>() > static_cast<double>(nowSeconds)) return refuse(sso_text::kTokenNotYetValid);
  }

  auto iss = claims->find("iss");
  if (iss == claims->end() || !iss->is_string() ||
      std::find(issuers.begin(), issuers.end(), iss->get_ref<const std::string&>()) == issuers.end()) {
    return refuse(sso_text::kIssuerInvalid);
  }

  auto sub = claims->find("sub");
  auto name = claims->find("name");
  std::optional<std::string_view> characterId;
  if (sub != claims->end() && sub->is_string()) characterId = characterIdOfSubject(sub->get_ref<const std::string&>());
  if (!characterId || name == claims->end() || !name->is_string()) return refuse(sso_text::kIdentityInvalid);
  access.characterId = std::string(*characterId);
  access.characterName = name->get<std::string>();
  access.scopes = readScopes(*claims);
  return Outcome<VerifiedAccess>::success(std::move(access));
}

}  // namespace orvella

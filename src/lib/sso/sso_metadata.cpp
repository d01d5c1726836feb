#include "sso/sso_metadata.h"

#include "sso/sso_json.h"
#include "sso/sso_texts.h"

namespace orvella {

namespace {

std::string_view withoutTrailingSlashes(std::string_view url) {
  while (url.ends_with('/')) url.remove_suffix(1);
  return url;
}

}  // namespace

std::string ssoMetadataUrl(std::string_view ssoBaseUrl) {
  return std::string(withoutTrailingSlashes(ssoBaseUrl)) + "/.well-known/oauth-authorization-server";
}

Outcome<SsoMetadata> readSsoMetadata(std::uint16_t status, std::string_view body, std::string_view ssoBaseUrl) {
  using Result = Outcome<SsoMetadata>;
  if (status < 200 || status > 299) return Result::failure(sso_text::kMetadataUnavailable);
  const std::optional<Json> document = parseSsoJsonObject(body);
  if (!document) return Result::failure(sso_text::kMetadataIncomplete);
  auto issuer = nonEmptyString(*document, "issuer");
  auto authorization = nonEmptyString(*document, "authorization_endpoint");
  auto token = nonEmptyString(*document, "token_endpoint");
  auto jwks = nonEmptyString(*document, "jwks_uri");
  if (!issuer || !authorization || !token || !jwks) return Result::failure(sso_text::kMetadataIncomplete);
  if (withoutTrailingSlashes(*issuer) != withoutTrailingSlashes(ssoBaseUrl)) {
    return Result::failure(sso_text::kMetadataForeignIssuer);
  }
  return Result::success(SsoMetadata{std::move(*issuer), std::move(*authorization), std::move(*token),
                                     std::move(*jwks), nonEmptyString(*document, "revocation_endpoint")});
}

}  // namespace orvella

#pragma once
// Every sentence the sign-in and token handling answers with.

namespace orvella::sso_text {

inline constexpr const char* kSsoUnreachable =
    "ORVELLA could not reach CCP SSO. Check your internet connection and try again.";
inline constexpr const char* kMetadataUnavailable = "CCP SSO metadata is unavailable.";
inline constexpr const char* kMetadataIncomplete = "CCP SSO metadata is incomplete.";
inline constexpr const char* kMetadataForeignIssuer =
    "CCP SSO metadata names another server as its issuer, so ORVELLA did not use it.";

inline constexpr const char* kCodeExchangeFailed = "CCP could not exchange the authorization code.";
inline constexpr const char* kIncompleteTokenResponse = "CCP returned an incomplete token response.";
// CCP refused the refresh token itself (revoked, expired or already spent):
// the pilot's sign-in has lapsed and only a new one helps.
inline constexpr const char* kRefreshRefused =
    "CCP could not refresh the secure EVE connection. Connect the character again in Settings.";
// Any other failed refresh (CCP busy or down): the sign-in itself still holds.
inline constexpr const char* kRefreshFailed =
    "CCP could not refresh the secure EVE connection right now. ORVELLA tries again at the next update.";
inline constexpr const char* kIncompleteRefreshResponse = "CCP returned an incomplete refresh response.";

inline constexpr const char* kSigningKeysUnavailable = "CCP SSO signing keys are unavailable.";
inline constexpr const char* kTokenUnreadable = "CCP returned an access token that ORVELLA could not read.";
inline constexpr const char* kSignatureInvalid = "CCP token signature validation failed.";
inline constexpr const char* kAudienceInvalid = "CCP token audience validation failed.";
inline constexpr const char* kTokenExpired = "CCP token has already expired.";
inline constexpr const char* kTokenNotYetValid = "CCP token is not valid yet.";
inline constexpr const char* kIssuerInvalid = "CCP token issuer validation failed.";
inline constexpr const char* kIdentityInvalid = "CCP token does not contain a valid character identity.";
inline constexpr const char* kOtherCharacter = "CCP returned a token for another character.";

inline constexpr const char* kNoConnection = "Connect an EVE character before requesting protected ESI data.";
inline constexpr const char* kInvalidClientId =
    "ORVELLA rejected the CCP client ID: it must be 32 lowercase hexadecimal characters.";
inline constexpr const char* kInvalidCharacterId = "ORVELLA rejected an invalid character ID.";
inline constexpr const char* kInvalidSignInReturn =
    "ORVELLA rejected a sign-in return whose authorization code or verifier is malformed.";

}  // namespace orvella::sso_text

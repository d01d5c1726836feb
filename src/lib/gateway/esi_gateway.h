#pragma once
// fetch_eve_esi: one GET below the ESI base address for an allowed path, with
// ESI's identification headers; the answer comes back unread as a GatewayResponse.
#include <optional>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gateway/gateway_response.h"
#include "gateway/http_get.h"

namespace orvella {

// The names of a pilot's items: POST to "/v1/characters/{id}/assets/names/"
// with the item IDs as a JSON list.
struct EsiNamesPost {
  std::string path;
  std::vector<std::uint64_t> itemIds;
  std::optional<std::string> accessToken;
};

inline constexpr std::size_t kMaxNamedItems = 1000;
inline constexpr const char* kEsiNamesRejected =
    "ORVELLA asks CCP ESI for the names of 1 to 1,000 different item IDs at a time.";

struct EsiFetch {
  std::string path;
  std::optional<std::string> accessToken;
  std::optional<std::string> etag;
};

inline constexpr const char* kEsiPathRejected = "ORVELLA rejected an unexpected ESI request path.";
inline constexpr const char* kEsiUnreachable =
    "ORVELLA could not reach CCP ESI. Check your internet connection and try again.";
inline constexpr const char* kEsiUnreadable = "CCP ESI returned a response that ORVELLA could not read.";
inline constexpr const char* kEsiRequestRefused =
    "ORVELLA refused to send this request to CCP ESI because it contained characters that are not allowed in a "
    "request.";

// The request to send, or nothing when the path is refused (kEsiPathRejected).
// It follows redirects only to allowed paths on the base's own origin.
// The token and ETag are wiped from `fetch` either way; the request's headers
// carry them until the transfer ends.
std::optional<HttpGetRequest> esiRequest(const std::string& esiBaseUrl, EsiFetch& fetch);

// The command's answer once the transfer has ended.
GatewayOutcome esiOutcome(HttpGetResult&& result);

// The POST to send, or nothing when the path is not the names route
// (kEsiPathRejected) or the IDs are not 1 to 1,000 distinct positive
// integers (kEsiNamesRejected, in `refusal`). The token is wiped from `post` either way.
std::optional<HttpGetRequest> esiNamesRequest(const std::string& esiBaseUrl, EsiNamesPost& post, const char** refusal);

// Both together, waited for (tests and tools).
GatewayOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits = {});

}  // namespace orvella

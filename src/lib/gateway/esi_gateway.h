#pragma once
// fetch_eve_esi: one GET below the ESI base address for an allowed path, with
// ESI's identification headers; the answer comes back unread as a GatewayResponse.
#include <optional>
#include <string>

#include "gateway/gateway_response.h"
#include "gateway/http_get.h"

namespace orvella {

struct EsiFetch {
  std::string path;
  std::optional<std::string> accessToken;
  std::optional<std::string> etag;
};

inline constexpr const char* kEsiPathRejected = "ORVELLA rejected an unexpected ESI request path.";
inline constexpr const char* kEsiUnreachable =
    "ORVELLA could not reach CCP ESI. Check your internet connection and try again.";
inline constexpr const char* kEsiUnreadable = "CCP ESI returned a response that ORVELLA could not read.";

// The request to send, or nothing when the path is refused (kEsiPathRejected).
// The token and ETag are wiped from `fetch` either way; the request's headers
// carry them until the transfer ends.
std::optional<HttpGetRequest> esiRequest(const std::string& esiBaseUrl, EsiFetch& fetch);

// The command's answer once the transfer has ended.
GatewayOutcome esiOutcome(HttpGetResult&& result);

// Both together, waited for (tests and tools).
GatewayOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits = {});

}  // namespace orvella

#pragma once
// fetch_eve_esi: one GET below the ESI base address for an allowed path, with
// ESI's identification headers; the answer comes back unread as a GatewayResponse.
#include <optional>
#include <stop_token>
#include <string>

#include "bridge/outcome.h"
#include "gateway/one_shot_get.h"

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

// The token and ETag are cleared from `fetch` once the request is done.
CommandOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits = {},
                           std::stop_token stop = {});

}  // namespace orvella

#pragma once
// fetch_zkill_system_activity: one system's kills of the last 24 hours from the
// zKillboard API, returned unread as a GatewayResponse.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gateway/gateway_response.h"
#include "gateway/http_get.h"

namespace orvella {

inline constexpr const char* kZkillSystemRejected = "ORVELLA rejected an invalid solar-system ID.";
inline constexpr const char* kZkillUnreachable =
    "ORVELLA could not reach zKillboard. Check your internet connection and try again.";
inline constexpr const char* kZkillUnreadable = "zKillboard returned a response that ORVELLA could not read.";
inline constexpr const char* kZkillRequestRefused =
    "ORVELLA refused to send this request to zKillboard because it contained characters that are not allowed in a "
    "request.";

// Where zKillboard's answers may redirect: its API, on the base's own origin.
bool isAllowedZkillPath(std::string_view path);

// The request to send, or nothing for system ID 0 (kZkillSystemRejected).
std::optional<HttpGetRequest> zkillRequest(const std::string& zkillBaseUrl, std::uint64_t solarSystemId);

// The command's answer once the transfer has ended: gzip removed (within the
// body limit), text repaired.
GatewayOutcome zkillOutcome(HttpGetResult&& result, const TransferLimits& limits);

// Both together, waited for (tests and tools).
GatewayOutcome fetchZkillSystemActivity(const std::string& zkillBaseUrl, std::uint64_t solarSystemId,
                                        const TransferLimits& limits = {});

}  // namespace orvella

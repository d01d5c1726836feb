#pragma once
// fetch_zkill_system_activity: one system's kills of the last 24 hours from the
// zKillboard API, returned unread as a GatewayResponse.
#include <cstdint>
#include <stop_token>
#include <string>

#include "bridge/outcome.h"
#include "gateway/one_shot_get.h"

namespace orvella {

inline constexpr const char* kZkillSystemRejected = "ORVELLA rejected an invalid solar-system ID.";
inline constexpr const char* kZkillUnreachable =
    "ORVELLA could not reach zKillboard. Check your internet connection and try again.";
inline constexpr const char* kZkillUnreadable = "zKillboard returned a response that ORVELLA could not read.";

CommandOutcome fetchZkillSystemActivity(const std::string& zkillBaseUrl, std::uint64_t solarSystemId,
                                        const TransferLimits& limits = {}, std::stop_token stop = {});

}  // namespace orvella

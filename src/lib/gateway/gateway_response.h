#pragma once
// The raw answer both network gateways hand back to the page.
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/json.h"

namespace orvella {

struct GatewayResponse {
  std::uint16_t status = 0;
  std::string body;
  std::optional<std::string> etag;
  std::optional<std::string> expires;
  std::optional<std::string> retryAfter;
  std::optional<std::string> errorLimitRemaining;
  std::optional<std::string> pages;
};

// All seven keys, always present, in this order.
Json toJson(const GatewayResponse& response);

}  // namespace orvella

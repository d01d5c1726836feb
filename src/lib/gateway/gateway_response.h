#pragma once
// The raw answer both network gateways hand back to the page.
#include <cstdint>
#include <optional>
#include <string>

#include "common/json.h"
#include "common/outcome.h"
#include "gateway/response_headers.h"

namespace orvella {

struct GatewayResponse {
  std::uint16_t status = 0;
  // The body's bytes as they came (after the content coding is removed), not
  // yet text: the edge that hands it on reads invalid UTF-8 as U+FFFD (the
  // page bridge and orvella-bridge do), so a large body is never copied to
  // be repaired.
  std::string body;
  std::optional<std::string> etag;
  std::optional<std::string> expires;
  std::optional<std::string> retryAfter;
  std::optional<std::string> errorLimitRemaining;
  std::optional<std::string> pages;
  std::optional<std::string> errorLimitReset;  // seconds until ESI's error window ends
};

// What a gateway call ends with: the answer, or the sentence saying why there is none.
using GatewayOutcome = Outcome<GatewayResponse>;

// All eight keys, always present, in this order. The body is moved, not copied:
// it may be tens of megabytes.
Json toJson(GatewayResponse&& response);

// The six header fields from the final response's headers (the zKillboard
// gateway then drops the three that only ESI sends).
void readHeaderFields(const ResponseHeaders& headers, GatewayResponse& response);

}  // namespace orvella

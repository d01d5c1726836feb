#pragma once
// One HTTP GET (or a POST of a JSON body) on a connection of its own: a new
// connection per call, HTTP/1.1, proxies from the environment, no reuse;
// redirects followed by the gateway's own rule (redirect_hops.h).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/build_settings.h"
#include "gateway/redirect_hops.h"
#include "gateway/response_headers.h"

namespace orvella {

struct HttpGetRequest {
  std::string url;
  // Complete "Name: value" lines, sent in this order. Nothing else is added
  // apart from Host: no User-Agent, Accept or Accept-Encoding of the library's own.
  // They may hold a token: they are wiped once the transfer ends.
  std::vector<std::string> headers;
  // Where a redirect may lead; every hop is checked before it is requested.
  // Without a scope a redirect is the answer (always so for a POST).
  RedirectScope redirects;
  // When given, the request POSTs this body as application/json instead of a GET.
  std::optional<std::string> jsonBody;
};

struct TransferLimits {
  // A transfer (connecting included) that moves no data for this long is
  // abandoned instead of waiting forever.
  std::chrono::seconds stall{120};
  // No transfer lasts longer than this, however steadily a server trickles.
  std::chrono::seconds deadline{build::kGatewayDeadlineSeconds};
  // A body larger than this (after removing a content coding) is not read on:
  // no ESI page or zKillboard list comes near it.
  std::size_t maxBodyBytes = build::kResponseBodyLimitBytes;
};

enum class TransferOutcome {
  received,     // a complete response
  unreachable,  // no response: address, connection, TLS, too many redirects, stall, deadline
  unreadable,   // the response arrived but its body could not be read in full, or was too large,
                // or it redirected outside the call's scope (nothing was sent there)
  refused,      // not sent: the request held bytes that cannot travel on a request line or header
  cancelled,    // the transfer was abandoned
};

struct HttpGetResult {
  TransferOutcome outcome = TransferOutcome::unreachable;
  std::uint16_t status = 0;
  ResponseHeaders headers;  // of the final response only
  std::string body;         // raw bytes, content coding untouched, at most maxBodyBytes
};

// True when a request header value could travel safely on one header line.
bool isSafeHeaderValue(const std::string& value);

}  // namespace orvella

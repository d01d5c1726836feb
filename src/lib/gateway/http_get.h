#pragma once
// One HTTP request on a connection of its own: a new connection per call,
// HTTP/1.1, proxies from the environment, no reuse; redirects followed by the
// gateway's own rule (redirect_hops.h). A GET, or a POST of a body (a form or JSON).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/secret_text.h"
#include "config/build_settings.h"
#include "gateway/redirect_hops.h"
#include "gateway/response_headers.h"

namespace orvella {

// What a POST sends: its bytes and the media type that names them.
struct RequestBody {
  // A fixed media type: "application/x-www-form-urlencoded", "application/json".
  const char* contentType = "";
  SecretText data;
};

struct HttpGetRequest {
  std::string url;
  // Complete "Name: value" lines, sent in this order. Nothing else is added
  // apart from Host: no User-Agent, Accept or Accept-Encoding of the library's own.
  // They may hold a token: they are wiped once the transfer ends.
  std::vector<std::string> headers;
  // Where a redirect may lead; every hop is checked before it is requested.
  // Without a scope a redirect is the answer: a request that must reach
  // exactly this address (a secret goes with it, or it is a POST) leaves it empty.
  RedirectScope redirects;
  // When given, the request POSTs this body instead of a GET. It may hold a
  // secret; it is wiped once the transfer ends.
  std::optional<RequestBody> body;
  // The answer may carry a secret: the body's buffer is wiped whenever it grows.
  bool secretAnswer = false;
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

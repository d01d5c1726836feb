#pragma once
// One HTTP request on a connection of its own: a new connection per call,
// HTTP/1.1, redirects followed up to 10 hops unless told otherwise, proxies
// from the environment, no reuse. A GET, or a POST of a form.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/secret_text.h"
#include "config/build_settings.h"
#include "gateway/response_headers.h"

namespace orvella {

struct HttpGetRequest {
  std::string url;
  // Complete "Name: value" lines, sent in this order. Nothing else is added
  // apart from Host: no User-Agent, Accept or Accept-Encoding of the library's own.
  // They may hold a token: they are wiped once the transfer ends.
  std::vector<std::string> headers;
  // When given, the request POSTs this application/x-www-form-urlencoded body
  // instead of a GET. It may hold a secret; it is wiped once the transfer ends.
  std::optional<SecretText> form;
  // Off for a request that must reach exactly this address (a secret goes
  // with it, or the answer must come from there): a redirect then comes back
  // as the answer, like any other status.
  bool followRedirects = true;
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
  unreachable,  // no response: address, connection, TLS, redirects, stall, deadline
  unreadable,   // the response arrived but its body could not be read in full, or was too large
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

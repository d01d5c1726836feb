#pragma once
// One HTTP GET on a connection of its own: a new client per call, HTTP/1.1,
// redirects followed up to 10 hops, proxies from the environment, no reuse.
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "gateway/response_headers.h"

namespace orvella {

struct HttpGetRequest {
  std::string url;
  // Complete "Name: value" lines, sent in this order. Nothing else is added
  // apart from Host: no User-Agent, Accept or Accept-Encoding of the library's own.
  std::vector<std::string> headers;
};

struct TransferLimits {
  // A transfer (connecting included) that moves no data for this long is
  // abandoned instead of waiting forever.
  std::chrono::seconds stall{120};
};

enum class TransferOutcome {
  received,     // a complete response
  unreachable,  // no response: address, connection, TLS, redirects, stall
  unreadable,   // the response arrived but its body could not be read in full
  cancelled,    // the stop token fired
};

struct HttpGetResult {
  TransferOutcome outcome = TransferOutcome::unreachable;
  std::uint16_t status = 0;
  ResponseHeaders headers;  // of the final response only
  std::string body;         // raw bytes, content coding untouched
};

HttpGetResult oneShotGet(const HttpGetRequest& request, const TransferLimits& limits, std::stop_token stop);

// True when a request header value could travel safely on one header line.
bool isSafeHeaderValue(const std::string& value);

}  // namespace orvella

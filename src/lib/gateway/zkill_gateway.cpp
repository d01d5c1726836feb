#include "gateway/zkill_gateway.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "gateway/gateway_response.h"
#include "gateway/gzip_decoding.h"
#include "gateway/utf8_text.h"

namespace orvella {
namespace {

std::string lowerTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

bool isGzipCoded(const ResponseHeaders& headers) {
  for (const auto& header : headers) {
    if (lowerTrimmed(header.name) != "content-encoding") continue;
    const std::string coding = lowerTrimmed(header.value);
    return coding == "gzip" || coding == "x-gzip";
  }
  return false;
}

}  // namespace

CommandOutcome fetchZkillSystemActivity(const std::string& zkillBaseUrl, std::uint64_t solarSystemId,
                                        const TransferLimits& limits, std::stop_token stop) {
  if (solarSystemId == 0) return CommandOutcome::failure(kZkillSystemRejected);

  HttpGetRequest request;
  request.url = zkillBaseUrl + "/api/solarSystemID/" + std::to_string(solarSystemId) + "/pastSeconds/86400/";
  request.headers = {
      "User-Agent: ORVELLA/0.9 (Windows EVE companion; local desktop app)",
      "Accept-Encoding: gzip",
  };

  HttpGetResult result = oneShotGet(request, limits, stop);
  switch (result.outcome) {
    case TransferOutcome::received:
      break;
    case TransferOutcome::unreadable:
      return CommandOutcome::failure(kZkillUnreadable);
    case TransferOutcome::unreachable:
    case TransferOutcome::cancelled:
      return CommandOutcome::failure(kZkillUnreachable);
  }

  std::string content = std::move(result.body);
  if (isGzipCoded(result.headers)) {
    std::optional<std::string> decoded = gunzip(content);
    if (!decoded) return CommandOutcome::failure(kZkillUnreadable);
    content = std::move(*decoded);
  }

  GatewayResponse response;
  response.status = result.status;
  response.body = toValidUtf8(content);
  response.etag = readableHeader(result.headers, "ETag");
  response.expires = readableHeader(result.headers, "Expires");
  response.retryAfter = readableHeader(result.headers, "Retry-After");
  // errorLimitRemaining and pages stay null whatever zKillboard sends.
  return CommandOutcome::success(toJson(response));
}

}  // namespace orvella

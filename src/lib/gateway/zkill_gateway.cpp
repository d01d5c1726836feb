#include "gateway/zkill_gateway.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "gateway/gzip_decoding.h"
#include "gateway/plain_path.h"
#include "gateway/transfer_loop.h"
#include "gateway/user_agent.h"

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

bool isAllowedZkillPath(std::string_view path) {
  constexpr std::string_view kApi = "/api/";
  return path.starts_with(kApi) && isPlainPathRest(path.substr(kApi.size()));
}

std::optional<HttpGetRequest> zkillRequest(const std::string& zkillBaseUrl, std::uint64_t solarSystemId) {
  if (solarSystemId == 0) return std::nullopt;
  HttpGetRequest request;
  request.url = zkillBaseUrl + "/api/solarSystemID/" + std::to_string(solarSystemId) + "/pastSeconds/86400/";
  request.headers = {
      "User-Agent: " + orvellaUserAgent(),
      "Accept-Encoding: gzip",
  };
  request.redirects = {zkillBaseUrl, &isAllowedZkillPath};
  return request;
}

GatewayOutcome zkillOutcome(HttpGetResult&& result, const TransferLimits& limits) {
  switch (result.outcome) {
    case TransferOutcome::received:
      break;
    case TransferOutcome::unreadable:
      return GatewayOutcome::failure(kZkillUnreadable);
    case TransferOutcome::refused:
      return GatewayOutcome::failure(kZkillRequestRefused);
    case TransferOutcome::unreachable:
    case TransferOutcome::cancelled:
      return GatewayOutcome::failure(kZkillUnreachable);
  }

  std::string content = std::move(result.body);
  if (isGzipCoded(result.headers)) {
    std::optional<std::string> decoded = gunzip(content, limits.maxBodyBytes);
    if (!decoded) return GatewayOutcome::failure(kZkillUnreadable);  // corrupt, or a bomb
    content = std::move(*decoded);
  }

  GatewayResponse response;
  response.status = result.status;
  response.body = std::move(content);
  readHeaderFields(result.headers, response);
  // The error-limit fields and pages stay null whatever zKillboard sends.
  response.errorLimitRemaining.reset();
  response.errorLimitReset.reset();
  response.pages.reset();
  return GatewayOutcome::success(std::move(response));
}

GatewayOutcome fetchZkillSystemActivity(const std::string& zkillBaseUrl, std::uint64_t solarSystemId,
                                        const TransferLimits& limits) {
  std::optional<HttpGetRequest> request = zkillRequest(zkillBaseUrl, solarSystemId);
  if (!request) return GatewayOutcome::failure(kZkillSystemRejected);
  return zkillOutcome(getAndWait(std::move(*request), limits), limits);
}

}  // namespace orvella

#include "gateway/esi_gateway.h"

#include "gateway/esi_path_allow_list.h"
#include "gateway/gateway_response.h"
#include "gateway/utf8_text.h"

namespace orvella {
namespace {

void wipe(std::string& secret) {
  secret.assign(secret.size(), '\0');
  secret.clear();
}

}  // namespace

CommandOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits,
                           std::stop_token stop) {
  if (!isAllowedEsiPath(fetch.path)) return CommandOutcome::failure(kEsiPathRejected);

  HttpGetRequest request;
  request.url = esiBaseUrl + fetch.path;
  request.headers = {
      "X-User-Agent: ORVELLA (local Windows companion)",
      "X-Compatibility-Date: 2026-09-15",
  };
  if (fetch.accessToken) request.headers.push_back("Authorization: Bearer " + *fetch.accessToken);
  if (fetch.etag) request.headers.push_back("If-None-Match: " + *fetch.etag);

  HttpGetResult result = oneShotGet(request, limits, stop);

  for (auto& header : request.headers) wipe(header);
  if (fetch.accessToken) wipe(*fetch.accessToken);
  if (fetch.etag) wipe(*fetch.etag);

  switch (result.outcome) {
    case TransferOutcome::received:
      break;
    case TransferOutcome::unreadable:
      return CommandOutcome::failure(kEsiUnreadable);
    case TransferOutcome::unreachable:
    case TransferOutcome::cancelled:
      return CommandOutcome::failure(kEsiUnreachable);
  }

  GatewayResponse response;
  response.status = result.status;
  response.body = toValidUtf8(result.body);
  response.etag = readableHeader(result.headers, "ETag");
  response.expires = readableHeader(result.headers, "Expires");
  response.retryAfter = readableHeader(result.headers, "Retry-After");
  response.errorLimitRemaining = readableHeader(result.headers, "X-ESI-Error-Limit-Remain");
  response.pages = readableHeader(result.headers, "X-Pages");
  return CommandOutcome::success(toJson(response));
}

}  // namespace orvella

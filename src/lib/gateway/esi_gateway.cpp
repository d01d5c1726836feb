#include "gateway/esi_gateway.h"

#include "gateway/esi_path_allow_list.h"
#include "gateway/transfer_loop.h"
#include "common/secure_wipe.h"
#include "common/utf8_text.h"

namespace orvella {

std::optional<HttpGetRequest> esiRequest(const std::string& esiBaseUrl, EsiFetch& fetch) {
  std::optional<HttpGetRequest> request;
  if (isAllowedEsiPath(fetch.path)) {
    request.emplace();
    request->url = esiBaseUrl + fetch.path;
    request->headers = {
        "X-User-Agent: ORVELLA (local Windows companion)",
        "X-Compatibility-Date: 2026-09-15",
    };
    if (fetch.accessToken) request->headers.push_back("Authorization: Bearer " + *fetch.accessToken);
    if (fetch.etag) request->headers.push_back("If-None-Match: " + *fetch.etag);
  }
  if (fetch.accessToken) secureWipe(*fetch.accessToken);
  if (fetch.etag) secureWipe(*fetch.etag);
  return request;
}

GatewayOutcome esiOutcome(HttpGetResult&& result) {
  switch (result.outcome) {
    case TransferOutcome::received:
      break;
    case TransferOutcome::unreadable:
      return GatewayOutcome::failure(kEsiUnreadable);
    case TransferOutcome::unreachable:
    case TransferOutcome::cancelled:
      return GatewayOutcome::failure(kEsiUnreachable);
  }
  GatewayResponse response;
  response.status = result.status;
  response.body = toValidUtf8(result.body);
  std::string().swap(result.body);  // one copy of a large body at a time
  readHeaderFields(result.headers, response);
  return GatewayOutcome::success(std::move(response));
}

GatewayOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits) {
  std::optional<HttpGetRequest> request = esiRequest(esiBaseUrl, fetch);
  if (!request) return GatewayOutcome::failure(kEsiPathRejected);
  return esiOutcome(getAndWait(std::move(*request), limits));
}

}  // namespace orvella

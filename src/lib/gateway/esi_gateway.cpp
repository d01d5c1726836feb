#include "gateway/esi_gateway.h"

#include <algorithm>
#include <unordered_set>

#include "common/secure_wipe.h"
#include "common/utf8_text.h"
#include "gateway/esi_path_allow_list.h"
#include "gateway/transfer_loop.h"
#include "gateway/user_agent.h"

namespace orvella {
namespace {

// X-User-Agent is the form browsers may send; both carry the same text.
std::vector<std::string> identificationHeaders() {
  return {
      "User-Agent: " + orvellaUserAgent(),
      "X-User-Agent: " + orvellaUserAgent(),
      "X-Compatibility-Date: 2026-09-15",
  };
}

}  // namespace

std::optional<HttpGetRequest> esiNamesRequest(const std::string& esiBaseUrl, EsiNamesPost& post, const char** refusal) {
  std::optional<HttpGetRequest> request;
  std::unordered_set<std::uint64_t> seen;
  const bool idsFit = !post.itemIds.empty() && post.itemIds.size() <= kMaxNamedItems &&
                      std::all_of(post.itemIds.begin(), post.itemIds.end(), [&seen](std::uint64_t id) {
                        return id > 0 && id <= 9'223'372'036'854'775'807ULL && seen.insert(id).second;
                      });
  if (!isAllowedEsiPostPath(post.path)) {
    *refusal = kEsiPathRejected;
  } else if (!idsFit) {
    *refusal = kEsiNamesRejected;
  } else {
    // The body is written here from numbers: only digits, commas and brackets reach ESI.
    std::string body = "[";
    for (std::size_t i = 0; i < post.itemIds.size(); ++i) {
      if (i > 0) body += ',';
      body += std::to_string(post.itemIds[i]);
    }
    body += ']';
    request.emplace();
    request->url = esiBaseUrl + post.path;
    request->headers = identificationHeaders();
    if (post.accessToken) request->headers.push_back("Authorization: Bearer " + *post.accessToken);
    request->body = RequestBody{"application/json", SecretText::adopt(body)};
  }
  if (post.accessToken) secureWipe(*post.accessToken);
  return request;
}

std::optional<HttpGetRequest> esiRequest(const std::string& esiBaseUrl, EsiFetch& fetch) {
  std::optional<HttpGetRequest> request;
  if (isAllowedEsiPath(fetch.path)) {
    request.emplace();
    request->url = esiBaseUrl + fetch.path;
    request->redirects = {esiBaseUrl, &isAllowedEsiPath};
    request->headers = identificationHeaders();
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
    case TransferOutcome::refused:
      return GatewayOutcome::failure(kEsiRequestRefused);
    case TransferOutcome::unreachable:
    case TransferOutcome::cancelled:
      return GatewayOutcome::failure(kEsiUnreachable);
  }
  GatewayResponse response;
  response.status = result.status;
  response.body = std::move(result.body);
  readHeaderFields(result.headers, response);
  return GatewayOutcome::success(std::move(response));
}

GatewayOutcome fetchEveEsi(const std::string& esiBaseUrl, EsiFetch& fetch, const TransferLimits& limits) {
  std::optional<HttpGetRequest> request = esiRequest(esiBaseUrl, fetch);
  if (!request) return GatewayOutcome::failure(kEsiPathRejected);
  return esiOutcome(getAndWait(std::move(*request), limits));
}

}  // namespace orvella

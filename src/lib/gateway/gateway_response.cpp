#include "gateway/gateway_response.h"

namespace orvella {
namespace {

Json optionalText(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

Json toJson(const GatewayResponse& response) {
  Json json = Json::object();
  json["status"] = response.status;
  json["body"] = response.body;
  json["etag"] = optionalText(response.etag);
  json["expires"] = optionalText(response.expires);
  json["retryAfter"] = optionalText(response.retryAfter);
  json["errorLimitRemaining"] = optionalText(response.errorLimitRemaining);
  json["pages"] = optionalText(response.pages);
  return json;
}

}  // namespace orvella

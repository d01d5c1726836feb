#include "gateway/gateway_response.h"

namespace orvella {
namespace {

Json optionalText(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

}  // namespace

Json toJson(GatewayResponse&& response) {
  Json json = Json::object();
  // The members live in one vector; growing it copies them, the body included.
  json.get_ref<Json::object_t&>().reserve(8);
  json["status"] = response.status;
  json["body"] = "";
  json["body"].get_ref<std::string&>().swap(response.body);  // assigning would copy the text
  json["etag"] = optionalText(response.etag);
  json["expires"] = optionalText(response.expires);
  json["retryAfter"] = optionalText(response.retryAfter);
  json["errorLimitRemaining"] = optionalText(response.errorLimitRemaining);
  json["pages"] = optionalText(response.pages);
  json["errorLimitReset"] = optionalText(response.errorLimitReset);
  return json;
}

void readHeaderFields(const ResponseHeaders& headers, GatewayResponse& response) {
  response.etag = readableHeader(headers, "ETag");
  response.expires = readableHeader(headers, "Expires");
  response.retryAfter = readableHeader(headers, "Retry-After");
  response.errorLimitRemaining = readableHeader(headers, "X-ESI-Error-Limit-Remain");
  response.pages = readableHeader(headers, "X-Pages");
  response.errorLimitReset = readableHeader(headers, "X-ESI-Error-Limit-Reset");
}

}  // namespace orvella

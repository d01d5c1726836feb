#pragma once
// The host speaks JSON with the page; ordered_json keeps object keys in
// insertion order so records such as GatewayResponse serialise with their keys
// as declared.
#include <nlohmann/json.hpp>

namespace orvella {
using Json = nlohmann::ordered_json;
}

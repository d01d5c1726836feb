#pragma once
#include <optional>
#include <string_view>

#include "common/json.h"

namespace orvella {

// An SSO answer (metadata, key set, token claims, an OAuth error) read as a
// JSON object. Nothing for text that is not one, or that nests deeper than
// any of these documents does.
std::optional<Json> parseSsoJsonObject(std::string_view text);

// A member that is a non-empty string, else nothing.
std::optional<std::string> nonEmptyString(const Json& object, const char* key);

}  // namespace orvella

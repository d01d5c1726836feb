#pragma once
// Reading a command call's JSON text without letting it hurt the host: values
// nested too deeply are never built (copying or printing them would recurse
// through the stack), and the strings of a call can be wiped once it is done.
#include <string>
#include <string_view>

#include "common/json.h"

namespace orvella {

// Arrays and objects at most this many levels deep, the call itself included.
inline constexpr int kMaxJsonNesting = 64;

struct BoundedJson {
  Json value;  // discarded when the text is not JSON
  bool tooDeep = false;  // parts nested deeper than kMaxJsonNesting were left out
};

BoundedJson parseBoundedJson(std::string_view text);

// The "invalid args" sentence for a call whose arguments are nested too deeply.
std::string tooDeeplyNestedText(const std::string& command);

// Overwrites every string value inside `value` (a token, a path) and empties it.
void wipeStrings(Json& value) noexcept;

}  // namespace orvella

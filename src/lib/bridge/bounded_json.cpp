#include "bridge/bounded_json.h"

#include "common/secure_wipe.h"

namespace orvella {

BoundedJson parseBoundedJson(std::string_view text) {
  BoundedJson parsed;
  // The parser itself keeps its nesting on the heap; the callback turns every
  // container that starts too deep into a discarded one, so it is never built.
  parsed.value = Json::parse(
      text.begin(), text.end(),
      [&parsed](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonNesting) {
          parsed.tooDeep = true;
          return false;
        }
        return true;
      },
      /*allow_exceptions=*/false);
  return parsed;
}

std::string tooDeeplyNestedText(const std::string& command) {
  return "invalid args for command `" + command + "`: the arguments are nested more than " +
         std::to_string(kMaxJsonNesting) + " levels deep.";
}

void wipeStrings(Json& value) noexcept {
  if (value.is_string()) {
    secureWipe(value.get_ref<std::string&>());
  } else if (value.is_structured()) {
    for (Json& member : value) wipeStrings(member);
  }
}

}  // namespace orvella

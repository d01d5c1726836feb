#include "sso/sso_json.h"

namespace orvella {
namespace {

constexpr int kMaxNesting = 16;

}  // namespace

std::optional<Json> parseSsoJsonObject(std::string_view text) {
  bool tooDeep = false;
  Json value = Json::parse(
      text.begin(), text.end(),
      [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxNesting) {
          tooDeep = true;
          return false;
        }
        return true;
      },
      /*allow_exceptions=*/false);
  if (tooDeep || !value.is_object()) return std::nullopt;
  return value;
}

std::optional<std::string> nonEmptyString(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace orvella

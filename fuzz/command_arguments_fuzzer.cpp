// Arbitrary JSON as a command's argument object, read with every command's
// argument list: either the values come out or the call fails with the
// bridge's "invalid args" sentence. Nothing else may happen, however deeply
// the input nests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/bounded_json.h"
#include "bridge/command_arguments.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

template <typename Read>
void readArguments(const char* command, const orvella::Json& args, Read read) {
  try {
    const orvella::CommandArguments arguments(command, args);
    read(arguments);
  } catch (const orvella::InvalidArguments& error) {
    const std::string text = error.what();
    check(text.starts_with("invalid args"));
    check(text.find(command) != std::string::npos);
    (void)orvella::Json(text).dump();  // a sentence the UI can receive
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvella;
  // Read the way the host reads a call: nothing nested too deeply is built.
  BoundedJson parsed = parseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.value.is_discarded()) return 0;
  if (parsed.tooDeep) check(tooDeeplyNestedText("x").starts_with("invalid args"));
  const Json& args = parsed.value;

  readArguments("fetch_eve_esi", args, [&](const CommandArguments& a) {
    const std::string path = a.requiredString("path");
    check(args.at("path") == path);
    (void)a.optionalString("characterId");
    (void)a.optionalString("etag");
  });
  readArguments("fetch_zkill_system_activity", args, [&](const CommandArguments& a) {
    const std::uint64_t id = a.requiredUnsigned64("solarSystemId");
    check(args.at("solarSystemId") == id);
  });
  readArguments("exchange_eve_authorization_code", args, [&](const CommandArguments& a) {
    const std::string code = a.requiredString("code");
    check(args.at("code") == code);
    (void)a.requiredString("codeVerifier");
    (void)a.requiredString("clientId");
  });
  for (const char* command : {"refresh_eve_access", "disconnect_eve_pilot"}) {
    readArguments(command, args, [&](const CommandArguments& a) {
      (void)a.requiredString("characterId");
      (void)a.requiredString("clientId");
    });
  }
  readArguments("plugin:opener|open_url", args, [&](const CommandArguments& a) {
    (void)a.requiredString("url");
    (void)a.optionalString("with");
  });
  readArguments("take_sso_callback", args, [](const CommandArguments&) {});
  (void)describeJsonValue(args);
  wipeStrings(parsed.value);
  return 0;
}

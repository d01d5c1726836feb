#include "bridge/command_arguments.h"

#include <gtest/gtest.h>

#include <string>

namespace orvella {
namespace {

// Runs one read and returns "ok:<value>" or the error text.
template <typename Read>
std::string attempt(const std::string& command, const Json& args, Read read) {
  try {
    return "ok:" + read(CommandArguments(command, args));
  } catch (const InvalidArguments& error) {
    return error.what();
  }
}

TEST(CommandArguments, ReadsTextArguments) {
  auto required = [](const CommandArguments& a) { return a.requiredString("characterId"); };
  auto optional = [](const CommandArguments& a) { return a.optionalString("etag").value_or("<none>"); };
  const std::string load = "refresh_eve_access";
  struct Case {
    Json args;
    bool optionalKey;
    std::string expected;
  };
  const Case cases[] = {
      {Json{{"characterId", "90000001"}}, false, "ok:90000001"},
      {Json{{"characterId", "90000001"}, {"extra", 5}}, false, "ok:90000001"},
      {Json{{"characterId", 90000001}}, false,
       "invalid args `characterId` for command `refresh_eve_access`: invalid type: integer `90000001`, expected a "
       "string"},
      {Json{{"characterId", nullptr}}, false,
       "invalid args `characterId` for command `refresh_eve_access`: invalid type: null, expected a string"},
      {Json::object(), false,
       "invalid args `characterId` for command `refresh_eve_access`: command refresh_eve_access missing "
       "required key characterId"},
      {Json(nullptr), false,
       "invalid args `characterId` for command `refresh_eve_access`: command refresh_eve_access missing "
       "required key characterId"},
      {Json{{"characterId", Json::array({"1"})}}, false,
       "invalid args `characterId` for command `refresh_eve_access`: invalid type: a sequence, expected a string"},
      {Json::object(), true, "ok:<none>"},
      {Json{{"etag", nullptr}}, true, "ok:<none>"},
      {Json{{"etag", ""}}, true, "ok:"},
      {Json{{"etag", true}}, true,
       "invalid args `etag` for command `refresh_eve_access`: invalid type: boolean `true`, expected a string"},
  };
  for (const auto& c : cases) {
    const std::string got = c.optionalKey ? attempt(load, c.args, optional) : attempt(load, c.args, required);
    EXPECT_EQ(got, c.expected) << c.args.dump();
  }
}

TEST(CommandArguments, ReadsUnsigned64BitIntegersOnly) {
  auto read = [](const CommandArguments& a) { return std::to_string(a.requiredUnsigned64("solarSystemId")); };
  const std::string prefix = "invalid args `solarSystemId` for command `fetch_zkill_system_activity`: ";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"solarSystemId":30000142})", "ok:30000142"},
      {R"({"solarSystemId":0})", "ok:0"},
      {R"({"solarSystemId":18446744073709551615})", "ok:18446744073709551615"},
      {R"({"solarSystemId":-1})", prefix + "invalid value: integer `-1`, expected an unsigned 64-bit integer"},
      {R"({"solarSystemId":1.5})", prefix + "invalid type: floating point `1.5`, expected an unsigned 64-bit integer"},
      {R"({"solarSystemId":3.0})", prefix + "invalid type: floating point `3.0`, expected an unsigned 64-bit integer"},
      {R"({"solarSystemId":18446744073709551616})",
       prefix + "invalid type: floating point `1.8446744073709552e+19`, expected an unsigned 64-bit integer"},
      {R"({"solarSystemId":"30000142"})", prefix + "invalid type: a string, expected an unsigned 64-bit integer"},
      {R"({})", prefix + "command fetch_zkill_system_activity missing required key solarSystemId"},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(attempt("fetch_zkill_system_activity", Json::parse(args), read), expected) << args;
  }
  // Values built in code rather than parsed hold signed integers.
  EXPECT_EQ(attempt("fetch_zkill_system_activity", Json{{"solarSystemId", 30000142}}, read), "ok:30000142");
  EXPECT_EQ(attempt("fetch_zkill_system_activity", Json{{"solarSystemId", -5}}, read),
            prefix + "invalid value: integer `-5`, expected an unsigned 64-bit integer");
}

TEST(CommandArguments, ReadsTheSignInArgumentsWithoutEverEchoingAString) {
  auto read = [](const CommandArguments& a) {
    return a.requiredString("code") + "/" + a.requiredString("codeVerifier") + "/" + a.requiredString("clientId");
  };
  const std::string prefix = "invalid args `codeVerifier` for command `exchange_eve_authorization_code`: ";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"code":"c","codeVerifier":"v","clientId":"id","state":"ignored"})", "ok:c/v/id"},
      {R"({"code":"c","clientId":"id"})",
       prefix + "command exchange_eve_authorization_code missing required key codeVerifier"},
      {R"({"code":"c","codeVerifier":null,"clientId":"id"})", prefix + "invalid type: null, expected a string"},
      {R"({"code":"c","codeVerifier":["secret-verifier"],"clientId":"id"})",
       prefix + "invalid type: a sequence, expected a string"},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(attempt("exchange_eve_authorization_code", Json::parse(args), read), expected) << args;
  }
  // A secret given where a number belongs is described, never repeated.
  EXPECT_EQ(attempt("fetch_zkill_system_activity", Json::parse(R"({"solarSystemId":"secret-refresh-token"})"),
                    [](const CommandArguments& a) { return std::to_string(a.requiredUnsigned64("solarSystemId")); }),
            "invalid args `solarSystemId` for command `fetch_zkill_system_activity`: invalid type: a string, expected an "
            "unsigned 64-bit integer");
}

TEST(CommandArguments, RefusesArgumentsThatAreNotAnObject) {
  auto read = [](const CommandArguments&) { return std::string(); };
  for (const char* args : {"[]", "\"x\"", "5", "true"}) {
    const std::string got = attempt("take_sso_callback", Json::parse(args), read);
    EXPECT_TRUE(got.starts_with("invalid args for command `take_sso_callback`: the arguments must be a JSON object"))
        << got;
  }
  EXPECT_EQ(attempt("take_sso_callback", Json(nullptr), read), "ok:");
}

}  // namespace
}  // namespace orvella

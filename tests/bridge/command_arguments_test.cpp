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
  const std::string load = "load_eve_refresh_token";
  struct Case {
    Json args;
    bool optionalKey;
    std::string expected;
  };
  const Case cases[] = {
      {Json{{"characterId", "90000001"}}, false, "ok:90000001"},
      {Json{{"characterId", "90000001"}, {"extra", 5}}, false, "ok:90000001"},
      {Json{{"characterId", 90000001}}, false,
       "invalid args `characterId` for command `load_eve_refresh_token`: invalid type: integer `90000001`, expected a "
       "string"},
      {Json{{"characterId", nullptr}}, false,
       "invalid args `characterId` for command `load_eve_refresh_token`: invalid type: null, expected a string"},
      {Json::object(), false,
       "invalid args `characterId` for command `load_eve_refresh_token`: command load_eve_refresh_token missing "
       "required key characterId"},
      {Json(nullptr), false,
       "invalid args `characterId` for command `load_eve_refresh_token`: command load_eve_refresh_token missing "
       "required key characterId"},
      {Json{{"characterId", Json::array({"1"})}}, false,
       "invalid args `characterId` for command `load_eve_refresh_token`: invalid type: a sequence, expected a string"},
      {Json::object(), true, "ok:<none>"},
      {Json{{"etag", nullptr}}, true, "ok:<none>"},
      {Json{{"etag", ""}}, true, "ok:"},
      {Json{{"etag", true}}, true,
       "invalid args `etag` for command `load_eve_refresh_token`: invalid type: boolean `true`, expected a string"},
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

TEST(CommandArguments, ReadsTheRefreshTokenRecord) {
  auto read = [](const CommandArguments& a) {
    const RefreshTokenRecord record = a.requiredRefreshTokenRecord("record");
    return record.characterId + "/" + record.refreshToken;
  };
  const std::string prefix = "invalid args `record` for command `save_eve_refresh_token`: ";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"record":{"characterId":"90000001","refreshToken":"rt"}})", "ok:90000001/rt"},
      {R"({"record":{"refreshToken":"rt","characterId":"1","scopes":["x"]},"other":1})", "ok:1/rt"},
      {R"({})", prefix + "command save_eve_refresh_token missing required key record"},
      {R"({"record":{"characterId":"1"}})", prefix + "missing field `refreshToken`"},
      {R"({"record":{"refreshToken":"rt"}})", prefix + "missing field `characterId`"},
      {R"({"record":{"characterId":1,"refreshToken":"rt"}})",
       prefix + "invalid type for field `characterId`: integer `1`, expected a string"},
      {R"({"record":{"characterId":"1","refreshToken":null}})",
       prefix + "invalid type for field `refreshToken`: null, expected a string"},
      // A token given in the wrong place is never echoed back.
      {R"({"record":"secret-refresh-token"})", prefix + "invalid type: a string, expected a refresh token record"},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(attempt("save_eve_refresh_token", Json::parse(args), read), expected) << args;
  }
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

#include "app/page_message.h"

#include <gtest/gtest.h>

#include <string>

namespace orvella::app {
namespace {

// Evaluates `source` in a context of its own and reads the result as a page call.
PageCall read(const std::string& source) {
  JSCContext* context = jsc_context_new();
  JSCValue* message = jsc_context_evaluate(context, source.c_str(), -1);
  PageCall call = readPageCall(message);
  g_object_unref(message);
  g_object_unref(context);
  return call;
}

TEST(PageCall, ReadsArgumentsAsJsonWouldCarryThem) {
  const PageCall call = read(
      "({cmd: 'fetch_eve_esi', args: {path: '/v4/characters/1/skills/', page: 5, ratio: 1.5, below: -3, big: 2 ** 53,"
      " yes: true, none: null, gone: undefined, act() {}, nan: NaN, list: [1, undefined, 'a\\0b'],"
      " bytes: new Uint8Array(2), buffer: new ArrayBuffer(4), extra: 'kept'}, other: 1})");
  ASSERT_EQ(call.status, PageCall::Status::ok);
  EXPECT_EQ(call.command, "fetch_eve_esi");
  EXPECT_EQ(call.args.dump(),
            R"({"path":"/v4/characters/1/skills/","page":5,"ratio":1.5,"below":-3,"big":9007199254740992,)"
            R"("yes":true,"none":null,"nan":null,"list":[1,null,"a\u0000b"],"bytes":{"0":0,"1":0},)"
            R"("buffer":{},"extra":"kept"})");
  EXPECT_TRUE(call.args["page"].is_number_unsigned());
  EXPECT_TRUE(call.args["below"].is_number_integer());
}

TEST(PageCall, ACallWithoutArgumentsHasAnEmptyObject) {
  for (const char* source : {"({cmd: 'take_sso_callback'})", "({cmd: 'take_sso_callback', args: null})"}) {
    const PageCall call = read(source);
    EXPECT_EQ(call.status, PageCall::Status::ok) << source;
    EXPECT_EQ(call.args, Json::object()) << source;
  }
}

TEST(PageCall, RefusesWhatIsNoCall) {
  for (const char* source : {"'fetch_eve_esi'", "null", "[]", "({args: {}})", "({cmd: 7})",
                             "({cmd: 'take_sso_callback', args: [1]})", "({cmd: 'x', args: 'y'})"}) {
    EXPECT_EQ(read(source).status, PageCall::Status::unreadable) << source;
  }
}

// The call is the first level: its arguments may hold 63 more.
TEST(PageCall, RefusesArgumentsNestedMoreThan64LevelsWithTheCall) {
  const auto chain = [](int objects) {
    return "(() => { let v = {path: '/x'}; for (let i = 1; i < " + std::to_string(objects) +
           "; i++) v = {inner: v}; return {cmd: 'fetch_eve_esi', args: v}; })()";
  };
  EXPECT_EQ(read(chain(63)).status, PageCall::Status::ok);
  const PageCall deep = read(chain(64));
  EXPECT_EQ(deep.status, PageCall::Status::tooDeep);
  EXPECT_EQ(deep.command, "fetch_eve_esi");
  EXPECT_EQ(read("(() => { let v = {}; v.self = v; return {cmd: 'x', args: v}; })()").status,
            PageCall::Status::tooDeep);
}

// Levels that each name the one below twice: 2^40 copies as JSON text. The
// reading stops at the size limit instead of growing with them.
TEST(PageCall, RefusesArgumentsLargerThanTheLimitWithoutWritingThemOut) {
  const PageCall shared = read(
      "(() => { let v = {path: '/x'}; for (let i = 0; i < 40; i++) v = {left: v, right: v};"
      " return {cmd: 'fetch_eve_esi', args: v}; })()");
  EXPECT_EQ(shared.status, PageCall::Status::tooLarge);
  EXPECT_EQ(tooLargeArgumentsText(shared.command),
            "invalid args for command `fetch_eve_esi`: the arguments are larger than 1 MiB.");
  EXPECT_EQ(read("({cmd: 'x', args: {text: 'x'.repeat(2 ** 20)}})").status, PageCall::Status::tooLarge);
  EXPECT_EQ(read("({cmd: 'x', args: {list: new Array(2 ** 31)}})").status, PageCall::Status::tooLarge);
  EXPECT_EQ(read("({cmd: 'x', args: {text: 'x'.repeat(2 ** 19)}})").status, PageCall::Status::ok);
}

}  // namespace
}  // namespace orvella::app

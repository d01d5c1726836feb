#include "bridge/command_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "../gateway/local_http_server.h"
#include "../sso/fake_sso.h"
#include "../support/memory_vault.h"
#include "../support/queued_main_thread.h"
#include "files/saved_files.h"
#include "gateway/esi_gateway.h"
#include "listener/sso_listener.h"
#include "opener/open_url_command.h"
#include "sso/sso_texts.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::httpResponse;
using test::kClientId;
using test::kNoProtectedConnection;
using test::LocalHttpServer;
using test::MemoryVault;
using test::QueuedMainThread;
using test::ServerConnection;

class SilentEvents final : public EventSink {
 public:
  void emit(const std::string&, const Json&) override {}
};

class NoOpener final : public UrlOpener {
 public:
  std::optional<std::string> open(const std::string& url, const std::optional<std::string>&) override {
    opened.push_back(url);
    return std::nullopt;
  }
  std::vector<std::string> opened;
};

class CommandDispatcherTest : public ::testing::Test {
 protected:
  HostContext context(GatewayEndpoints endpoints = {}) {
    return HostContext{mainThread, events, opener, vault, ssoState, std::move(endpoints)};
  }

  // Dispatches and waits for the reply; `synchronous` tells whether it came
  // before dispatch returned.
  CommandOutcome call(CommandDispatcher& dispatcher, const std::string& name, const Json& args,
                      bool* synchronous = nullptr) {
    std::optional<CommandOutcome> reply;
    dispatcher.dispatch(name, args, [&reply](CommandOutcome outcome) { reply = std::move(outcome); });
    if (synchronous != nullptr) *synchronous = reply.has_value();
    EXPECT_TRUE(mainThread.runUntil([&reply] { return reply.has_value(); })) << name;
    return reply.value_or(CommandOutcome::failure("<no reply>"));
  }

  QueuedMainThread mainThread;
  SilentEvents events;
  NoOpener opener;
  MemoryVault vault;
  SsoCallbackState ssoState;
};

TEST_F(CommandDispatcherTest, MatchesNamesExactlyAndChecksArgumentsFirst) {
  CommandDispatcher dispatcher(context());
  const std::string client = kClientId;
  const std::string verifier(43, 'v');
  struct Case {
    std::string name;
    std::string args;
    std::string expected;  // "ok:<json>" or the error text
  };
  const Case cases[] = {
      {"refresh_eve_access", R"({"characterId":"90000001"})",
       "invalid args `clientId` for command `refresh_eve_access`: command refresh_eve_access missing required key "
       "clientId"},
      {"refresh_eve_access", R"({"characterId":90000001,"clientId":")" + client + "\"}",
       "invalid args `characterId` for command `refresh_eve_access`: invalid type: integer `90000001`, expected a "
       "string"},
      {"refresh_eve_access", R"({"characterId":" 90000001","clientId":")" + client + "\"}",
       sso_text::kInvalidCharacterId},
      {"refresh_eve_access", R"({"characterId":"90000001","clientId":"0A1B2C3D4E5F60718293A4B5C6D7E8F9"})",
       sso_text::kInvalidClientId},
      {"refresh_eve_access", R"({"characterId":"90000001","clientId":")" + client + "\"}", kNoProtectedConnection},
      {"disconnect_eve_pilot", R"({"characterId":"7","clientId":")" + client + "\"}", R"(ok:{"revoked":false})"},
      {"exchange_eve_authorization_code", R"({"code":"c","codeVerifier":"short","clientId":")" + client + "\"}",
       sso_text::kInvalidSignInReturn},
      {"exchange_eve_authorization_code",
       R"({"code":"c","codeVerifier":")" + verifier + R"(","clientId":"not-a-client"})", sso_text::kInvalidClientId},
      {"save_eve_refresh_token", R"({"record":{"characterId":"7","refreshToken":"new"}})",
       "ORVELLA does not offer a command named `save_eve_refresh_token`."},
      {"load_eve_refresh_token", R"({"characterId":"7"})",
       "ORVELLA does not offer a command named `load_eve_refresh_token`."},
      {"remove_eve_refresh_token", R"({"characterId":"7"})",
       "ORVELLA does not offer a command named `remove_eve_refresh_token`."},
      {"take_sso_callback", "null", "ok:null"},
      {"stop_sso_callback_listener", "{}", "ok:null"},  // nothing waiting: nothing to stop
      {"take_sso_callback", R"({"unexpected":1})", "ok:null"},
      {"take_sso_callback", "[1]",
       "invalid args for command `take_sso_callback`: the arguments must be a JSON object of named values, not a "
       "sequence."},
      {"fetch_zkill_system_activity", R"({"solarSystemId":-1})",
       "invalid args `solarSystemId` for command `fetch_zkill_system_activity`: invalid value: integer `-1`, expected "
       "an unsigned 64-bit integer"},
      {"fetch_zkill_system_activity", R"({"solarSystemId":1.5})",
       "invalid args `solarSystemId` for command `fetch_zkill_system_activity`: invalid type: floating point `1.5`, "
       "expected an unsigned 64-bit integer"},
      {"fetch_zkill_system_activity", R"({"solarSystemId":0})", "ORVELLA rejected an invalid solar-system ID."},
      {"fetch_eve_esi", R"({"characterId":"1"})",
       "invalid args `path` for command `fetch_eve_esi`: command fetch_eve_esi missing required key path"},
      {"fetch_eve_esi", R"({"path":"/v1/characters/1/"})", "ORVELLA rejected an unexpected ESI request path."},
      {"fetch_eve_esi", R"({"path":"/v1/characters/1/","characterId":"1"})",
       "ORVELLA rejected an unexpected ESI request path."},
      {"fetch_eve_esi", R"({"path":"/v4/characters/1/skills/","characterId":7})",
       "invalid args `characterId` for command `fetch_eve_esi`: invalid type: integer `7`, expected a string"},
      {"fetch_eve_esi", R"({"path":"/v4/characters/1/skills/","characterId":"x1"})", sso_text::kInvalidCharacterId},
      // A pilot this run never signed in or refreshed has no token to send.
      {"fetch_eve_esi", R"({"path":"/v4/characters/1/skills/","characterId":"1"})", sso_text::kNoConnection},
      {"plugin:opener|open_url", R"({"url":"https://example.com/","with":null})", "ok:null"},
      {"plugin:opener|open_url", R"({"url":"https://example.com/","with":"firefox"})", kOpenWithRefused},
      {"plugin:opener|open_url", R"({"url":"file:///etc/passwd"})", kUrlOutsideScope},
      {"Fetch_eve_esi", R"({"path":"/v4/characters/1/"})", "ORVELLA does not offer a command named `Fetch_eve_esi`."},
      {"REFRESH_EVE_ACCESS", "{}", "ORVELLA does not offer a command named `REFRESH_EVE_ACCESS`."},
      {"", "{}", "ORVELLA does not offer a command named ``."},
      {"plugin:opener|open_path", R"({"path":"/"})", "ORVELLA does not offer a command named `plugin:opener|open_path`."},
  };
  for (const auto& c : cases) {
    const CommandOutcome outcome = call(dispatcher, c.name, Json::parse(c.args));
    EXPECT_EQ(outcome.ok ? "ok:" + outcome.value.dump() : outcome.error, c.expected) << c.name << " " << c.args;
  }
  EXPECT_TRUE(vault.entries.empty());
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/"});
}

TEST_F(CommandDispatcherTest, PassesTheKeyringsOwnTextOnAndNeverAnEmptyOne) {
  CommandDispatcher dispatcher(context());
  vault.entries["5"] = "token";
  vault.failure = "ORVELLA could not reach the system keyring: no session bus.";
  const Json pilot = {{"characterId", "5"}, {"clientId", kClientId}};
  for (const char* command : {"refresh_eve_access", "disconnect_eve_pilot"}) {
    EXPECT_EQ(call(dispatcher, command, pilot).error, *vault.failure) << command;
  }
  vault.failure = "";
  for (const char* command : {"refresh_eve_access", "disconnect_eve_pilot"}) {
    EXPECT_EQ(call(dispatcher, command, pilot).error, "ORVELLA could not use the system keyring.") << command;
  }
}

// The whole road of a pilot's tokens through the commands, against a scripted
// SSO and ESI: the page gets who the pilot is, ESI gets the token.
TEST_F(CommandDispatcherTest, SignInReadsAndDisconnectNeverHandATokenToThePage) {
  test::FakeSso sso([] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  });
  std::atomic<int> esiStatus{200};
  LocalHttpServer esi([&esiStatus](ServerConnection& connection) {
    connection.send(httpResponse(esiStatus.load(), {}, "{}"));
  });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl(), sso.baseUrl()}));
  std::vector<std::string> replies;
  auto command = [&](const std::string& name, const Json& args) {
    const CommandOutcome outcome = call(dispatcher, name, args);
    replies.push_back(outcome.ok ? outcome.value.dump() : outcome.error);
    return outcome;
  };

  const CommandOutcome endpoint = command("fetch_eve_authorization_endpoint", Json::object());
  EXPECT_EQ(endpoint.value, sso.baseUrl() + "/v2/oauth/authorize");

  const std::string verifier(43, 'v');
  const CommandOutcome pilot = command(
      "exchange_eve_authorization_code",
      Json{{"code", sso.authorize(verifier)}, {"codeVerifier", verifier}, {"clientId", kClientId}});
  ASSERT_TRUE(pilot.ok) << pilot.error;
  EXPECT_EQ(pilot.value["characterId"], "90000001");
  EXPECT_EQ(pilot.value["characterName"], "Aura Vesper");
  EXPECT_EQ(pilot.value["scopes"].size(), 2u);
  EXPECT_TRUE(pilot.value["expiresAt"].get<std::string>().ends_with(".000Z"));

  const Json read = {{"path", "/v4/characters/90000001/skills/"}, {"characterId", "90000001"}};
  ASSERT_TRUE(command("fetch_eve_esi", read).ok);
  ASSERT_TRUE(command("fetch_eve_esi", Json{{"path", "/v2/universe/system_kills/"}}).ok);
  const auto heads = esi.requests();
  ASSERT_EQ(heads.size(), 2u);
  EXPECT_NE(heads[0].find("\r\nAuthorization: Bearer eyJ"), std::string::npos);
  EXPECT_EQ(heads[1].find("Authorization"), std::string::npos);

  // ESI refusing the token makes the next read start from a new grant.
  esiStatus = 401;
  EXPECT_EQ(command("fetch_eve_esi", read).value["status"], 401);
  esiStatus = 200;
  EXPECT_EQ(command("fetch_eve_esi", read).value["status"], 200);
  EXPECT_EQ(sso.grantTypes(), (std::vector<std::string>{"authorization_code", "refresh_token"}));

  const CommandOutcome refreshed =
      command("refresh_eve_access", Json{{"characterId", "90000001"}, {"clientId", kClientId}});
  EXPECT_EQ(refreshed.value["characterId"], "90000001");
  EXPECT_EQ(sso.grantTypes().size(), 2u) << "a token with a lifetime ahead was replaced";

  EXPECT_EQ(command("disconnect_eve_pilot", Json{{"characterId", "90000001"}, {"clientId", kClientId}}).value,
            Json({{"revoked", true}}));
  EXPECT_EQ(command("fetch_eve_esi", read).error, sso_text::kNoConnection);
  EXPECT_TRUE(vault.entries.empty());

  // No reply ever held a refresh token, or anything shaped like an access token.
  for (const std::string& reply : replies) {
    EXPECT_EQ(reply.find("eyJ"), std::string::npos) << reply;
    for (const std::string& token : sso.issuedRefreshTokens()) EXPECT_EQ(reply.find(token), std::string::npos) << reply;
  }
}

TEST_F(CommandDispatcherTest, LocalCommandsAnswerAtOnceAndGatewaysThroughTheMainThread) {
  LocalHttpServer esi([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl()}));

  bool synchronous = false;
  EXPECT_TRUE(call(dispatcher, "take_sso_callback", Json::object(), &synchronous).ok);
  EXPECT_TRUE(synchronous);

  // An unknown extra key is ignored.
  const CommandOutcome outcome =
      call(dispatcher, "fetch_eve_esi", Json{{"path", "/v4/characters/1/skills/"}, {"unknown", 1}}, &synchronous);
  EXPECT_FALSE(synchronous);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.value["status"], 200);
  EXPECT_EQ(outcome.value["body"], "[]");

  const CommandOutcome zkill = call(dispatcher, "fetch_zkill_system_activity", Json{{"solarSystemId", 30000142}});
  EXPECT_TRUE(zkill.ok) << zkill.error;
  EXPECT_EQ(esi.requests().at(1).substr(0, 52), "GET /api/solarSystemID/30000142/pastSeconds/86400/ H");
}

// Counts the copies made of it. A reply copied between threads can end on a
// thread other than the main one, and the page's reply handle and JavaScript
// context it holds may only be released on the main thread.
struct CopyCounter {
  explicit CopyCounter(int& counter) : copies(&counter) {}
  CopyCounter(const CopyCounter& other) : copies(other.copies) { ++*copies; }
  CopyCounter(CopyCounter&&) noexcept = default;
  CopyCounter& operator=(const CopyCounter&) = delete;
  CopyCounter& operator=(CopyCounter&&) = delete;
  int* copies;
};

TEST_F(CommandDispatcherTest, GatewayRepliesAreMovedToTheMainThreadNeverCopied) {
  LocalHttpServer esi([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl()}));
  for (const char* path : {"/v4/characters/1/skills/", "/not/allowed/"}) {
    int copies = 0;
    std::optional<CommandOutcome> reply;
    dispatcher.dispatch("fetch_eve_esi", Json{{"path", path}},
                        [&reply, counter = CopyCounter(copies)](CommandOutcome outcome) { reply = std::move(outcome); });
    ASSERT_TRUE(mainThread.runUntil([&reply] { return reply.has_value(); })) << path;
    EXPECT_EQ(copies, 0) << path;
  }
}

TEST_F(CommandDispatcherTest, GatewayCallsRunSideBySide) {
  // The slow answer waits until the fast request has arrived, which can only
  // happen when both run at once.
  std::mutex mutex;
  std::condition_variable arrived;
  bool fastArrived = false;
  LocalHttpServer esi([&](ServerConnection& connection) {
    if (connection.target() == "/v4/characters/1/slow/") {
      std::unique_lock lock(mutex);
      const bool sawFast = arrived.wait_for(lock, 20s, [&] { return fastArrived; });
      connection.send(httpResponse(200, {}, sawFast ? "slow after fast" : "alone"));
    } else {
      {
        std::lock_guard lock(mutex);
        fastArrived = true;
      }
      arrived.notify_all();
      connection.send(httpResponse(200, {}, "fast"));
    }
  });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl()}), 2);
  std::vector<std::string> bodies;
  for (const char* path : {"/v4/characters/1/slow/", "/v4/characters/1/fast/"}) {
    dispatcher.dispatch("fetch_eve_esi", Json{{"path", path}},
                        [&bodies](CommandOutcome outcome) { bodies.push_back(outcome.value["body"]); });
  }
  ASSERT_TRUE(mainThread.runUntil([&bodies] { return bodies.size() == 2; }));
  std::sort(bodies.begin(), bodies.end());  // either may finish first
  EXPECT_EQ(bodies, (std::vector<std::string>{"fast", "slow after fast"}));
}

TEST_F(CommandDispatcherTest, SlowAnswersDoNotHoldBackOthers) {
  // Four answers trickle in at two bytes a second, more than the pool has
  // threads for; a fifth call is still sent and answered while they go on.
  LocalHttpServer esi([](ServerConnection& connection) {
    if (connection.target() == "/v4/characters/1/fast/") {
      connection.send(httpResponse(200, {}, "fast"));
    } else {
      connection.trickle("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(10000, 'x'), 500ms);
    }
  });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl()}), 4);
  int slowAnswers = 0;
  for (int i = 0; i < 4; ++i) {
    dispatcher.dispatch("fetch_eve_esi", Json{{"path", "/v4/characters/1/slow/"}},
                        [&slowAnswers](CommandOutcome) { ++slowAnswers; });
  }
  for (int i = 0; i < 500 && esi.connectionCount() < 4; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(esi.connectionCount(), 4);
  const CommandOutcome fast = call(dispatcher, "fetch_eve_esi", Json{{"path", "/v4/characters/1/fast/"}});
  EXPECT_EQ(fast.value["body"], "fast");
  EXPECT_EQ(slowAnswers, 0);
}

TEST_F(CommandDispatcherTest, EveryGatewayCallEndsByItsDeadline) {
  LocalHttpServer trickling([](ServerConnection& connection) {
    connection.trickle("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(10000, 'x'), 500ms);
  });
  HostContext host = context(GatewayEndpoints{trickling.baseUrl(), trickling.baseUrl()});
  host.limits.deadline = 2s;
  CommandDispatcher dispatcher(host);
  EXPECT_EQ(call(dispatcher, "fetch_eve_esi", Json{{"path", "/v4/characters/1/skills/"}}).error, kEsiUnreachable);
  EXPECT_EQ(call(dispatcher, "fetch_zkill_system_activity", Json{{"solarSystemId", 30000142}}).error,
            "ORVELLA could not reach zKillboard. Check your internet connection and try again.");
}

TEST_F(CommandDispatcherTest, ClosingAbandonsRunningTransfersWithoutAnswering) {
  LocalHttpServer stalled([](ServerConnection& connection) { connection.waitForClientClose(); });
  bool answered = false;
  const auto started = std::chrono::steady_clock::now();
  {
    CommandDispatcher dispatcher(context(GatewayEndpoints{stalled.baseUrl(), stalled.baseUrl()}));
    for (int i = 0; i < 6; ++i) {  // more than the pool has threads
      dispatcher.dispatch("fetch_eve_esi", Json{{"path", "/v4/characters/1/skills/"}},
                          [&answered](CommandOutcome) { answered = true; });
    }
    for (int i = 0; i < 500 && stalled.connectionCount() < 6; ++i) std::this_thread::sleep_for(10ms);
    ASSERT_EQ(stalled.connectionCount(), 6);
  }
  // The stall limit is two minutes; closing must not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
  EXPECT_EQ(mainThread.pending(), 0u);
  EXPECT_FALSE(answered);
}

// The save dialog as a test answers it: it notes what it was offered and
// returns the file it was told to.
class ScriptedSaveDialog final : public SaveFileDialog {
 public:
  void choose(const std::string& suggestedName, std::function<void(std::optional<std::string>)> chosen) override {
    offered.push_back(suggestedName);
    chosen(answer);
  }
  std::optional<std::string> answer;
  std::vector<std::string> offered;
};

TEST_F(CommandDispatcherTest, SavesFilesOnlyWhereTheDialogSays) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orvella-dispatch-save-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder);
  ScriptedSaveDialog dialog;
  HostContext host = context();
  host.saveDialog = &dialog;
  CommandDispatcher dispatcher(std::move(host));

  // The page may suggest a name, never a place.
  dialog.answer = (folder / "chosen.csv").string();
  for (const char* key : {"path", "directory", "fileName"}) {
    const CommandOutcome refused = call(dispatcher, "choose_save_file", Json{{"suggestedName", "a.csv"}, {key, "/tmp/x.csv"}});
    EXPECT_EQ(refused.error, "ORVELLA saves files only where you choose in the save dialog.") << key;
  }
  EXPECT_TRUE(dialog.offered.empty());
  EXPECT_FALSE(call(dispatcher, "write_save_file", Json{{"saveId", "x"}, {"chunk", "a"}, {"path", "/tmp/x.csv"}}).ok);

  const CommandOutcome chosen = call(dispatcher, "choose_save_file", Json{{"suggestedName", "../../etc/passwd"}});
  ASSERT_TRUE(chosen.ok) << chosen.error;
  EXPECT_EQ(dialog.offered, std::vector<std::string>{"passwd"});
  EXPECT_EQ(chosen.value["chosen"], true);
  EXPECT_EQ(chosen.value["fileName"], "chosen.csv");
  const std::string saveId = chosen.value["saveId"].get<std::string>();
  EXPECT_EQ(call(dispatcher, "write_save_file", Json{{"saveId", saveId}, {"chunk", "a,b\r\n"}}).value, Json(nullptr));
  const CommandOutcome done = call(dispatcher, "write_save_file", Json{{"saveId", saveId}, {"chunk", "1,2\r\n"}, {"last", true}});
  ASSERT_TRUE(done.ok) << done.error;
  EXPECT_EQ(done.value["saved"], true);
  {
    // Closed before the folder is removed: Windows refuses to delete an open file.
    std::ifstream in(folder / "chosen.csv", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "a,b\r\n1,2\r\n");
  }
  EXPECT_EQ(call(dispatcher, "write_save_file", Json{{"saveId", "0123"}, {"chunk", "x"}, {"last", true}}).error, kSaveUnknown);

  // Closed without a choice: nothing to write to.
  dialog.answer.reset();
  EXPECT_EQ(call(dispatcher, "choose_save_file", Json{{"suggestedName", "a.csv"}}).value, (Json{{"chosen", false}}));
  std::filesystem::remove_all(folder);

  // Without a dialog (the command-line runner) nothing is saved.
  CommandDispatcher headless(context());
  EXPECT_EQ(call(headless, "choose_save_file", Json{{"suggestedName", "a.csv"}}).error, "ORVELLA cannot show a save dialog here.");
}

TEST_F(CommandDispatcherTest, PostsAssetNamesForTheNamedPilotOnlyWithTheHostsToken) {
  test::FakeSso sso([] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  });
  LocalHttpServer esi([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl(), sso.baseUrl()}));
  const std::string route = "/v1/characters/90000001/assets/names/";
  const Json pilot = "90000001";

  // Before sign-in the host has no token for the pilot: nothing is sent.
  EXPECT_EQ(call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", {5}}, {"characterId", pilot}}).error,
            sso_text::kNoConnection);
  const std::string verifier(43, 'v');
  ASSERT_TRUE(call(dispatcher, "exchange_eve_authorization_code",
                   Json{{"code", sso.authorize(verifier)}, {"codeVerifier", verifier}, {"clientId", kClientId}})
                  .ok);

  const CommandOutcome sent =
      call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", {1060000000001ULL, 5}}, {"characterId", pilot}});
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.value["status"], 200);
  EXPECT_EQ(sent.value.dump().find("eyJ"), std::string::npos);
  const std::string head = esi.requests().at(0);
  EXPECT_EQ(head.substr(0, 5 + route.size()), "POST " + route);
  EXPECT_NE(head.find("\r\nAuthorization: Bearer eyJ"), std::string::npos);
  EXPECT_NE(head.find("\r\nContent-Type: application/json"), std::string::npos);

  struct Case {
    Json args;
    std::string error;  // empty: any argument error
  };
  const Case refused[] = {
      {Json{{"path", route}, {"itemIds", {1}}}, ""},  // no pilot named
      {Json{{"path", route}, {"itemIds", {1}}, {"accessToken", "t"}}, ""},
      {Json{{"path", "/v1/characters/90000002/assets/names/"}, {"itemIds", {1}}, {"characterId", pilot}},
       kEsiPathRejected},  // another pilot's items
      {Json{{"path", "/v5/characters/90000001/assets/"}, {"itemIds", {1}}, {"characterId", pilot}}, kEsiPathRejected},
      {Json{{"path", route}, {"itemIds", {1}}, {"characterId", "x1"}}, sso_text::kInvalidCharacterId},
      {Json{{"path", route}, {"itemIds", Json::array()}, {"characterId", pilot}}, kEsiNamesRejected},
      {Json{{"path", route}, {"itemIds", {"1"}}, {"characterId", pilot}}, ""},
      {Json{{"path", route}, {"itemIds", {-1}}, {"characterId", pilot}}, ""},
      {Json{{"path", route}, {"itemIds", {1.5}}, {"characterId", pilot}}, ""},
      {Json{{"path", route}, {"itemIds", "[1]"}, {"characterId", pilot}}, ""},
  };
  for (const Case& c : refused) {
    const CommandOutcome outcome = call(dispatcher, "post_eve_esi", c.args);
    EXPECT_FALSE(outcome.ok) << c.args.dump();
    if (!c.error.empty()) {
      EXPECT_EQ(outcome.error, c.error) << c.args.dump();
    }
  }
  Json tooMany = Json::array();
  for (int i = 1; i <= 1001; ++i) tooMany.push_back(i);
  EXPECT_NE(call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", tooMany}, {"characterId", pilot}})
                .error.find("at most 1000"),
            std::string::npos);
  EXPECT_EQ(esi.requests().size(), 1u) << "only the valid call reached ESI";
}

}  // namespace
}  // namespace orvella

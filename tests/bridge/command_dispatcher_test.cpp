#include "bridge/command_dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "bridge/vault_commands.h"
#include "files/saved_files.h"
#include "gateway/esi_gateway.h"
#include "listener/sso_listener.h"
#include "opener/open_url_command.h"

namespace orvella {
namespace {

using namespace std::chrono_literals;
using test::httpResponse;
using test::LocalHttpServer;
using test::ServerConnection;

class QueuedMainThread final : public MainThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    wake_.notify_all();
  }
  // Runs posted tasks until `done` holds; false after the deadline.
  bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!wake_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }
  std::size_t pending() {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
};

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

// Stands in for the system keyring, which the vault's own tests exercise.
class MemoryVault final : public Vault {
 public:
  VaultResult save(const std::string& characterId, std::string& token) override {
    entries[characterId] = token;
    token.assign(token.size(), '\0');
    return {};
  }
  VaultResult load(const std::string& characterId) override {
    if (failure) return {false, {}, *failure};
    auto it = entries.find(characterId);
    if (it == entries.end()) return {false, {}, kNoProtectedConnection};
    return {true, it->second, {}};
  }
  VaultResult remove(const std::string& characterId) override {
    if (failure) return {false, {}, *failure};
    entries.erase(characterId);
    return {};
  }
  std::map<std::string, std::string> entries;
  std::optional<std::string> failure;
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
  vault.entries["90000001"] = "stored-token";
  struct Case {
    std::string name;
    std::string args;
    std::string expected;  // "ok:<json>" or the error text
  };
  const Case cases[] = {
      {"load_eve_refresh_token", R"({"characterId":"90000001"})", R"(ok:"stored-token")"},
      {"load_eve_refresh_token", R"({"characterId":90000001})",
       "invalid args `characterId` for command `load_eve_refresh_token`: invalid type: integer `90000001`, expected "
       "a string"},
      {"load_eve_refresh_token", R"({"characterId":"1"})", kNoProtectedConnection},
      {"load_eve_refresh_token", "null",
       "invalid args `characterId` for command `load_eve_refresh_token`: command load_eve_refresh_token missing "
       "required key characterId"},
      {"save_eve_refresh_token", "{}",
       "invalid args `record` for command `save_eve_refresh_token`: command save_eve_refresh_token missing required "
       "key record"},
      {"save_eve_refresh_token", R"({"record":{"characterId":"7","refreshToken":"new","scopes":"x"},"extra":true})",
       "ok:null"},
      {"remove_eve_refresh_token", R"({"characterId":"never-saved"})", "ok:null"},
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
      {"fetch_eve_esi", R"({"accessToken":"t"})",
       "invalid args `path` for command `fetch_eve_esi`: command fetch_eve_esi missing required key path"},
      {"fetch_eve_esi", R"({"path":"/v1/characters/1/"})", "ORVELLA rejected an unexpected ESI request path."},
      {"fetch_eve_esi", R"({"path":"/v4/characters/1/skills/","accessToken":7})",
       "invalid args `accessToken` for command `fetch_eve_esi`: invalid type: integer `7`, expected a string"},
      {"plugin:opener|open_url", R"({"url":"https://example.com/","with":null})", "ok:null"},
      {"plugin:opener|open_url", R"({"url":"https://example.com/","with":"firefox"})", kOpenWithRefused},
      {"plugin:opener|open_url", R"({"url":"file:///etc/passwd"})", kUrlOutsideScope},
      {"Fetch_eve_esi", R"({"path":"/v4/characters/1/"})", "ORVELLA does not offer a command named `Fetch_eve_esi`."},
      {"LOAD_EVE_REFRESH_TOKEN", "{}", "ORVELLA does not offer a command named `LOAD_EVE_REFRESH_TOKEN`."},
      {"", "{}", "ORVELLA does not offer a command named ``."},
      {"plugin:opener|open_path", R"({"path":"/"})", "ORVELLA does not offer a command named `plugin:opener|open_path`."},
  };
  for (const auto& c : cases) {
    const CommandOutcome outcome = call(dispatcher, c.name, Json::parse(c.args));
    EXPECT_EQ(outcome.ok ? "ok:" + outcome.value.dump() : outcome.error, c.expected) << c.name << " " << c.args;
  }
  EXPECT_EQ(vault.entries.at("7"), "new");
  EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/"});
}

TEST_F(CommandDispatcherTest, PassesTheKeyringsOwnTextOnAndNeverAnEmptyOne) {
  CommandDispatcher dispatcher(context());
  vault.entries["5"] = "token";
  vault.failure = "ORVELLA could not reach the system keyring: no session bus.";
  for (const char* command : {"load_eve_refresh_token", "remove_eve_refresh_token"}) {
    EXPECT_EQ(call(dispatcher, command, Json{{"characterId", "5"}}).error, *vault.failure) << command;
  }
  vault.failure = "";
  EXPECT_EQ(call(dispatcher, "load_eve_refresh_token", Json{{"characterId", "5"}}).error, kNoProtectedConnection);
  EXPECT_EQ(call(dispatcher, "remove_eve_refresh_token", Json{{"characterId", "5"}}).error,
            "ORVELLA could not use the system keyring.");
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
  std::ifstream in(folder / "chosen.csv", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "a,b\r\n1,2\r\n");
  EXPECT_EQ(call(dispatcher, "write_save_file", Json{{"saveId", "0123"}, {"chunk", "x"}, {"last", true}}).error, kSaveUnknown);

  // Closed without a choice: nothing to write to.
  dialog.answer.reset();
  EXPECT_EQ(call(dispatcher, "choose_save_file", Json{{"suggestedName", "a.csv"}}).value, (Json{{"chosen", false}}));
  std::filesystem::remove_all(folder);

  // Without a dialog (the command-line runner) nothing is saved.
  CommandDispatcher headless(context());
  EXPECT_EQ(call(headless, "choose_save_file", Json{{"suggestedName", "a.csv"}}).error, "ORVELLA cannot show a save dialog here.");
}

TEST_F(CommandDispatcherTest, PostsAssetNamesOnlyOnTheirRouteWithAListOfIds) {
  LocalHttpServer esi([](ServerConnection& connection) { connection.send(httpResponse(200, {}, "[]")); });
  CommandDispatcher dispatcher(context(GatewayEndpoints{esi.baseUrl(), esi.baseUrl()}));
  const std::string route = "/v1/characters/90000004/assets/names/";
  const CommandOutcome sent = call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", {1060000000001ULL, 5}}});
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.value["status"], 200);
  EXPECT_EQ(esi.requests().at(0).substr(0, 5), "POST ");

  EXPECT_EQ(call(dispatcher, "post_eve_esi", Json{{"path", "/v5/characters/90000004/assets/"}, {"itemIds", {1}}}).error,
            kEsiPathRejected);
  EXPECT_EQ(call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", Json::array()}}).error, kEsiNamesRejected);
  for (const Json& ids : {Json{"1"}, Json{-1}, Json{1.5}, Json{Json::array()}, Json("[1]")}) {
    EXPECT_FALSE(call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", ids}}).ok) << ids.dump();
  }
  Json tooMany = Json::array();
  for (int i = 1; i <= 1001; ++i) tooMany.push_back(i);
  EXPECT_NE(call(dispatcher, "post_eve_esi", Json{{"path", route}, {"itemIds", tooMany}}).error.find("at most 1000"),
            std::string::npos);
  EXPECT_EQ(esi.requests().size(), 1u) << "only the valid call reached ESI";
}

}  // namespace
}  // namespace orvella

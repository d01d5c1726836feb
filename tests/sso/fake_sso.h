#pragma once
// A scripted EVE SSO on a loopback port: metadata, key set, a token endpoint
// with PKCE and rotating refresh tokens, and revocation. Tests set how it
// answers and read what it was sent.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../gateway/local_http_server.h"
#include "test_signer.h"

namespace orvella::test {

class FakeSso {
 public:
  using Clock = std::function<std::int64_t()>;
  explicit FakeSso(Clock now);

  std::string baseUrl() const { return server_.baseUrl(); }

  // One form POST the token or revocation endpoint received.
  struct Post {
    std::string path;
    std::map<std::string, std::string> fields;
  };

  // How it answers; change under lock() or between calls.
  struct Script {
    std::string character = "90000001";
    std::string name = "Aura Vesper";
    std::int64_t lifetime = 1200;
    std::optional<std::string> issuer;  // the token's `iss`; the base URL when unset
    int tokenStatus = 200;              // another status answers every grant with it
    int revokeStatus = 200;
    bool holdTokenAnswers = false;      // token answers wait until released
    std::size_t refreshTokenBytes = 0;  // a refresh token of this length instead of a normal one
  };
  Script& script() { return script_; }
  std::mutex& lock() { return mutex_; }

  // Lets token answers held back by holdTokenAnswers go.
  void release();

  std::vector<Post> posts();
  std::vector<std::string> grantTypes();
  std::set<std::string> activeRefreshTokens();
  std::vector<std::string> issuedRefreshTokens();
  void revokeEverything();

  // An authorization code for the verifier, as if the pilot had consented.
  std::string authorize(const std::string& verifier);

 private:
  void handle(ServerConnection& connection);
  std::string issueTokens();

  Clock now_;
  TestSigner signer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Script script_;
  std::vector<Post> posts_;
  std::map<std::string, std::string> codes_;  // code -> verifier
  std::set<std::string> active_;
  std::vector<std::string> issued_;
  bool released_ = false;
  int counter_ = 0;
  LocalHttpServer server_;  // last: it calls handle() until it is gone
};

// "0a1b…": the client ID the fake accepts.
inline constexpr const char* kClientId = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";

}  // namespace orvella::test

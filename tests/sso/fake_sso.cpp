#include "fake_sso.h"

#include <chrono>

namespace orvella::test {
namespace {

std::string decodeForm(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::map<std::string, std::string> formFields(std::string_view body) {
  std::map<std::string, std::string> fields;
  while (!body.empty()) {
    const auto amp = body.find('&');
    const auto pair = body.substr(0, amp);
    const auto eq = pair.find('=');
    fields[decodeForm(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : decodeForm(pair.substr(eq + 1));
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
  }
  return fields;
}

std::string json(int status, const Json& body) {
  return httpResponse(status, {"Content-Type: application/json", "Connection: close"}, body.dump());
}

}  // namespace

FakeSso::FakeSso(Clock now)
    : now_(std::move(now)), server_([this](ServerConnection& connection) { handle(connection); }) {}

void FakeSso::release() {
  std::lock_guard guard(mutex_);
  released_ = true;
  changed_.notify_all();
}

std::vector<FakeSso::Post> FakeSso::posts() {
  std::lock_guard guard(mutex_);
  return posts_;
}

std::vector<std::string> FakeSso::grantTypes() {
  std::vector<std::string> types;
  for (const Post& post : posts()) {
    if (post.path == "/v2/oauth/token") types.push_back(post.fields.count("grant_type") ? post.fields.at("grant_type") : "");
  }
  return types;
}

std::set<std::string> FakeSso::activeRefreshTokens() {
  std::lock_guard guard(mutex_);
  return active_;
}

std::vector<std::string> FakeSso::issuedRefreshTokens() {
  std::lock_guard guard(mutex_);
  return issued_;
}

void FakeSso::revokeEverything() {
  std::lock_guard guard(mutex_);
  active_.clear();
}

std::string FakeSso::authorize(const std::string& verifier) {
  std::lock_guard guard(mutex_);
  const std::string code = "code-" + std::to_string(++counter_);
  codes_[code] = verifier;
  return code;
}

std::string FakeSso::issueTokens() {
  std::string refresh = "rt-" + std::to_string(++counter_) + "-Zm9v/YmFy+";
  if (script_.refreshTokenBytes > 0) refresh.resize(script_.refreshTokenBytes, 'r');
  active_.insert(refresh);
  issued_.push_back(refresh);
  const std::int64_t now = now_();
  Json claims = eveClaims(script_.issuer.value_or(server_.baseUrl()), now, script_.character, script_.name);
  claims["exp"] = now + script_.lifetime;
  claims["jti"] = "token-" + std::to_string(counter_);
  return Json{{"access_token", signer_.sign(claims)},
              {"expires_in", script_.lifetime},
              {"token_type", "Bearer"},
              {"refresh_token", refresh}}
      .dump();
}

void FakeSso::handle(ServerConnection& connection) {
  const std::string target = connection.target();
  const std::string base = server_.baseUrl();
  if (target == "/.well-known/oauth-authorization-server") {
    connection.send(json(200, {{"issuer", base},
                               {"authorization_endpoint", base + "/v2/oauth/authorize"},
                               {"token_endpoint", base + "/v2/oauth/token"},
                               {"jwks_uri", base + "/oauth/jwks"},
                               {"revocation_endpoint", base + "/v2/oauth/revoke"}}));
    return;
  }
  if (target == "/oauth/jwks") {
    connection.send(json(200, {{"keys", Json::array({signer_.jwk()})}}));
    return;
  }
  const auto fields = formFields(connection.body());
  std::unique_lock guard(mutex_);
  posts_.push_back({target, fields});
  auto field = [&fields](const char* name) { return fields.count(name) ? fields.at(name) : std::string(); };
  if (target == "/v2/oauth/revoke") {
    if (script_.revokeStatus == 200) active_.erase(field("token"));
    const int status = script_.revokeStatus;
    guard.unlock();
    connection.send(httpResponse(status, {"Connection: close"}, ""));
    return;
  }
  if (target != "/v2/oauth/token") {
    guard.unlock();
    connection.send(json(404, {{"error", "not_found"}}));
    return;
  }
  if (script_.holdTokenAnswers) changed_.wait_for(guard, std::chrono::seconds(20), [this] { return released_; });

  std::string answer;
  if (field("client_id") != kClientId) {
    answer = json(401, {{"error", "invalid_client"}});
  } else if (script_.tokenStatus != 200) {
    answer = json(script_.tokenStatus, {{"error", "server_error"}});
  } else if (field("grant_type") == "authorization_code") {
    auto code = codes_.find(field("code"));
    const bool valid = code != codes_.end() && code->second == field("code_verifier") &&
                       field("redirect_uri") == "http://localhost:8765/callback";
    if (code != codes_.end()) codes_.erase(code);
    answer = valid ? httpResponse(200, {"Content-Type: application/json"}, issueTokens())
                   : json(400, {{"error", "invalid_grant"}});
  } else if (field("grant_type") == "refresh_token" && active_.erase(field("refresh_token")) == 1) {
    answer = httpResponse(200, {"Content-Type: application/json"}, issueTokens());
  } else {
    answer = json(400, {{"error", "invalid_grant"}, {"error_description", "Token missing/expired."}});
  }
  guard.unlock();
  connection.send(answer);
}

}  // namespace orvella::test

// Arbitrary bytes as EVE SSO's token endpoint answer. The host reads that
// answer with its own small JSON reader (so the tokens never pass through a
// library's scratch buffers): it must never crash, and wherever the JSON
// library reads the same text as a complete token answer, it must read the
// same four values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/json.h"
#include "sso/token_response.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

int depthOf(const orvella::Json& value) {
  int deepest = 0;
  if (value.is_structured()) {
    for (const auto& member : value) deepest = std::max(deepest, depthOf(member));
    return deepest + 1;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvella;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tokens = readTokenResponse(text);
  if (tokens) {
    check(!tokens->accessToken.empty() && !tokens->refreshToken.empty() && !tokens->tokenType.empty());
  }
  (void)oauthErrorCode(text);

  const Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_object() || depthOf(parsed) > 16) return 0;
  auto string = [&parsed](const char* key) -> const std::string* {
    auto it = parsed.find(key);
    return it != parsed.end() && it->is_string() && !it->get_ref<const std::string&>().empty()
               ? &it->get_ref<const std::string&>()
               : nullptr;
  };
  const auto expires = parsed.find("expires_in");
  const bool complete = string("access_token") && string("refresh_token") && string("token_type") &&
                        expires != parsed.end() && expires->is_number();
  if (!complete) return 0;
  check(tokens.has_value());
  check(tokens->accessToken.view() == *string("access_token"));
  check(tokens->refreshToken.view() == *string("refresh_token"));
  check(tokens->tokenType == *string("token_type"));
  check(tokens->expiresIn == expires->get<double>());
  return 0;
}

// Arbitrary bytes as the first read from a connection to the sign-in return
// port: the handling must never crash, and what it keeps must be sound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/json.h"
#include "common/utf8_text.h"
#include "listener/callback_request.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool isUnicodeScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvella;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Decoding always yields Unicode scalars, and re-encoding then decoding is lossless.
  const std::u32string decoded = decodeUtf8Lenient(bytes);
  check(decoded.size() <= size);
  for (char32_t c : decoded) check(isUnicodeScalar(c));
  check(decodeUtf8Lenient(encodeUtf8(decoded)) == decoded);

  const std::string target = requestTargetOf(bytes);
  check(target.size() <= size * 3);
  for (char32_t c : decodeUtf8Lenient(target)) check(!isUnicodeWhitespace(c));

  if (const auto url = callbackUrlFor(target)) {
    check(target.starts_with("/callback"));
    check(*url == std::string(kSsoReturnOrigin) + target);
    // The event payload must serialise: the URL is valid UTF-8.
    (void)Json(*url).dump();
  } else {
    check(!target.starts_with("/callback"));
  }
  return 0;
}

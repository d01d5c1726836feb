// Arbitrary bytes as a server's answer: a block of header lines, a blank line,
// then the body. Runs the gateway's response handling on it: header fields,
// gzip removal within the body limit, UTF-8 repair and the JSON record the
// page receives. Nothing may crash, grow past the limit or produce text that
// is not valid UTF-8 (the strict serialiser below throws on that).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf8_text.h"
#include "gateway/gateway_response.h"
#include "gateway/gzip_decoding.h"
#include "gateway/response_headers.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr std::size_t kLimit = 64 * 1024;  // small, so the fuzzer reaches it

bool isReadable(const std::string& value) {
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (!((byte >= 0x20 && byte <= 0x7E) || byte == '\t')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvella;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find("\r\n\r\n");
  const std::string_view head = input.substr(0, split);
  const std::string_view body = split == std::string_view::npos ? std::string_view() : input.substr(split + 4);

  ResponseHeaders headers;
  std::size_t start = 0;
  while (start <= head.size()) {
    const std::size_t end = std::min(head.find("\r\n", start), head.size());
    if (auto header = parseHeaderLine(head.substr(start, end - start))) headers.push_back(std::move(*header));
    start = end + 2;
  }

  GatewayResponse response;
  response.status = 200;
  readHeaderFields(headers, response);
  for (const auto* field : {&response.etag, &response.expires, &response.retryAfter, &response.errorLimitRemaining,
                            &response.pages, &response.errorLimitReset}) {
    if (*field) check(isReadable(**field));
  }

  std::string content(body);
  if (std::optional<std::string> decoded = gunzip(body, kLimit)) {
    check(decoded->size() <= kLimit);
    content = std::move(*decoded);
  }
  response.body = toValidUtf8(content);
  check(response.body.size() <= 3 * content.size());
  check(toValidUtf8(response.body) == response.body);  // repaired text stays as it is
  bool ascii = true;
  for (char c : content) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) check(response.body == content);
  (void)toJson(std::move(response)).dump();  // strict: throws (and fails) on invalid UTF-8
  return 0;
}

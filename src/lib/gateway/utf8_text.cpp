#include "gateway/utf8_text.h"

namespace orvella {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// Length of the sequence a lead byte starts and the range its second byte must
// fall in (this excludes overlong forms, surrogates and code points above U+10FFFF).
struct LeadByte {
  int length;
  unsigned char secondLow;
  unsigned char secondHigh;
};

LeadByte classify(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if ((byte >= 0xE1 && byte <= 0xEC) || byte == 0xEE || byte == 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      text.push_back(static_cast<char>(lead));
      ++i;
      continue;
    }
    const LeadByte kind = classify(lead);
    if (kind.length == 0) {
      text.append(kReplacement);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool valid = next < size && static_cast<unsigned char>(bytes[next]) >= kind.secondLow &&
                 static_cast<unsigned char>(bytes[next]) <= kind.secondHigh;
    if (valid) {
      ++next;
      while (next < i + static_cast<std::size_t>(kind.length)) {
        if (next >= size || !isContinuation(static_cast<unsigned char>(bytes[next]))) {
          valid = false;
          break;
        }
        ++next;
      }
    }
    if (valid) {
      text.append(bytes.substr(i, static_cast<std::size_t>(kind.length)));
    } else {
      // Replace the valid prefix as one unit and resume at the offending byte.
      text.append(kReplacement);
    }
    i = next;
  }
  return text;
}

}  // namespace orvella

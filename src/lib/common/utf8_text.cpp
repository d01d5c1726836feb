#include "common/utf8_text.h"

namespace orvella {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr char32_t kReplacementCodePoint = 0xFFFD;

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

// Walks the bytes once, handing each valid sequence to `keep` and each maximal
// invalid one to `replace`.
template <typename Keep, typename Replace>
void repair(std::string_view bytes, Keep keep, Replace replace) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    // Runs of ASCII pass through in one piece.
    std::size_t ascii = i;
    while (ascii < size && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    if (ascii > i) {
      keep(bytes.substr(i, ascii - i));
      i = ascii;
      continue;
    }
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const LeadByte kind = classify(lead);
    if (kind.length == 0) {
      replace();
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
      keep(bytes.substr(i, static_cast<std::size_t>(kind.length)));
    } else {
      // Replace the valid prefix as one unit and resume at the offending byte.
      replace();
    }
    i = next;
  }
}

// The code point of one valid multi-byte sequence (as `repair` hands them over).
char32_t codePointOf(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  char32_t codePoint = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    codePoint = (codePoint << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return codePoint;
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
  // Measure first: a body of invalid bytes grows threefold, and growing the
  // text step by step would hold twice that for a moment.
  std::size_t length = 0;
  repair(bytes, [&length](std::string_view run) { length += run.size(); },
         [&length] { length += kReplacement.size(); });
  std::string text;
  text.reserve(length);
  repair(bytes, [&text](std::string_view run) { text.append(run); }, [&text] { text.append(kReplacement); });
  return text;
}

std::u32string decodeUtf8Lenient(std::string_view bytes) {
  std::u32string text;
  text.reserve(bytes.size());
  repair(
      bytes,
      [&text](std::string_view run) {
        if (static_cast<unsigned char>(run[0]) < 0x80) {
          for (char c : run) text.push_back(static_cast<unsigned char>(c));
        } else {
          text.push_back(codePointOf(run));
        }
      },
      [&text] { text.push_back(kReplacementCodePoint); });
  return text;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace orvella

#include "sso/token_response.h"

#include <charconv>
#include <cmath>

#include "common/utf8_text.h"
#include "sso/sso_json.h"

namespace orvella {
namespace {

constexpr int kMaxNesting = 16;

// A forward-only reader of one JSON text (RFC 8259). Strings that matter are
// decoded into the caller's buffer; everything else is only stepped over.
class JsonScanner {
 public:
  explicit JsonScanner(std::string_view text) : text_(text) {}

  bool atEnd() {
    skipSpace();
    return pos_ == text_.size();
  }
  bool consume(char c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  char peek() {
    skipSpace();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  // Appends the decoded string at the cursor to `out` (SecretText or std::string).
  template <typename Out>
  bool readString(Out& out) {
    if (!consume('"')) return false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) return false;
      const char escape = text_[pos_++];
      switch (escape) {
        case '"': case '\\': case '/': out.push_back(escape); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          auto unit = hex4();
          if (!unit) return false;
          std::uint32_t code = *unit;
          if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') return false;
            pos_ += 2;
            auto low = hex4();
            if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
          }
          // One code point: a few bytes, never the whole secret.
          out.append(encodeUtf8(std::u32string(1, static_cast<char32_t>(code))));
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  std::optional<double> readNumber() {
    skipSpace();
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '0') {
      ++pos_;
    } else if (!digits()) {
      return std::nullopt;
    }
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (!digits()) return std::nullopt;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (!digits()) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    // Out of range would be infinite in JavaScript: not a usable number either.
    if (error != std::errc() || end != text_.data() + pos_ || !std::isfinite(value)) return std::nullopt;
    return value;
  }

  bool skipValue(int depth = 0) {
    if (depth > kMaxNesting) return false;
    switch (peek()) {
      case '"': {
        Discard discard;
        return readString(discard);
      }
      case '{':
        consume('{');
        if (consume('}')) return true;
        do {
          Discard key;
          if (!readString(key) || !consume(':') || !skipValue(depth + 1)) return false;
        } while (consume(','));
        return consume('}');
      case '[':
        consume('[');
        if (consume(']')) return true;
        do {
          if (!skipValue(depth + 1)) return false;
        } while (consume(','));
        return consume(']');
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return readNumber().has_value();
    }
  }

 private:
  struct Discard {
    void push_back(char) {}
    void append(std::string_view) {}
  };

  void skipSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }
  bool digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ > start;
  }
  bool literal(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }
  std::optional<std::uint32_t> hex4() {
    if (pos_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else return std::nullopt;
    }
    return value;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<TokenSet> readTokenResponse(std::string_view text) {
  JsonScanner scanner(text);
  TokenSet tokens;
  bool haveExpiry = false;
  // A later duplicate member wins, as it does for JSON.parse.
  auto readSecret = [&scanner](SecretText& out) {
    out.clear();
    if (scanner.peek() != '"') return scanner.skipValue();  // not a string: counts as missing
    out.reserve(4096);  // far above any real token; a longer one grows with wiping
    return scanner.readString(out);
  };
  if (!scanner.consume('{')) return std::nullopt;
  if (!scanner.consume('}')) {
    do {
      std::string key;
      if (scanner.peek() != '"' || !scanner.readString(key) || !scanner.consume(':')) return std::nullopt;
      bool ok = true;
      if (key == "access_token") {
        ok = readSecret(tokens.accessToken);
      } else if (key == "refresh_token") {
        ok = readSecret(tokens.refreshToken);
      } else if (key == "token_type") {
        tokens.tokenType.clear();
        ok = scanner.peek() == '"' ? scanner.readString(tokens.tokenType) : scanner.skipValue();
      } else if (key == "expires_in") {
        const char first = scanner.peek();
        if (first == '-' || (first >= '0' && first <= '9')) {
          const auto number = scanner.readNumber();
          ok = number.has_value();
          haveExpiry = ok;
          tokens.expiresIn = number.value_or(0);
        } else {  // a string or anything else: counts as missing
          haveExpiry = false;
          ok = scanner.skipValue();
        }
      } else {
        ok = scanner.skipValue();
      }
      if (!ok) return std::nullopt;
    } while (scanner.consume(','));
    if (!scanner.consume('}')) return std::nullopt;
  }
  if (!scanner.atEnd()) return std::nullopt;
  if (tokens.accessToken.empty() || tokens.refreshToken.empty() || tokens.tokenType.empty() || !haveExpiry) {
    return std::nullopt;
  }
  return tokens;
}

std::string oauthErrorCode(std::string_view text) {
  const std::optional<Json> answer = parseSsoJsonObject(text);
  if (!answer) return {};
  return nonEmptyString(*answer, "error").value_or("");
}

}  // namespace orvella

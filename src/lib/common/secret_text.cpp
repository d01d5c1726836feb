#include "common/secret_text.h"

#include <algorithm>

#include "common/secure_wipe.h"

namespace orvella {

SecretText::SecretText(std::string_view text) {
  text_.reserve(text.size());
  text_.assign(text);
}

SecretText::~SecretText() { secureWipe(text_); }

SecretText::SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {
  // A short text moves by copying the bytes kept inside the string itself.
  secureWipe(other.text_);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    secureWipe(text_);
    text_ = std::move(other.text_);
    secureWipe(other.text_);
  }
  return *this;
}

void SecretText::reserve(std::size_t bytes) {
  if (bytes <= text_.capacity()) return;
  std::string grown;
  grown.reserve(bytes);
  grown.assign(text_);
  secureWipe(text_);
  text_.swap(grown);
}

void SecretText::append(std::string_view text) {
  if (text_.size() + text.size() > text_.capacity()) reserve(std::max(text_.capacity() * 2, text_.size() + text.size()));
  text_.append(text);
}

void SecretText::clear() { secureWipe(text_); }

SecretText SecretText::adopt(std::string& text) {
  SecretText secret(text);
  secureWipe(text);
  return secret;
}

}  // namespace orvella

#pragma once
// A token held in host memory. Its bytes are overwritten whenever a buffer that
// held them is let go: when it grows, moves or is dropped. Copies are explicit.
#include <cstddef>
#include <string>
#include <string_view>

namespace orvella {

class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string_view text);
  ~SecretText();

  SecretText(SecretText&& other) noexcept;
  SecretText& operator=(SecretText&& other) noexcept;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;

  SecretText copy() const { return SecretText(view()); }

  std::string_view view() const { return text_; }
  const char* data() const { return text_.data(); }
  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  // Room for `bytes` in all, so appending up to there keeps one buffer.
  void reserve(std::size_t bytes);
  void append(std::string_view text);
  void push_back(char c) { append(std::string_view(&c, 1)); }
  void clear();  // wipes

  // Takes a plain string over; its buffer is wiped either way.
  static SecretText adopt(std::string& text);

 private:
  std::string text_;
};

}  // namespace orvella

#pragma once
// What every host operation hands back: a value, or a bare error sentence.
// Failures never carry codes or structure; the text is the whole error.
#include <string>
#include <utility>
#include <variant>

namespace orvella {

// The value of an operation that only succeeds or fails.
using Done = std::monostate;

template <typename T = Done>
struct Outcome {
  bool ok = true;
  T value{};          // meaningful when ok
  std::string error;  // meaningful when !ok

  static Outcome success(T v = T{}) { return {true, std::move(v), {}}; }
  static Outcome failure(std::string text) { return {false, T{}, std::move(text)}; }
};

}  // namespace orvella

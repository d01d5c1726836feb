#pragma once
#include <string>
#include <utility>

#include "bridge/json.h"

namespace orvella {

// The result of one host command: a JSON value, or a bare error sentence.
// Failures never carry codes or structure; the text is the whole error.
struct CommandOutcome {
  bool ok = true;
  Json value;         // meaningful when ok
  std::string error;  // meaningful when !ok

  static CommandOutcome success(Json v = nullptr) { return {true, std::move(v), {}}; }
  static CommandOutcome failure(std::string text) { return {false, nullptr, std::move(text)}; }
};

}  // namespace orvella

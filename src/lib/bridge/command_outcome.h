#pragma once
// The answer of one host command as the page receives it: a JSON value, or a
// bare error sentence. Subsystems return their own outcomes; these adapters
// turn them into command outcomes.
#include <optional>
#include <string>
#include <utility>

#include "common/json.h"
#include "common/outcome.h"

namespace orvella {

using CommandOutcome = Outcome<Json>;

// `toJson` turns a successful value into the reply; a failure keeps its sentence.
template <typename T, typename ToJson>
CommandOutcome toCommandOutcome(Outcome<T>&& outcome, ToJson toJson) {
  if (!outcome.ok) return CommandOutcome::failure(std::move(outcome.error));
  return CommandOutcome::success(toJson(std::move(outcome.value)));
}

// Success without a value answers null.
inline CommandOutcome toCommandOutcome(Outcome<Done>&& outcome) {
  return toCommandOutcome(std::move(outcome), [](Done) { return Json(nullptr); });
}

// A text that may be missing answers a string or null.
inline CommandOutcome toCommandOutcome(Outcome<std::optional<std::string>>&& outcome) {
  return toCommandOutcome(std::move(outcome),
                          [](std::optional<std::string>&& text) { return text ? Json(std::move(*text)) : Json(nullptr); });
}

}  // namespace orvella

#pragma once
// Reading a command call the page posted (a JavaScript value) without letting
// it hurt the host. The value is walked directly, never printed as JSON
// first: JSON would write an object the call refers to twice out twice, so a
// call a few dozen levels deep, each level naming the one below twice, would
// grow to gigabytes before any limit could look at it.
#include <jsc/jsc.h>

#include <cstddef>
#include <string>

#include "common/json.h"

namespace orvella::app {

// The most a call's arguments may hold, counted as their JSON text would be.
inline constexpr std::size_t kMaxArgumentBytes = 1 << 20;

struct PageCall {
  enum class Status { ok, unreadable, tooDeep, tooLarge };
  Status status = Status::unreadable;
  std::string command;        // when not unreadable
  Json args = Json::object();  // when ok; may hold a token, wipe it when done
};

// {cmd: string, args: object (absent or null for none)}, read as JSON reads
// it (members that are undefined or functions left out, NaN as null), with
// arguments at most kMaxJsonNesting levels deep, the call included, and
// kMaxArgumentBytes large.
PageCall readPageCall(JSCValue* message);

// The "invalid args" sentence for arguments larger than kMaxArgumentBytes.
std::string tooLargeArgumentsText(const std::string& command);

}  // namespace orvella::app

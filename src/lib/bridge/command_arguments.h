#pragma once
// Reads the named arguments of one host command from its JSON object. Every
// mismatch becomes the bridge's generic "invalid args" sentence, naming the
// key and the command, before the command itself runs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/json.h"

namespace orvella {

class InvalidArguments : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommandArguments {
 public:
  // Null (or absent) arguments read as an empty object; any other non-object
  // throws InvalidArguments.
  CommandArguments(const std::string& command, const Json& args);

  std::string requiredString(const char* key) const;
  // Absent or null: not given.
  std::optional<std::string> optionalString(const char* key) const;
  std::uint64_t requiredUnsigned64(const char* key) const;
  // A JSON list of at most `maxCount` unsigned 64-bit integers.
  std::vector<std::uint64_t> requiredUnsignedList(const char* key, std::size_t maxCount) const;
  bool optionalBool(const char* key, bool fallback) const;

 private:
  const Json& require(const char* key) const;
  [[noreturn]] void fail(const char* key, const std::string& detail) const;

  std::string command_;
  const Json* object_;
};

// Describes a JSON value the way argument errors mention it: "integer `5`",
// "a string", "null", "a map" ...
std::string describeJsonValue(const Json& value);

}  // namespace orvella

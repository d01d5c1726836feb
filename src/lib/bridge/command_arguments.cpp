#include "bridge/command_arguments.h"

namespace orvella {
namespace {

const Json& emptyObject() {
  static const Json empty = Json::object();
  return empty;
}

}  // namespace

std::string describeJsonValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case Json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case Json::value_t::string:
      // Never echo string contents: a misplaced value may be a token.
      return "a string";
    case Json::value_t::array:
      return "a sequence";
    case Json::value_t::object:
      return "a map";
    default:
      return "an unsupported value";
  }
}

CommandArguments::CommandArguments(const std::string& command, const Json& args) : command_(command) {
  if (args.is_null()) {
    object_ = &emptyObject();
  } else if (args.is_object()) {
    object_ = &args;
  } else {
    throw InvalidArguments("invalid args for command `" + command +
                           "`: the arguments must be a JSON object of named values, not " +
                           describeJsonValue(args) + ".");
  }
}

void CommandArguments::fail(const char* key, const std::string& detail) const {
  throw InvalidArguments("invalid args `" + std::string(key) + "` for command `" + command_ + "`: " + detail);
}

const Json& CommandArguments::require(const char* key) const {
  auto it = object_->find(key);
  if (it == object_->end()) fail(key, "command " + command_ + " missing required key " + key);
  return *it;
}

std::string CommandArguments::requiredString(const char* key) const {
  const Json& value = require(key);
  if (!value.is_string()) fail(key, "invalid type: " + describeJsonValue(value) + ", expected a string");
  return value.get<std::string>();
}

std::optional<std::string> CommandArguments::optionalString(const char* key) const {
  auto it = object_->find(key);
  if (it == object_->end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) fail(key, "invalid type: " + describeJsonValue(*it) + ", expected a string");
  return it->get<std::string>();
}

std::uint64_t CommandArguments::requiredUnsigned64(const char* key) const {
  const Json& value = require(key);
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    // Parsed text stores non-negative integers as unsigned; values built in
    // code may be signed.
    const auto signedValue = value.get<std::int64_t>();
    if (signedValue >= 0) return static_cast<std::uint64_t>(signedValue);
    fail(key, "invalid value: " + describeJsonValue(value) + ", expected an unsigned 64-bit integer");
  }
  fail(key, "invalid type: " + describeJsonValue(value) + ", expected an unsigned 64-bit integer");
}

std::vector<std::uint64_t> CommandArguments::requiredUnsignedList(const char* key, std::size_t maxCount) const {
  const Json& value = require(key);
  if (!value.is_array()) fail(key, "invalid type: " + describeJsonValue(value) + ", expected a list of unsigned integers");
  if (value.size() > maxCount) {
    fail(key, "invalid length " + std::to_string(value.size()) + ", expected at most " + std::to_string(maxCount));
  }
  std::vector<std::uint64_t> list;
  list.reserve(value.size());
  for (const Json& item : value) {
    if (item.is_number_unsigned()) {
      list.push_back(item.get<std::uint64_t>());
    } else if (item.is_number_integer() && item.get<std::int64_t>() >= 0) {
      list.push_back(static_cast<std::uint64_t>(item.get<std::int64_t>()));
    } else {
      fail(key, "invalid entry: " + describeJsonValue(item) + ", expected an unsigned integer");
    }
  }
  return list;
}

bool CommandArguments::optionalBool(const char* key, bool fallback) const {
  auto it = object_->find(key);
  if (it == object_->end() || it->is_null()) return fallback;
  if (!it->is_boolean()) fail(key, "invalid type: " + describeJsonValue(*it) + ", expected a boolean");
  return it->get<bool>();
}

}  // namespace orvella

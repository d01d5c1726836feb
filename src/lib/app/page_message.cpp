#include "app/page_message.h"

#include <string.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "bridge/bounded_json.h"
#include "common/secure_wipe.h"

namespace orvella::app {
namespace {

// What a number, a literal or a bracket pair counts towards the size; a text
// counts its bytes and quotes.
constexpr std::size_t kValueBytes = 8;

struct JsValue {
  JSCValue* value;
  explicit JsValue(JSCValue* v) : value(v) {}
  ~JsValue() {
    if (value != nullptr) g_object_unref(value);
  }
  JsValue(const JsValue&) = delete;
  JsValue& operator=(const JsValue&) = delete;
};

bool isLeftOut(JSCValue* value) { return jsc_value_is_undefined(value) || jsc_value_is_function(value); }

// A number as JSON text would carry it: whole numbers as integers, NaN and
// the infinities as null.
Json numberJson(double number) {
  if (!std::isfinite(number)) return nullptr;
  if (std::trunc(number) == number) {
    if (number >= 0 && number < 18446744073709551616.0) return static_cast<std::uint64_t>(number);
    if (number < 0 && number >= -9223372036854775808.0) return static_cast<std::int64_t>(number);
  }
  return number;
}

// The page's text as UTF-8; the copy WebKit hands over is wiped (it may be a token).
std::string textOf(JSCValue* value) {
  gsize size = 0;
  auto* data = static_cast<char*>(g_bytes_unref_to_data(jsc_value_to_string_as_bytes(value), &size));
  std::string text(data, size);
  explicit_bzero(data, size);
  g_free(data);
  return text;
}

class Reader {
 public:
  PageCall::Status status = PageCall::Status::ok;

  // Reads `value`, found `depth` levels below the call itself, into `out`.
  // False once a limit has stopped the reading.
  bool read(JSCValue* value, int depth, Json& out) {
    if (jsc_value_is_string(value)) {
      std::string text = textOf(value);
      if (!spend(text.size() + 2)) {
        secureWipe(text);
        return false;
      }
      out = std::move(text);
      return true;
    }
    if (!spend(kValueBytes)) return false;
    if (jsc_value_is_number(value)) {
      out = numberJson(jsc_value_to_double(value));
    } else if (jsc_value_is_boolean(value)) {
      out = jsc_value_to_boolean(value) != FALSE;
    } else if (jsc_value_is_array(value) || jsc_value_is_typed_array(value)) {
      return depthAllowed(depth) && readIndexed(value, depth, out);
    } else if (jsc_value_is_array_buffer(value)) {
      out = Json::object();  // JSON shows no bytes of a buffer
    } else if (jsc_value_is_object(value) && !isLeftOut(value)) {
      return depthAllowed(depth) && readObject(value, depth, out);
    } else {
      out = nullptr;  // null, and in an array what JSON leaves out elsewhere
    }
    return true;
  }

 private:
  bool spend(std::size_t bytes) {
    used_ += bytes;
    if (used_ <= kMaxArgumentBytes) return true;
    status = PageCall::Status::tooLarge;
    return false;
  }

  bool depthAllowed(int depth) {
    if (depth < kMaxJsonNesting) return true;
    status = PageCall::Status::tooDeep;
    return false;
  }

  // An array, or a typed array (which JSON writes as an object of its indices),
  // one index at a time: a huge or sparse one stops at the size limit.
  bool readIndexed(JSCValue* indexed, int depth, Json& out) {
    const bool typed = jsc_value_is_typed_array(indexed);
    out = typed ? Json::object() : Json::array();
    JsValue length(jsc_value_object_get_property(indexed, "length"));
    const double count = jsc_value_to_double(length.value);
    for (double index = 0; index < count; ++index) {
      JsValue member(jsc_value_object_get_property_at_index(indexed, static_cast<guint>(index)));
      Json converted;
      if (!read(member.value, depth + 1, converted)) return false;
      if (typed) {
        out[std::to_string(static_cast<std::uint64_t>(index))] = std::move(converted);
      } else {
        out.push_back(std::move(converted));
      }
    }
    return true;
  }

  bool readObject(JSCValue* object, int depth, Json& out) {
    out = Json::object();
    gchar** names = jsc_value_object_enumerate_properties(object);
    bool complete = true;
    for (gchar** name = names; complete && name != nullptr && *name != nullptr; ++name) {
      JsValue member(jsc_value_object_get_property(object, *name));
      if (isLeftOut(member.value)) continue;
      complete = spend(strlen(*name) + 3) && read(member.value, depth + 1, out[*name]);
    }
    g_strfreev(names);
    return complete;
  }

  std::size_t used_ = 0;
};

}  // namespace

PageCall readPageCall(JSCValue* message) {
  PageCall call;
  if (!jsc_value_is_object(message) || jsc_value_is_array(message)) return call;
  JsValue command(jsc_value_object_get_property(message, "cmd"));
  if (!jsc_value_is_string(command.value)) return call;
  call.command = textOf(command.value);

  JsValue args(jsc_value_object_get_property(message, "args"));
  if (jsc_value_is_undefined(args.value) || jsc_value_is_null(args.value)) {
    call.status = PageCall::Status::ok;
    return call;
  }
  if (!jsc_value_is_object(args.value) || jsc_value_is_array(args.value) || isLeftOut(args.value)) return call;
  Reader reader;
  reader.read(args.value, 1, call.args);
  call.status = reader.status;
  if (call.status != PageCall::Status::ok) {
    wipeStrings(call.args);
    call.args = Json::object();
  }
  return call;
}

std::string tooLargeArgumentsText(const std::string& command) {
  return "invalid args for command `" + command + "`: the arguments are larger than " +
         std::to_string(kMaxArgumentBytes >> 20) + " MiB.";
}

}  // namespace orvella::app

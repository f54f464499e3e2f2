#ifndef BASE_TRACE_EVENT_TRACE_ARGUMENTS_H_
#define BASE_TRACE_EVENT_TRACE_ARGUMENTS_H_

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/base_export.h"
#include "base/strings/utf_string_conversions.h"
#include "base/trace_event/strandel/traced_value.h"

namespace base::trace_event {

// A value that writes itself into a trace as JSON (traced values, custom
// argument objects).
class BASE_EXPORT ConvertableToTraceFormat {
 public:
  ConvertableToTraceFormat() = default;
  ConvertableToTraceFormat(const ConvertableToTraceFormat&) = delete;
  ConvertableToTraceFormat& operator=(const ConvertableToTraceFormat&) = delete;
  virtual ~ConvertableToTraceFormat() = default;

  // Appends one valid JSON value to `out`.
  virtual void AppendAsTraceFormat(std::string* out) const = 0;

  std::string ToString() const {
    std::string result;
    AppendAsTraceFormat(&result);
    return result;
  }
};

// One argument of a trace event, as recorded.
struct BASE_EXPORT TraceArg {
  enum class Type { kBool, kInt, kUint, kDouble, kString, kPointer, kJson };

  std::string name;
  Type type = Type::kJson;
  bool bool_value = false;
  int64_t int_value = 0;
  uint64_t uint_value = 0;
  double double_value = 0;
  // The text of a string argument, or the JSON of a kJson argument.
  std::string string_value;

  // The argument as JSON text (a string argument quoted and escaped).
  std::string ToJson() const;
};

namespace internal {

BASE_EXPORT void SetArgJson(TraceArg* arg, std::string json);

// Fills `arg` from any value a trace macro accepts.
template <typename T>
void SetTraceArgValue(TraceArg* arg, T&& value) {
  using U = std::remove_cvref_t<T>;
  using Decayed = std::decay_t<T>;
  if constexpr (std::is_same_v<U, bool>) {
    arg->type = TraceArg::Type::kBool;
    arg->bool_value = value;
  } else if constexpr (std::is_enum_v<U>) {
    SetTraceArgValue(arg, static_cast<std::underlying_type_t<U>>(value));
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    arg->type = TraceArg::Type::kInt;
    arg->int_value = value;
  } else if constexpr (std::is_integral_v<U>) {
    arg->type = TraceArg::Type::kUint;
    arg->uint_value = value;
  } else if constexpr (std::is_floating_point_v<U>) {
    arg->type = TraceArg::Type::kDouble;
    arg->double_value = value;
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    if constexpr (std::is_pointer_v<U>) {
      if (!value) {
        SetArgJson(arg, "null");
        return;
      }
    }
    arg->type = TraceArg::Type::kString;
    arg->string_value = std::string(std::string_view(value));
  } else if constexpr (std::is_pointer_v<Decayed> &&
                       std::is_base_of_v<ConvertableToTraceFormat,
                                         std::remove_cv_t<std::remove_pointer_t<Decayed>>>) {
    SetArgJson(arg, value ? value->ToString() : std::string("null"));
  } else if constexpr (requires { value->AppendAsTraceFormat(static_cast<std::string*>(nullptr)); }) {
    // std::unique_ptr<ConvertableToTraceFormat> and friends.
    std::string json;
    if (value)
      value->AppendAsTraceFormat(&json);
    SetArgJson(arg, value ? std::move(json) : std::string("null"));
  } else if constexpr (std::is_convertible_v<const U&, std::u16string_view>) {
    arg->type = TraceArg::Type::kString;
    arg->string_value = UTF16ToUTF8(std::u16string_view(value));
  } else if constexpr (std::is_pointer_v<Decayed>) {
    arg->type = TraceArg::Type::kPointer;
    arg->uint_value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
  } else {
    SetArgJson(arg, strandel::TracedValueToJson(value));
  }
}

}  // namespace internal

}  // namespace base::trace_event

#endif  // BASE_TRACE_EVENT_TRACE_ARGUMENTS_H_

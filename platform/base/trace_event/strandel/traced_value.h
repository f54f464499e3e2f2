#ifndef BASE_TRACE_EVENT_STRANDEL_TRACED_VALUE_H_
#define BASE_TRACE_EVENT_STRANDEL_TRACED_VALUE_H_

#include <stdint.h>

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/base_export.h"
#include "base/time/time.h"

// The tracing library's value writer. A TracedValue is a one-shot slot:
// exactly one Write* call (or WriteDictionary / WriteArray) fills it, and
// every call consumes it (`std::move(context).WriteInt64(1)`). A slot that
// is never written holds null. The values are kept as JSON text.
//
// A type becomes traceable by any one of:
//   - a member `void WriteIntoTrace(strandel::TracedValue context) const`,
//   - a member `void WriteIntoTracedValue(strandel::TracedValue) const`,
//   - a specialization of strandel::TraceFormatTraits<T> with a static
//     `WriteIntoTrace(strandel::TracedValue, const T&)`,
//   - a free function `WriteIntoTrace(strandel::TracedValue, const T&)`
//     found by argument-dependent lookup (enum writers use this).
// Built in: bool, integers, floating point, enums (as integers), strings,
// UTF-16 strings (as UTF-8), pointers (as hex text), null, std::optional,
// owning pointers (the pointee or null), ranges (arrays) and ranges of
// pairs with string keys (dictionaries).

namespace strandel {

class TracedDictionary;
class TracedArray;

namespace internal {

// Appends JSON to a string.
class BASE_EXPORT JsonWriter {
 public:
  explicit JsonWriter(std::string* out) : out_(out) {}
  std::string* out() { return out_; }

 private:
  std::string* out_;
};

}  // namespace internal

class BASE_EXPORT TracedValue {
 public:
  TracedValue(TracedValue&& other) noexcept;
  TracedValue& operator=(TracedValue&&) = delete;
  TracedValue(const TracedValue&) = delete;
  ~TracedValue();

  void WriteInt64(int64_t value) &&;
  void WriteUInt64(uint64_t value) &&;
  // Finite values as JSON numbers; NaN and infinities as the texts "NaN",
  // "Infinity" and "-Infinity", so the output stays valid JSON.
  void WriteDouble(double value) &&;
  void WriteBoolean(bool value) &&;
  void WriteString(const char* value) &&;
  void WriteString(const char* value, size_t len) &&;
  void WriteString(std::string_view value) &&;
  void WriteString(const std::string& value) && { std::move(*this).WriteString(std::string_view(value)); }
  // As text "0x<hex>".
  void WritePointer(const void* value) &&;
  void WriteNull() &&;
  // Appends `json`, which must be one valid JSON value.
  void WriteRawJson(std::string_view json) &&;

  [[nodiscard]] TracedDictionary WriteDictionary() &&;
  [[nodiscard]] TracedArray WriteArray() &&;

  // A root slot writing into `out`, for tests and for building arguments.
  static TracedValue CreateForJson(std::string* out);

 private:
  friend class TracedDictionary;
  friend class TracedArray;

  explicit TracedValue(internal::JsonWriter writer) : writer_(writer) {}
  // Marks the slot used; false (with a DCHECK) when it was already used.
  bool Consume();

  internal::JsonWriter writer_;
  bool used_ = false;
};

template <typename T>
struct TraceFormatTraits;

template <typename T>
void WriteIntoTracedValue(TracedValue context, T&& value);

// A dictionary being written; closed when destroyed.
class BASE_EXPORT TracedDictionary {
 public:
  TracedDictionary(TracedDictionary&& other) noexcept;
  TracedDictionary& operator=(TracedDictionary&&) = delete;
  TracedDictionary(const TracedDictionary&) = delete;
  ~TracedDictionary();

  // The slot of a new entry `key`; fill it before adding the next one.
  TracedValue AddItem(std::string_view key);

  template <typename T>
  void Add(std::string_view key, T&& value) {
    WriteIntoTracedValue(AddItem(key), std::forward<T>(value));
  }

  [[nodiscard]] TracedDictionary AddDictionary(std::string_view key);
  [[nodiscard]] TracedArray AddArray(std::string_view key);

 private:
  friend class TracedValue;
  explicit TracedDictionary(internal::JsonWriter writer);

  internal::JsonWriter writer_;
  bool first_ = true;
  bool moved_ = false;
};

// An array being written; closed when destroyed.
class BASE_EXPORT TracedArray {
 public:
  TracedArray(TracedArray&& other) noexcept;
  TracedArray& operator=(TracedArray&&) = delete;
  TracedArray(const TracedArray&) = delete;
  ~TracedArray();

  TracedValue AppendItem();

  template <typename T>
  void Append(T&& value) {
    WriteIntoTracedValue(AppendItem(), std::forward<T>(value));
  }

  [[nodiscard]] TracedDictionary AppendDictionary();
  [[nodiscard]] TracedArray AppendArray();

 private:
  friend class TracedValue;
  explicit TracedArray(internal::JsonWriter writer);

  internal::JsonWriter writer_;
  bool first_ = true;
  bool moved_ = false;
};

namespace internal {

BASE_EXPORT void WriteUtf16String(TracedValue context, std::u16string_view value);

template <typename T>
concept HasWriteIntoTraceMember = requires(const T& value, TracedValue context) {
  value.WriteIntoTrace(std::move(context));
};

template <typename T>
concept HasWriteIntoTracedValueMember = requires(const T& value, TracedValue context) {
  value.WriteIntoTracedValue(std::move(context));
};

template <typename T>
concept HasTraceFormatTraits = requires(const T& value, TracedValue context) {
  TraceFormatTraits<T>::WriteIntoTrace(std::move(context), value);
};

template <typename T>
concept HasAdlWriteIntoTrace = requires(const T& value, TracedValue context) {
  WriteIntoTrace(std::move(context), value);
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsOwningPointer : std::false_type {};
template <typename T, typename D>
struct IsOwningPointer<std::unique_ptr<T, D>> : std::true_type {};
template <typename T>
struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};

template <typename T>
concept IsStringLike = std::is_convertible_v<const T&, std::string_view>;

template <typename T>
concept IsU16StringLike = std::is_convertible_v<const T&, std::u16string_view>;

template <typename T>
concept IsRange = requires(const T& value) {
  value.begin();
  value.end();
};

template <typename T>
struct IsStringKeyedPair : std::false_type {};
template <typename K, typename V>
struct IsStringKeyedPair<std::pair<K, V>>
    : std::bool_constant<std::is_convertible_v<const K&, std::string_view>> {};

template <typename T>
constexpr bool IsTraceable();

template <typename T>
constexpr bool IsTraceableImpl() {
  using U = std::remove_cvref_t<T>;
  if constexpr (HasWriteIntoTraceMember<U> || HasWriteIntoTracedValueMember<U> ||
                HasTraceFormatTraits<U> || HasAdlWriteIntoTrace<U>) {
    return true;
  } else if constexpr (std::is_arithmetic_v<U> || std::is_enum_v<U> ||
                       std::is_same_v<U, std::nullptr_t>) {
    return true;
  } else if constexpr (IsStringLike<U> || IsU16StringLike<U>) {
    return true;
  } else if constexpr (std::is_pointer_v<U>) {
    return true;
  } else if constexpr (IsOptional<U>::value) {
    return IsTraceable<typename U::value_type>();
  } else if constexpr (IsOwningPointer<U>::value) {
    return IsTraceable<typename U::element_type>();
  } else if constexpr (IsRange<U>) {
    using Element = std::remove_cvref_t<decltype(*std::declval<const U&>().begin())>;
    if constexpr (IsStringKeyedPair<Element>::value)
      return IsTraceable<typename Element::second_type>();
    else
      return IsTraceable<Element>();
  } else {
    return false;
  }
}

template <typename T>
constexpr bool IsTraceable() {
  return IsTraceableImpl<T>();
}

}  // namespace internal

// Whether WriteIntoTracedValue accepts a T.
template <typename T>
inline constexpr bool kIsTraceable = internal::IsTraceable<T>();

// Writes `value` into the slot by the rules listed at the top of this file.
template <typename T>
void WriteIntoTracedValue(TracedValue context, T&& value) {
  using U = std::remove_cvref_t<T>;
  static_assert(internal::IsTraceable<U>(), "this type has no trace form");
  if constexpr (internal::HasWriteIntoTraceMember<U>) {
    value.WriteIntoTrace(std::move(context));
  } else if constexpr (internal::HasWriteIntoTracedValueMember<U>) {
    value.WriteIntoTracedValue(std::move(context));
  } else if constexpr (internal::HasTraceFormatTraits<U>) {
    TraceFormatTraits<U>::WriteIntoTrace(std::move(context), value);
  } else if constexpr (internal::HasAdlWriteIntoTrace<U>) {
    WriteIntoTrace(std::move(context), value);
  } else if constexpr (std::is_same_v<U, bool>) {
    std::move(context).WriteBoolean(value);
  } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
    std::move(context).WriteNull();
  } else if constexpr (std::is_enum_v<U>) {
    using Underlying = std::underlying_type_t<U>;
    if constexpr (std::is_signed_v<Underlying>)
      std::move(context).WriteInt64(static_cast<int64_t>(value));
    else
      std::move(context).WriteUInt64(static_cast<uint64_t>(value));
  } else if constexpr (std::is_floating_point_v<U>) {
    std::move(context).WriteDouble(static_cast<double>(value));
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    std::move(context).WriteInt64(static_cast<int64_t>(value));
  } else if constexpr (std::is_integral_v<U>) {
    std::move(context).WriteUInt64(static_cast<uint64_t>(value));
  } else if constexpr (internal::IsStringLike<U>) {
    if constexpr (std::is_pointer_v<U>) {
      if (!value) {
        std::move(context).WriteNull();
        return;
      }
    }
    std::move(context).WriteString(std::string_view(value));
  } else if constexpr (internal::IsU16StringLike<U>) {
    internal::WriteUtf16String(std::move(context), std::u16string_view(value));
  } else if constexpr (std::is_pointer_v<U>) {
    std::move(context).WritePointer(static_cast<const void*>(value));
  } else if constexpr (internal::IsOptional<U>::value || internal::IsOwningPointer<U>::value) {
    if (value)
      WriteIntoTracedValue(std::move(context), *value);
    else
      std::move(context).WriteNull();
  } else {
    using Element = std::remove_cvref_t<decltype(*value.begin())>;
    if constexpr (internal::IsStringKeyedPair<Element>::value) {
      TracedDictionary dict = std::move(context).WriteDictionary();
      for (const auto& [key, item] : value)
        dict.Add(std::string_view(key), item);
    } else {
      TracedArray array = std::move(context).WriteArray();
      for (const auto& item : value)
        array.Append(item);
    }
  }
}

// The writer of one value, under the name the generated code uses.
template <typename T>
void WriteTracedValue(TracedValue context, const T& value) {
  WriteIntoTracedValue(std::move(context), value);
}

// The writer of one record field: the field's trace form, or `fallback`
// as text when its type has none ("<value>" when not given).
template <typename T>
void WriteTracedField(TracedValue context, const T& value, const char* fallback = "<value>") {
  if constexpr (internal::IsTraceable<T>())
    WriteIntoTracedValue(std::move(context), value);
  else
    std::move(context).WriteString(fallback ? fallback : "<value>");
}

// A time value as its 64-bit internal count.
template <typename T>
void WriteTracedTimeValue(TracedValue context, const T& time) {
  std::move(context).WriteInt64(time.ToInternalValue());
}

// The JSON text of `value`'s trace form.
template <typename T>
std::string TracedValueToJson(const T& value) {
  std::string out;
  WriteIntoTracedValue(TracedValue::CreateForJson(&out), value);
  return out;
}

// Durations as their signed microsecond count, time points as their
// internal 64-bit count.
template <>
struct TraceFormatTraits<base::TimeDelta> {
  static void WriteIntoTrace(TracedValue context, const base::TimeDelta& value) {
    std::move(context).WriteInt64(value.InMicroseconds());
  }
};

template <>
struct TraceFormatTraits<base::TimeTicks> {
  static void WriteIntoTrace(TracedValue context, const base::TimeTicks& value) {
    std::move(context).WriteInt64(value.ToInternalValue());
  }
};

template <>
struct TraceFormatTraits<base::Time> {
  static void WriteIntoTrace(TracedValue context, const base::Time& value) {
    std::move(context).WriteInt64(value.ToInternalValue());
  }
};

}  // namespace strandel

#endif  // BASE_TRACE_EVENT_STRANDEL_TRACED_VALUE_H_

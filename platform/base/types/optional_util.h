#ifndef BASE_TYPES_OPTIONAL_UTIL_H_
#define BASE_TYPES_OPTIONAL_UTIL_H_

#include <optional>

namespace base {

// Pointer to the held value, or null when empty.
template <class T>
const T* OptionalToPtr(const std::optional<T>& optional) {
  return optional.has_value() ? &optional.value() : nullptr;
}
template <class T>
T* OptionalToPtr(std::optional<T>& optional) {
  return optional.has_value() ? &optional.value() : nullptr;
}

// A copy of |*value|, or empty when |value| is null.
template <class T>
std::optional<T> OptionalFromPtr(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

}  // namespace base

#endif  // BASE_TYPES_OPTIONAL_UTIL_H_

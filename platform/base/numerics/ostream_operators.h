#ifndef BASE_NUMERICS_OSTREAM_OPERATORS_H_
#define BASE_NUMERICS_OSTREAM_OPERATORS_H_

#include <ostream>

#include "base/numerics/checked_math.h"
#include "base/numerics/clamped_math.h"

namespace base {

// Prints the value, or "invalid" for a CheckedNumeric that is not valid.
template <typename T>
std::ostream& operator<<(std::ostream& os, const CheckedNumeric<T>& value) {
  T v{};
  if (!value.AssignIfValid(&v))
    return os << "invalid";
  if constexpr (sizeof(T) == 1)
    return os << +v;
  else
    return os << v;
}

template <typename T>
std::ostream& operator<<(std::ostream& os, const ClampedNumeric<T>& value) {
  if constexpr (sizeof(T) == 1)
    return os << +value.RawValue();
  else
    return os << value.RawValue();
}

}  // namespace base

#endif  // BASE_NUMERICS_OSTREAM_OPERATORS_H_

#ifndef BASE_NUMERICS_SAFE_CONVERSIONS_H_
#define BASE_NUMERICS_SAFE_CONVERSIONS_H_

// Range-checked and saturating conversions between arithmetic types.
//
//   IsValueInRangeForNumericType<Dst>(v)  true when v is representable in Dst
//                                         (integral Dst: NaN never is; for a
//                                         floating Dst only finite values
//                                         beyond its largest magnitude are not)
//   checked_cast<Dst>(v)                  CHECK-fails when v is out of range
//   saturated_cast<Dst>(v)                clamps to Dst's limits; NaN -> 0 for
//                                         integral Dst; a floating Dst
//                                         saturates to +/- infinity
//   strict_cast<Dst>(v)                   compiles only when every Src value
//                                         fits in Dst
//   ClampRound/ClampFloor/ClampCeil<Dst>  round a floating value, then
//                                         saturated_cast
//
// All comparisons are exact across signedness and never overflow.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "base/check.h"

namespace base {
namespace internal {

template <typename T>
constexpr bool IsFiniteFloat(T v) {
  return v == v && v != std::numeric_limits<T>::infinity() &&
         v != -std::numeric_limits<T>::infinity();
}

// Whether every value of Src is representable in Dst.
template <typename Dst, typename Src>
constexpr bool kIsTypeInRangeForNumericType = [] {
  using DL = std::numeric_limits<Dst>;
  using SL = std::numeric_limits<Src>;
  if constexpr (std::is_floating_point_v<Dst>) {
    if constexpr (std::is_floating_point_v<Src>)
      return DL::max_exponent >= SL::max_exponent && DL::digits >= SL::digits;
    else
      return DL::digits >= SL::digits;  // exact, not merely in range
  } else if constexpr (std::is_floating_point_v<Src>) {
    return false;
  } else {
    return std::in_range<Dst>(SL::min()) && std::in_range<Dst>(SL::max());
  }
}();

// Whether floating value |v| lies in the range of integral Dst. Both
// bounds are compared as exact powers of two so no rounding creeps in.
template <typename Dst, typename Src>
constexpr bool FloatInIntegralRange(Src v) {
  if (!(v == v))
    return false;  // NaN
  // 2^digits is exactly representable in every floating type used here.
  constexpr Src kUpper = [] {
    Src r = 1;
    for (int i = 0; i < std::numeric_limits<Dst>::digits; ++i)
      r *= 2;
    return r;
  }();  // Dst::max() + 1
  if constexpr (std::is_signed_v<Dst>)
    return v > -kUpper - 1 && v < kUpper;  // -kUpper itself is Dst::min()
  else
    return v > -1 && v < kUpper;
}

}  // namespace internal

template <typename Dst, typename Src>
  requires(std::is_arithmetic_v<Dst> && std::is_arithmetic_v<Src>)
constexpr bool IsValueInRangeForNumericType(Src value) {
  if constexpr (std::is_same_v<Dst, bool> || std::is_same_v<Src, bool>) {
    if constexpr (std::is_same_v<Dst, bool>)
      return value == 0 || value == 1;
    else
      return true;
  } else if constexpr (std::is_floating_point_v<Dst>) {
    if constexpr (std::is_floating_point_v<Src>) {
      if (!internal::IsFiniteFloat(value))
        return true;  // NaN and infinities carry over
      return value <= std::numeric_limits<Dst>::max() &&
             value >= std::numeric_limits<Dst>::lowest();
    } else {
      return true;
    }
  } else if constexpr (std::is_floating_point_v<Src>) {
    if constexpr (std::is_signed_v<Dst>) {
      // -2^digits is exactly Dst::min() and is in range.
      if (value == -static_cast<Src>(std::numeric_limits<Dst>::max()) - 1)
        return true;
    }
    return internal::FloatInIntegralRange<Dst>(value);
  } else {
    return std::in_range<Dst>(value);
  }
}

template <typename Dst, typename Src>
  requires(std::is_arithmetic_v<Dst> && std::is_enum_v<Src>)
constexpr bool IsValueInRangeForNumericType(Src value) {
  return IsValueInRangeForNumericType<Dst>(
      static_cast<std::underlying_type_t<Src>>(value));
}

template <typename Dst, typename Src>
constexpr Dst checked_cast(Src value) {
  CHECK(IsValueInRangeForNumericType<Dst>(value));
  return static_cast<Dst>(value);
}

template <typename Dst, typename Src>
  requires(std::is_arithmetic_v<Dst> && std::is_arithmetic_v<Src>)
constexpr Dst saturated_cast(Src value) {
  if (IsValueInRangeForNumericType<Dst>(value))
    return static_cast<Dst>(value);
  if constexpr (std::is_floating_point_v<Src>) {
    if (!(value == value))
      return Dst(0);  // NaN
  }
  const bool negative = value < Src(0);
  if constexpr (std::is_floating_point_v<Dst>) {
    return negative ? -std::numeric_limits<Dst>::infinity()
                    : std::numeric_limits<Dst>::infinity();
  } else {
    return negative ? std::numeric_limits<Dst>::lowest()
                    : std::numeric_limits<Dst>::max();
  }
}

template <typename Dst, typename Src>
  requires(std::is_arithmetic_v<Dst> && std::is_enum_v<Src>)
constexpr Dst saturated_cast(Src value) {
  return saturated_cast<Dst>(static_cast<std::underlying_type_t<Src>>(value));
}

template <typename Dst, typename Src>
constexpr Dst strict_cast(Src value) {
  static_assert(internal::kIsTypeInRangeForNumericType<Dst, Src>,
                "strict_cast: not every source value fits the destination");
  return static_cast<Dst>(value);
}

template <typename Dst = int, typename Src>
  requires std::is_floating_point_v<Src>
constexpr Dst ClampFloor(Src value) {
  return saturated_cast<Dst>(std::floor(value));
}

template <typename Dst = int, typename Src>
  requires std::is_floating_point_v<Src>
constexpr Dst ClampCeil(Src value) {
  return saturated_cast<Dst>(std::ceil(value));
}

// Rounds half away from zero.
template <typename Dst = int, typename Src>
  requires std::is_floating_point_v<Src>
constexpr Dst ClampRound(Src value) {
  return saturated_cast<Dst>(std::round(value));
}

}  // namespace base

#endif  // BASE_NUMERICS_SAFE_CONVERSIONS_H_

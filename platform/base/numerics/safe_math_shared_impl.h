#ifndef BASE_NUMERICS_SAFE_MATH_SHARED_IMPL_H_
#define BASE_NUMERICS_SAFE_MATH_SHARED_IMPL_H_

// Exact arithmetic on mixed arithmetic types, shared by CheckedNumeric and
// ClampedNumeric. Every integral operation is computed in infinite precision
// (compiler overflow builtins or a 128-bit intermediate) and then fitted to
// the result type, so no operation has signed-overflow undefined behaviour.

#include <cstdint>
#include <limits>
#include <type_traits>

#include "base/numerics/safe_conversions.h"

namespace base {
namespace internal {

__extension__ typedef __int128 Int128;

template <typename T>
concept NumericOperand = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

template <size_t kSize>
struct SignedOfSize;
template <> struct SignedOfSize<2> { using type = int16_t; };
template <> struct SignedOfSize<4> { using type = int32_t; };
template <> struct SignedOfSize<8> { using type = int64_t; };

// The type in which a binary operation on T and U is carried out:
// - a floating operand gives the widest floating operand type;
// - same signedness gives the wider type (the left one when equal);
// - mixed signedness gives the signed type if it is wider, else a signed type
//   twice the unsigned width, else (64-bit unsigned) the left operand's type.
template <typename T, typename U>
struct ResultTypeImpl {
  static auto Pick() {
    if constexpr (std::is_floating_point_v<T> || std::is_floating_point_v<U>) {
      if constexpr (!std::is_floating_point_v<U>)
        return T();
      else if constexpr (!std::is_floating_point_v<T>)
        return U();
      else if constexpr (sizeof(U) > sizeof(T))
        return U();
      else
        return T();
    } else if constexpr (std::is_signed_v<T> == std::is_signed_v<U>) {
      if constexpr (sizeof(U) > sizeof(T))
        return U();
      else
        return T();
    } else {
      using S = std::conditional_t<std::is_signed_v<T>, T, U>;
      using Un = std::conditional_t<std::is_signed_v<T>, U, T>;
      if constexpr (sizeof(S) > sizeof(Un))
        return S();
      else if constexpr (sizeof(Un) < 8)
        return typename SignedOfSize<sizeof(Un) * 2>::type();
      else
        return T();
    }
  }
  using type = decltype(Pick());
};

template <typename T, typename U>
using ResultType = typename ResultTypeImpl<T, U>::type;

enum class Outcome { kOk, kOverflow, kUnderflow, kDivByZero };

// Fits an exact 128-bit value into R.
template <typename R>
constexpr Outcome FitInt128(Int128 v, R* out) {
  if (v > static_cast<Int128>(std::numeric_limits<R>::max()))
    return Outcome::kOverflow;
  if (v < static_cast<Int128>(std::numeric_limits<R>::lowest()))
    return Outcome::kUnderflow;
  *out = static_cast<R>(v);
  return Outcome::kOk;
}

template <typename T>
constexpr bool IsNegative(T v) {
  if constexpr (std::is_signed_v<T>)
    return v < T(0);
  else
    return false;
}

enum class Op { kAdd, kSub, kMul, kDiv, kMod };

// Computes a `op` b into *out. On failure *out is left untouched and the
// outcome tells which way the exact result left R's range.
template <Op kOp, typename R, typename T, typename U>
constexpr Outcome DoOp(T a, U b, R* out) {
  if constexpr (std::is_floating_point_v<R>) {
    static_assert(kOp != Op::kMod, "no modulus on floating types");
    const R x = static_cast<R>(a);
    const R y = static_cast<R>(b);
    if constexpr (kOp == Op::kAdd)
      *out = x + y;
    else if constexpr (kOp == Op::kSub)
      *out = x - y;
    else if constexpr (kOp == Op::kMul)
      *out = x * y;
    else
      *out = x / y;
    return Outcome::kOk;
  } else {
    const Int128 x = static_cast<Int128>(a);
    const Int128 y = static_cast<Int128>(b);
    if constexpr (kOp == Op::kAdd) {
      return FitInt128(x + y, out);
    } else if constexpr (kOp == Op::kSub) {
      return FitInt128(x - y, out);
    } else if constexpr (kOp == Op::kMul) {
      R r{};
      if (!__builtin_mul_overflow(a, b, &r)) {
        *out = r;
        return Outcome::kOk;
      }
      return (IsNegative(a) != IsNegative(b)) ? Outcome::kUnderflow
                                        : Outcome::kOverflow;
    } else {
      if (y == 0)
        return Outcome::kDivByZero;
      // |x|, |y| < 2^64, so neither quotient nor remainder can overflow.
      return FitInt128(kOp == Op::kDiv ? x / y : x % y, out);
    }
  }
}

template <typename T>
constexpr Outcome DoNeg(T a, T* out) {
  if constexpr (std::is_floating_point_v<T>) {
    *out = -a;
    return Outcome::kOk;
  } else {
    return FitInt128(-static_cast<Int128>(a), out);
  }
}

}  // namespace internal
}  // namespace base

#endif  // BASE_NUMERICS_SAFE_MATH_SHARED_IMPL_H_

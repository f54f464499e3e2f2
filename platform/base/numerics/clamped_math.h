/*
 * Binary arithmetic in operator, compound or function form goes through internal::ClampedOp, which
 * unwraps the operands, runs DoOp and replaces a failed outcome with a limit or another fixed
 * result. No error state is kept, so a caller cannot tell a clamped value from an exact one.
 * Clamping happens at each step of a chain, and again when a result is stored in a narrower type.
 * Comparisons look at the unwrapped values and do not clamp.
 */
#ifndef BASE_NUMERICS_CLAMPED_MATH_H_
#define BASE_NUMERICS_CLAMPED_MATH_H_

// ClampedNumeric<T>: arithmetic that saturates at the limits of the result
// type instead of overflowing.
//
// Integral rules: a result beyond the range saturates toward the side the
// exact result lies on; x / 0 is max for x > 0, lowest for x < 0 and 0 for
// x == 0; x % 0 is x; -lowest is max; negating a non-zero unsigned gives 0.
// Floating-point operations follow IEEE 754 (they saturate to infinity).

#include <limits>
#include <type_traits>
#include <utility>

#include "base/numerics/safe_conversions.h"
#include "base/numerics/safe_math_shared_impl.h"

namespace base {

template <typename T>
class ClampedNumeric;

namespace internal {
// Gives ClampedOp and the comparisons one way to read plain numbers and wrappers.
template <typename T>
struct UnwrapClamped {
  using type = T;
  static constexpr T Value(T v) { return v; }
};
template <typename T>
struct UnwrapClamped<ClampedNumeric<T>> {
  using type = T;
  static constexpr T Value(const ClampedNumeric<T>& v) { return v.RawValue(); }
};

template <typename T>
struct IsClampedNumeric : std::false_type {};
template <typename T>
struct IsClampedNumeric<ClampedNumeric<T>> : std::true_type {};

// Operand checks look only at the type itself, so that these operators stay
// out of the way of unrelated types (no member of UnwrapClamped is touched
// before the operand is known to be a number or a ClampedNumeric).
template <typename T>
concept ClampedOperand = NumericOperand<T> || IsClampedNumeric<T>::value;

// Requires a wrapper on at least one side, which leaves two plain numbers to the built-in
// operators.
template <typename A, typename B>
concept ClampedPair =
    ClampedOperand<A> && ClampedOperand<B> &&
    (IsClampedNumeric<A>::value || IsClampedNumeric<B>::value);

// Runs one operation and turns its outcome into a value of the common result type R. With an int
// result, 2147483647 + 1 gives 2147483647.
template <Op kOp, typename A, typename B>
constexpr auto ClampedOp(const A& a_in, const B& b_in) {
  const auto a = UnwrapClamped<A>::Value(a_in);
  const auto b = UnwrapClamped<B>::Value(b_in);
  using R = ResultType<typename UnwrapClamped<A>::type,
                       typename UnwrapClamped<B>::type>;
  R r{};
  switch (DoOp<kOp>(a, b, &r)) {
    case Outcome::kOk:
      break;
    case Outcome::kOverflow:
      r = std::numeric_limits<R>::max();
      break;
    // Underflow here means below the lowest value of R, not a fraction too small to represent.
    case Outcome::kUnderflow:
      r = std::numeric_limits<R>::lowest();
      break;
    // The outcome does not say which way to saturate, so the dividend decides: 7 / 0 gives max, -7
    // / 0 gives lowest and 0 / 0 gives 0. For the remainder, 7 % 0 gives 7, passed through
    // saturated_cast because R need not be the dividend's type.
    case Outcome::kDivByZero:
      if constexpr (kOp == Op::kMod)
        r = saturated_cast<R>(a);
      else
        r = IsNegative(a) ? std::numeric_limits<R>::lowest()
            : a == 0      ? R(0)
                          : std::numeric_limits<R>::max();
      break;
  }
  return ClampedNumeric<R>(r);
}

// Exact three-way comparison of two numbers of any arithmetic types.
template <typename T, typename U>
constexpr bool NumLess(T a, U b) {
  // std::cmp_less compares by mathematical value: -1 is less than 1u, whereas the built-in
  // operator would first turn -1 into a large unsigned number.
  if constexpr (std::is_integral_v<T> && std::is_integral_v<U>)
    return std::cmp_less(a, b);
  else
    return a < b;
}
template <typename T, typename U>
constexpr bool NumEqual(T a, U b) {
  // For the same reason -1 does not equal 4294967295u here, though the built-in == says it does
  // with a 32-bit int.
  if constexpr (std::is_integral_v<T> && std::is_integral_v<U>)
    return std::cmp_equal(a, b);
  else
    return a == b;
}
}  // namespace internal

template <typename T>
class ClampedNumeric {
  static_assert(internal::NumericOperand<T>, "ClampedNumeric needs a number");

 public:
  using type = T;

  // Starts at zero.
  constexpr ClampedNumeric() = default;

  // Accepts any number and clamps it to T: for uint8_t, 300 becomes 255 and -5 becomes 0.
  template <typename Src>
    requires internal::NumericOperand<Src>
  constexpr ClampedNumeric(Src value)  // NOLINT: implicit by design
      : value_(saturated_cast<T>(value)) {}

  // Clamps again for the new type, so narrowing a ClampedNumeric<int> of 300 to uint8_t gives 255.
  template <typename Src>
  constexpr ClampedNumeric(const ClampedNumeric<Src>& rhs)  // NOLINT
      : value_(saturated_cast<T>(rhs.RawValue())) {}

  // Gives the value in its own type T, with no conversion.
  constexpr T RawValue() const { return value_; }

  // Converts, saturating, to any arithmetic type.
  template <typename Dst>
    requires internal::NumericOperand<Dst>
  constexpr operator Dst() const {  // NOLINT: implicit by design
    // Assigning to a plain variable clamps too: a ClampedNumeric<int> of -1 becomes 0 in an
    // unsigned, not a wrapped value.
    return saturated_cast<Dst>(value_);
  }

  template <typename Dst>
  constexpr ClampedNumeric<Dst> Cast() const {
    // Stays wrapped, so arithmetic that follows still saturates, unlike after conversion to a
    // plain number.
    return ClampedNumeric<Dst>(value_);
  }

  constexpr ClampedNumeric operator-() const {
    T r{};
    // Negation can fail in two ways, told apart by the sign: a negative value is the lowest one,
    // so int8_t -128 becomes 127, while a non-zero unsigned value becomes 0.
    if (internal::DoNeg(value_, &r) != internal::Outcome::kOk)
      r = internal::IsNegative(value_) ? std::numeric_limits<T>::max() : T(0);
    return ClampedNumeric(r);
  }

  // ClampedOp returns the common result type, which may be wider than T, so the assignment clamps
  // once more. A uint8_t of 200 plus 100 ends at 255 whichever of the two steps does the clamping.
  template <typename U>
    requires internal::ClampedOperand<U>
  constexpr ClampedNumeric& operator+=(const U& rhs) {
    return *this = internal::ClampedOp<internal::Op::kAdd>(*this, rhs);
  }
  template <typename U>
    requires internal::ClampedOperand<U>
  constexpr ClampedNumeric& operator-=(const U& rhs) {
    return *this = internal::ClampedOp<internal::Op::kSub>(*this, rhs);
  }
  template <typename U>
    requires internal::ClampedOperand<U>
  constexpr ClampedNumeric& operator*=(const U& rhs) {
    return *this = internal::ClampedOp<internal::Op::kMul>(*this, rhs);
  }
  template <typename U>
    requires internal::ClampedOperand<U>
  constexpr ClampedNumeric& operator/=(const U& rhs) {
    return *this = internal::ClampedOp<internal::Op::kDiv>(*this, rhs);
  }
  template <typename U>
    requires internal::ClampedOperand<U>
  constexpr ClampedNumeric& operator%=(const U& rhs) {
    return *this = internal::ClampedOp<internal::Op::kMod>(*this, rhs);
  }

 private:
  T value_ = T();
};

// The result is a ClampedNumeric of the operands' result type, so a longer expression keeps
// saturating at every step.
#define BASE_CLAMPED_BINARY_OP(sym, op)                     \
  template <typename A, typename B>                         \
    requires internal::ClampedPair<A, B>                    \
  constexpr auto operator sym(const A& a, const B& b) {     \
    return internal::ClampedOp<internal::Op::op>(a, b);     \
  }
BASE_CLAMPED_BINARY_OP(+, kAdd)
BASE_CLAMPED_BINARY_OP(-, kSub)
BASE_CLAMPED_BINARY_OP(*, kMul)
BASE_CLAMPED_BINARY_OP(/, kDiv)
BASE_CLAMPED_BINARY_OP(%, kMod)
#undef BASE_CLAMPED_BINARY_OP

template <typename A, typename B>
  requires internal::ClampedPair<A, B>
constexpr bool operator==(const A& a, const B& b) {
  // The other operand is not clamped first, so a ClampedNumeric<uint8_t> holding 255 does not
  // equal 300. C++20 derives != from this operator.
  return internal::NumEqual(internal::UnwrapClamped<A>::Value(a),
                            internal::UnwrapClamped<B>::Value(b));
}
template <typename A, typename B>
  requires internal::ClampedPair<A, B>
constexpr bool operator<(const A& a, const B& b) {
  // The other orderings below are written in terms of this one.
  return internal::NumLess(internal::UnwrapClamped<A>::Value(a),
                           internal::UnwrapClamped<B>::Value(b));
}
template <typename A, typename B>
  requires internal::ClampedPair<A, B>
constexpr bool operator>(const A& a, const B& b) {
  return b < a;
}
template <typename A, typename B>
  requires internal::ClampedPair<A, B>
constexpr bool operator<=(const A& a, const B& b) {
  return !(b < a);
}
template <typename A, typename B>
  requires internal::ClampedPair<A, B>
constexpr bool operator>=(const A& a, const B& b) {
  return !(a < b);
}

// Takes T from the argument, so the limits are those of the argument's own type.
template <typename T>
constexpr ClampedNumeric<T> MakeClampedNum(T value) {
  return ClampedNumeric<T>(value);
}

// The longer form works from left to right and clamps after every pair, so the order of operands
// can change the result. With int results, ClampAdd(2147483647, 1, -1) first sticks at 2147483647
// and then gives 2147483646, although the exact sum is 2147483647.
#define BASE_CLAMPED_FUNC(name, op)                                      \
  template <typename A, typename B>                                      \
    requires(internal::ClampedOperand<A> && internal::ClampedOperand<B>) \
  constexpr auto name(const A& a, const B& b) {                          \
    return internal::ClampedOp<internal::Op::op>(a, b);                  \
  }                                                                      \
  template <typename A, typename B, typename... Rest>                    \
    requires(sizeof...(Rest) > 0)                                        \
  constexpr auto name(const A& a, const B& b, const Rest&... rest) {     \
    return name(name(a, b), rest...);                                    \
  }
// Two plain numbers are accepted here, which the operators above do not allow.
BASE_CLAMPED_FUNC(ClampAdd, kAdd)
BASE_CLAMPED_FUNC(ClampSub, kSub)
BASE_CLAMPED_FUNC(ClampMul, kMul)
BASE_CLAMPED_FUNC(ClampDiv, kDiv)
BASE_CLAMPED_FUNC(ClampMod, kMod)
#undef BASE_CLAMPED_FUNC

}  // namespace base

#endif  // BASE_NUMERICS_CLAMPED_MATH_H_

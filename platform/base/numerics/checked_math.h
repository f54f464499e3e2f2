/*
 * Binary operators, compound assignments and the CheckAdd family all end in CheckedNumeric::Apply.
 * It unwraps both operands, runs DoOp into a value of their common result type and merges the
 * operands' validity with the outcome. Compound assignments then convert that result back to T,
 * which checks the range again. A failure is only recorded in a flag; callers meet it when they
 * read the value through one of the accessors.
 */
#ifndef BASE_NUMERICS_CHECKED_MATH_H_
#define BASE_NUMERICS_CHECKED_MATH_H_

// CheckedNumeric<T>: an arithmetic value that remembers whether any step of
// its computation overflowed, divided by zero or left the range of T. An
// invalid value stays invalid through every later operation.
//
//   CheckedNumeric<int> n = a;
//   n *= b;
//   int out;
//   if (!n.AssignIfValid(&out)) return false;
//
// Floating-point results are valid while they are finite.

#include <type_traits>

#include "base/check.h"
#include "base/numerics/safe_conversions.h"
#include "base/numerics/safe_math_shared_impl.h"

namespace base {

// Declared early because the UnwrapChecked specialisation below names it.
template <typename T>
class CheckedNumeric;

namespace internal {
// Lets Apply treat plain numbers and wrappers alike; a plain number counts as valid.
template <typename T>
struct UnwrapChecked {
  using type = T;
  static constexpr T Value(T v) { return v; }
  static constexpr bool Valid(T) { return true; }
};
template <typename T>
struct UnwrapChecked<CheckedNumeric<T>> {
  using type = T;
  // Returns the stored value even when it is invalid, so Valid() has to be consulted as well.
  static constexpr T Value(const CheckedNumeric<T>& v) { return v.value_; }
  static constexpr bool Valid(const CheckedNumeric<T>& v) { return v.valid_; }
};

template <typename T>
struct IsCheckedNumeric : std::false_type {};
template <typename T>
struct IsCheckedNumeric<CheckedNumeric<T>> : std::true_type {};

// Looks only at the type itself, so unrelated types never instantiate
// UnwrapChecked.
template <typename T>
concept CheckedOperand = NumericOperand<T> || IsCheckedNumeric<T>::value;
}  // namespace internal

template <typename T>
class CheckedNumeric {
  static_assert(internal::NumericOperand<T>, "CheckedNumeric needs a number");

 public:
  using type = T;

  // Starts as a valid zero.
  constexpr CheckedNumeric() = default;

  // The range is tested before the cast because converting an out-of-range floating value to an
  // integer is undefined. FiniteOk is needed as well, since the range test lets NaN and infinities
  // through for a floating T. For example, 200 given to a CheckedNumeric<int8_t> stores 0 and is
  // invalid.
  template <typename Src>
    requires internal::NumericOperand<Src>
  constexpr CheckedNumeric(Src value)  // NOLINT: implicit by design
      : value_(IsValueInRangeForNumericType<T>(value) ? static_cast<T>(value)
                                                      : T()),
        valid_(IsValueInRangeForNumericType<T>(value) && FiniteOk(value_)) {}

  template <typename Src>
  constexpr CheckedNumeric(const CheckedNumeric<Src>& rhs)  // NOLINT
      : CheckedNumeric(rhs.value_) {
    // An invalid source often holds 0, which fits any T, so its flag has to be carried over
    // separately.
    valid_ = valid_ && rhs.valid_;
  }

  // Whether the value is valid and also fits in Dst.
  template <typename Dst = T>
  constexpr bool IsValid() const {
    // A valid int of 300 passes IsValid() but fails IsValid<uint8_t>().
    return valid_ && IsValueInRangeForNumericType<Dst>(value_);
  }

  template <typename Dst>
  constexpr bool AssignIfValid(Dst* result) const {
    // On failure *result is left untouched.
    if (!IsValid<Dst>())
      return false;
    *result = static_cast<Dst>(value_);
    return true;
  }

  template <typename Dst = T>
  constexpr Dst ValueOrDie() const {
    // An invalid or unrepresentable value fails the CHECK instead of returning.
    CHECK(IsValid<Dst>());
    return static_cast<Dst>(value_);
  }

  template <typename Dst = T, typename Src>
  constexpr Dst ValueOrDefault(Src default_value) const {
    // The default is converted only when it is used, and it must itself fit Dst or checked_cast
    // fails its CHECK.
    return IsValid<Dst>() ? static_cast<Dst>(value_)
                          : checked_cast<Dst>(default_value);
  }

  template <typename Dst>
  constexpr CheckedNumeric<Dst> Cast() const {
    // A value that does not fit Dst comes back invalid; nothing is CHECKed here.
    return CheckedNumeric<Dst>(*this);
  }

  constexpr CheckedNumeric operator-() const {
    CheckedNumeric r;
    // For an invalid value DoNeg is not called, and the result keeps its initial zero.
    r.valid_ = valid_ && internal::DoNeg(value_, &r.value_) ==
                             internal::Outcome::kOk;
    return r;
  }

  // The sum has the operands' result type, which may differ from T; assigning it goes through the
  // converting constructor, which rechecks the range. The binary operators are defined further
  // down and are found by argument-dependent lookup on instantiation.
  template <typename U>
    requires internal::CheckedOperand<U>
  constexpr CheckedNumeric& operator+=(const U& rhs) {
    return *this = *this + rhs;
  }
  template <typename U>
    requires internal::CheckedOperand<U>
  constexpr CheckedNumeric& operator-=(const U& rhs) {
    return *this = *this - rhs;
  }
  template <typename U>
    requires internal::CheckedOperand<U>
  constexpr CheckedNumeric& operator*=(const U& rhs) {
    return *this = *this * rhs;
  }
  template <typename U>
    requires internal::CheckedOperand<U>
  constexpr CheckedNumeric& operator/=(const U& rhs) {
    return *this = *this / rhs;
  }
  template <typename U>
    requires internal::CheckedOperand<U>
  constexpr CheckedNumeric& operator%=(const U& rhs) {
    return *this = *this % rhs;
  }

  // Applies a binary operation to two operands, each a number or a
  // CheckedNumeric; the result is a CheckedNumeric of their result type.
  template <internal::Op kOp, typename A, typename B>
  static constexpr auto Apply(const A& a, const B& b) {
    using UA = internal::UnwrapChecked<A>;
    using UB = internal::UnwrapChecked<B>;
    using R = internal::ResultType<typename UA::type, typename UB::type>;
    CheckedNumeric<R> r;
    const bool in_valid = UA::Valid(a) && UB::Valid(b);
    // The order matters: DoOp runs only on valid inputs, and FiniteOk then rejects an infinite or
    // NaN result even when DoOp reports kOk.
    r.valid_ = in_valid &&
               internal::DoOp<kOp>(UA::Value(a), UB::Value(b), &r.value_) ==
                   internal::Outcome::kOk &&
               CheckedNumeric<R>::FiniteOk(r.value_);
    // Clears whatever a failed step left behind, so an invalid result holds zero.
    if (!r.valid_)
      r.value_ = R();
    return r;
  }

 private:
  // Apply is called through one instantiation but writes the private members of another,
  // CheckedNumeric<R>.
  template <typename>
  friend class CheckedNumeric;
  template <typename>
  friend struct internal::UnwrapChecked;

  static constexpr bool FiniteOk(T v) {
    if constexpr (std::is_floating_point_v<T>)
      return internal::IsFiniteFloat(v);
    else
      return true;
  }

  // Must stay ahead of valid_: members are initialised in declaration order, and the constructor
  // computes valid_ from value_.
  T value_ = T();
  bool valid_ = true;
};

namespace internal {
// At least one side must be a wrapper, so these operators leave two plain numbers to the built-in
// ones.
template <typename A, typename B>
concept CheckedPair =
    CheckedOperand<A> && CheckedOperand<B> &&
    (IsCheckedNumeric<A>::value || IsCheckedNumeric<B>::value);
}  // namespace internal

// CheckedNumeric<int> is just a way to reach the static Apply; the result type comes from the
// operands.
#define BASE_CHECKED_BINARY_OP(sym, op)                             \
  template <typename A, typename B>                                 \
    requires internal::CheckedPair<A, B>                            \
  constexpr auto operator sym(const A& a, const B& b) {             \
    return CheckedNumeric<int>::Apply<internal::Op::op>(a, b);      \
  }
BASE_CHECKED_BINARY_OP(+, kAdd)
BASE_CHECKED_BINARY_OP(-, kSub)
BASE_CHECKED_BINARY_OP(*, kMul)
BASE_CHECKED_BINARY_OP(/, kDiv)
BASE_CHECKED_BINARY_OP(%, kMod)
#undef BASE_CHECKED_BINARY_OP

template <typename T>
constexpr CheckedNumeric<T> MakeCheckedNum(T value) {
  return CheckedNumeric<T>(value);
}
// Returns a wrapper as it is, so generic code can pass either kind without nesting.
template <typename T>
constexpr CheckedNumeric<T> MakeCheckedNum(const CheckedNumeric<T>& value) {
  return value;
}

// CheckAdd(a, b, c...) and friends fold left over any number of operands.
#define BASE_CHECKED_FUNC(name, op)                                      \
  template <typename A, typename B>                                      \
    requires(internal::CheckedOperand<A> && internal::CheckedOperand<B>) \
  constexpr auto name(const A& a, const B& b) {                          \
    return CheckedNumeric<int>::Apply<internal::Op::op>(a, b);           \
  }                                                                      \
  template <typename A, typename B, typename... Rest>                    \
    requires(sizeof...(Rest) > 0)                                        \
  constexpr auto name(const A& a, const B& b, const Rest&... rest) {     \
    return name(name(a, b), rest...);                                    \
  }
// Unlike the operators, these accept two plain numbers. CheckSub(10, 3, 2) computes (10 - 3) - 2 =
// 5. The first step already yields a CheckedNumeric, so in CheckDiv(1, 0, 5) the failure of 1 / 0
// carries through the second division.
BASE_CHECKED_FUNC(CheckAdd, kAdd)
BASE_CHECKED_FUNC(CheckSub, kSub)
BASE_CHECKED_FUNC(CheckMul, kMul)
BASE_CHECKED_FUNC(CheckDiv, kDiv)
BASE_CHECKED_FUNC(CheckMod, kMod)
#undef BASE_CHECKED_FUNC

}  // namespace base

#endif  // BASE_NUMERICS_CHECKED_MATH_H_

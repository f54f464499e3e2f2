/*
 * Both sides live in one std::variant, with the value at index 0 and the error at index 1, and
 * has_value() is a test of that index. The wrappers ok and unexpected pick the side at
 * construction, while a plain value goes to the value side. Accessors check the side before
 * reading it, and the monadic operations branch on it and pass the other side through without
 * calling the function. A void T is stored as std::monostate, so the same variant code serves both
 * cases and `if constexpr` drops the value where there is none.
 */
#ifndef BASE_TYPES_EXPECTED_H_
#define BASE_TYPES_EXPECTED_H_

// base::expected<T, E> holds either a value of T (which may be void) or an
// error of E. Reading the side that is not held CHECK-fails.
//
//   base::expected<int, Error> Parse(std::string_view s) {
//     if (s.empty()) return base::unexpected(Error::kEmpty);
//     return 42;                      // or base::ok(42)
//   }
//   base::expected<void, Error> Check() { return base::ok(); }

#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/check.h"

namespace base {

// Wraps an error for construction of an expected.
template <typename E>
class unexpected {
 public:
  // The constraints keep this forwarding constructor from taking over copies and moves of
  // unexpected itself, or calls meant for the in_place form.
  template <typename Err = E>
    requires(!std::is_same_v<std::remove_cvref_t<Err>, unexpected> &&
             !std::is_same_v<std::remove_cvref_t<Err>, std::in_place_t> &&
             std::is_constructible_v<E, Err>)
  constexpr explicit unexpected(Err&& e) : error_(std::forward<Err>(e)) {}
  template <typename... Args>
  constexpr explicit unexpected(std::in_place_t, Args&&... args)
      : error_(std::forward<Args>(args)...) {}

  constexpr E& error() & { return error_; }
  constexpr const E& error() const& { return error_; }
  // On an rvalue the error is handed out as an rvalue, so the converting constructor of expected
  // can move it, which move-only errors need.
  constexpr E&& error() && { return std::move(error_); }

  friend constexpr bool operator==(const unexpected& a, const unexpected& b) {
    return a.error_ == b.error_;
  }

 private:
  E error_;
};
// Deduces E from the argument by value, so references and const are dropped:
// unexpected(Error::kEmpty) is an unexpected<Error>.
template <typename E>
unexpected(E) -> unexpected<E>;

// Wraps a value for construction of an expected; ok() is the value of an
// expected<void, E>.
template <typename T>
class ok {
 public:
  // Constrained like the constructor of unexpected, so that copying an ok does not end up here.
  template <typename U = T>
    requires(!std::is_same_v<std::remove_cvref_t<U>, ok> && std::is_constructible_v<T, U>)
  constexpr explicit ok(U&& v) : value_(std::forward<U>(v)) {}
  template <typename... Args>
  constexpr explicit ok(std::in_place_t, Args&&... args) : value_(std::forward<Args>(args)...) {}

  constexpr T& value() & { return value_; }
  constexpr const T& value() const& { return value_; }
  constexpr T&& value() && { return std::move(value_); }

  friend constexpr bool operator==(const ok& a, const ok& b) { return a.value_ == b.value_; }

 private:
  T value_;
};
// Success without a value. There is nothing to compare, so two of them are always equal.
template <>
class ok<void> {
 public:
  constexpr ok() = default;
  friend constexpr bool operator==(ok, ok) { return true; }
};
// Deduction by value turns arrays into pointers: ok("text") is an ok<const char*>, which an
// expected<std::string, E> then converts to its own value type.
template <typename T>
ok(T) -> ok<T>;
// Lets `return ok();` work without template arguments in functions that return expected<void, E>.
ok() -> ok<void>;

template <typename T, typename E>
class expected;

namespace internal {

// Lets and_then and or_else reject functions that return something else, and keeps comparison with
// a plain value away from other expecteds.
template <typename T>
struct IsExpected : std::false_type {};
template <typename T, typename E>
struct IsExpected<expected<T, E>> : std::true_type {};

// Marks the wrappers, so they reach their own constructors and comparisons. Without it, a T that
// can be built from anything could swallow an unexpected as its value.
template <typename T>
struct IsOkOrUnexpected : std::false_type {};
template <typename T>
struct IsOkOrUnexpected<ok<T>> : std::true_type {};
template <typename E>
struct IsOkOrUnexpected<unexpected<E>> : std::true_type {};

}  // namespace internal

// [[nodiscard]] on the class makes the compiler warn when a function's returned expected is
// dropped, so errors are not ignored by accident.
template <typename T, typename E>
class [[nodiscard]] expected {
  // A variant cannot hold void, so Stored substitutes an empty type for it.
  static constexpr bool kVoid = std::is_void_v<T>;
  using Stored = std::conditional_t<kVoid, std::monostate, T>;

 public:
  using value_type = T;
  using error_type = E;
  using unexpected_type = unexpected<E>;

  // Default: a value-initialized value.
  constexpr expected()
    requires(kVoid || std::is_default_constructible_v<T>)
      : data_(std::in_place_index<0>) {}

  // Implicit from anything a T can be built from.
  template <typename U = Stored>
    requires(!kVoid && !std::is_same_v<std::remove_cvref_t<U>, expected> &&
             !internal::IsOkOrUnexpected<std::remove_cvref_t<U>>::value &&
             !std::is_same_v<std::remove_cvref_t<U>, std::in_place_t> &&
             std::is_constructible_v<Stored, U>)
  constexpr expected(U&& v)  // NOLINT
      : data_(std::in_place_index<0>, std::forward<U>(v)) {}

  // The wrapped type may differ from T as long as T can be built from it. This overload copies out
  // of the wrapper; the rvalue one below moves.
  template <typename U>
    requires(std::is_constructible_v<Stored, const U&>)
  constexpr expected(const ok<U>& o)  // NOLINT
      : data_(std::in_place_index<0>, o.value()) {}
  template <typename U>
    requires(std::is_constructible_v<Stored, U>)
  constexpr expected(ok<U>&& o)  // NOLINT
      : data_(std::in_place_index<0>, std::move(o).value()) {}
  constexpr expected(ok<void>)  // NOLINT
    requires(kVoid)
      : data_(std::in_place_index<0>) {}

  // Selects index 1 explicitly, so the error side is chosen even when T and E are the same type:
  // for expected<int, int>, 4 is a value and unexpected(4) an error.
  template <typename G>
    requires(std::is_constructible_v<E, const G&>)
  constexpr expected(const unexpected<G>& u)  // NOLINT
      : data_(std::in_place_index<1>, u.error()) {}
  template <typename G>
    requires(std::is_constructible_v<E, G>)
  constexpr expected(unexpected<G>&& u)  // NOLINT
      : data_(std::in_place_index<1>, std::move(u).error()) {}

  // Builds the value in place from the arguments, without a temporary T. For a void T the argument
  // list has to be empty.
  template <typename... Args>
  constexpr explicit expected(std::in_place_t, Args&&... args)
      : data_(std::in_place_index<0>, std::forward<Args>(args)...) {}

  // Copying and moving follow the variant: a move-only T or E makes the whole type move-only. A
  // moved-from expected keeps its side, so has_value() still returns true over a moved-from value.
  expected(const expected&) = default;
  expected(expected&&) = default;
  expected& operator=(const expected&) = default;
  expected& operator=(expected&&) = default;

  constexpr bool has_value() const { return data_.index() == 0; }
  constexpr explicit operator bool() const { return has_value(); }

  // Value access; CHECKs has_value().
  constexpr decltype(auto) value() & {
    CHECK(has_value()) << "value() of an expected holding an error";
    if constexpr (!kVoid)
      return std::get<0>(data_);
  }
  constexpr decltype(auto) value() const& {
    CHECK(has_value()) << "value() of an expected holding an error";
    if constexpr (!kVoid)
      return std::get<0>(data_);
  }
  // Returns a reference into this object, not a new T; it must not outlive the expected it was
  // called on.
  constexpr decltype(auto) value() && {
    CHECK(has_value()) << "value() of an expected holding an error";
    if constexpr (!kVoid)
      return std::move(std::get<0>(data_));
  }
  constexpr decltype(auto) operator*() & { return value(); }
  constexpr decltype(auto) operator*() const& { return value(); }
  // *this is an lvalue even in an && method, so the move is needed to reach the rvalue overload of
  // value().
  constexpr decltype(auto) operator*() && { return std::move(*this).value(); }
  // Goes through value(), so using -> on an error is fatal too.
  constexpr auto* operator->()
    requires(!kVoid)
  {
    return &value();
  }
  constexpr const auto* operator->() const
    requires(!kVoid)
  {
    return &value();
  }

  // Error access; CHECKs !has_value().
  constexpr E& error() & {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::get<1>(data_);
  }
  constexpr const E& error() const& {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::get<1>(data_);
  }
  constexpr E&& error() && {
    CHECK(!has_value()) << "error() of an expected holding a value";
    return std::move(std::get<1>(data_));
  }

  // Copies the held value; the rvalue overload moves it instead. The caller evaluates `fallback`
  // in either case, but it is converted to T only when an error is held.
  template <typename U>
    requires(!kVoid)
  constexpr T value_or(U&& fallback) const& {
    return has_value() ? std::get<0>(data_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename U>
    requires(!kVoid)
  constexpr T value_or(U&& fallback) && {
    return has_value() ? std::move(std::get<0>(data_)) : static_cast<T>(std::forward<U>(fallback));
  }
  template <typename G>
  constexpr E error_or(G&& fallback) const& {
    return has_value() ? static_cast<E>(std::forward<G>(fallback)) : std::get<1>(data_);
  }

  // Replaces whichever side is held, so an expected holding an error holds a value afterwards.
  // Returns a reference to the new value, or nothing for a void T.
  template <typename... Args>
  constexpr decltype(auto) emplace(Args&&... args) {
    data_.template emplace<0>(std::forward<Args>(args)...);
    if constexpr (!kVoid)
      return std::get<0>(data_);
  }

  // Monadic operations. and_then(f): f(value) must return an expected with
  // the same error type; transform(f) wraps f's result; or_else(f) maps an
  // error to an expected with the same value type; transform_error(f) maps
  // the error.
  template <typename F>
  constexpr auto and_then(F&& f) const& {
    using R = std::remove_cvref_t<InvokeValue<F, const Stored&>>;
    // Checks only that the result is some expected. The error is carried over by constructing R
    // from an unexpected<E>, so R's error type must accept an E.
    static_assert(internal::IsExpected<R>::value, "and_then must return an expected");
    if (!has_value())
      return R(unexpected<E>(std::get<1>(data_)));
    return CallWithValue(std::forward<F>(f), std::get<0>(data_));
  }
  template <typename F>
  constexpr auto and_then(F&& f) && {
    using R = std::remove_cvref_t<InvokeValue<F, Stored&&>>;
    static_assert(internal::IsExpected<R>::value, "and_then must return an expected");
    if (!has_value())
      return R(unexpected<E>(std::move(std::get<1>(data_))));
    return CallWithValue(std::forward<F>(f), std::move(std::get<0>(data_)));
  }
  // U keeps a reference if `f` returns one, and a variant cannot store references, so `f` has to
  // return an object or void.
  template <typename F>
  constexpr auto transform(F&& f) const& {
    using U = std::remove_cv_t<InvokeValue<F, const Stored&>>;
    if (!has_value())
      return expected<U, E>(unexpected<E>(std::get<1>(data_)));
    // A void result cannot be passed on as an argument, so `f` is called as a statement and a
    // default-constructed expected<void, E> reports success.
    if constexpr (std::is_void_v<U>) {
      CallWithValue(std::forward<F>(f), std::get<0>(data_));
      return expected<U, E>();
    } else {
      // With in_place the result goes directly to U's constructor, even when U is itself an
      // expected or a wrapper type.
      return expected<U, E>(std::in_place, CallWithValue(std::forward<F>(f), std::get<0>(data_)));
    }
  }
  template <typename F>
  constexpr auto transform(F&& f) && {
    using U = std::remove_cv_t<InvokeValue<F, Stored&&>>;
    if (!has_value())
      return expected<U, E>(unexpected<E>(std::move(std::get<1>(data_))));
    if constexpr (std::is_void_v<U>) {
      CallWithValue(std::forward<F>(f), std::move(std::get<0>(data_)));
      return expected<U, E>();
    } else {
      return expected<U, E>(std::in_place,
                            CallWithValue(std::forward<F>(f), std::move(std::get<0>(data_))));
    }
  }
  // Works on a const object and copies the held value into the result, so T must be copyable. `f`
  // runs only on an error and may recover by returning a value.
  template <typename F>
  constexpr auto or_else(F&& f) const& {
    using R = std::remove_cvref_t<std::invoke_result_t<F, const E&>>;
    static_assert(internal::IsExpected<R>::value, "or_else must return an expected");
    if (has_value())
      return CopyValueInto<R>();
    return std::invoke(std::forward<F>(f), std::get<1>(data_));
  }
  // The success path also copies the value, because expected<T, G> is a different type from this
  // one.
  template <typename F>
  constexpr auto transform_error(F&& f) const& {
    using G = std::remove_cv_t<std::invoke_result_t<F, const E&>>;
    if (!has_value())
      return expected<T, G>(unexpected<G>(std::invoke(std::forward<F>(f), std::get<1>(data_))));
    return CopyValueInto<expected<T, G>>();
  }

  // Sides are compared first, so the accessors below cannot hit their CHECKs. An error never
  // equals a value, even if T and E are the same type and the contents match.
  template <typename T2, typename E2>
  friend constexpr bool operator==(const expected& a, const expected<T2, E2>& b) {
    if (a.has_value() != b.has_value())
      return false;
    if (!a.has_value())
      return a.error() == b.error();
    if constexpr (kVoid)
      return true;
    else
      return *a == *b;
  }
  // The constraints leave expecteds and wrappers to the other overloads. An expected holding an
  // error is unequal to any plain value.
  template <typename U>
    requires(!kVoid && !internal::IsExpected<U>::value &&
             !internal::IsOkOrUnexpected<U>::value)
  friend constexpr bool operator==(const expected& a, const U& v) {
    return a.has_value() && *a == v;
  }
  template <typename G>
  friend constexpr bool operator==(const expected& a, const unexpected<G>& u) {
    return !a.has_value() && a.error() == u.error();
  }

 private:
  // Chooses between the two invoke_result types before ::type is read, so for a void T only a call
  // without arguments has to be valid.
  template <typename F, typename V>
  using InvokeValue = typename std::conditional_t<kVoid,
                                         std::invoke_result<F>,
                                         std::invoke_result<F, V>>::type;

  // Hides the monostate from callers: for a void T, `v` is ignored and `f` runs without arguments.
  template <typename F, typename V>
  static constexpr decltype(auto) CallWithValue(F&& f, V&& v) {
    if constexpr (kVoid)
      return std::invoke(std::forward<F>(f));
    else
      return std::invoke(std::forward<F>(f), std::forward<V>(v));
  }

  // Rebuilds the value side as another expected type R, which or_else and transform_error use on
  // success. Must be called only while a value is held.
  template <typename R>
  constexpr R CopyValueInto() const {
    if constexpr (kVoid)
      return R();
    else
      return R(std::in_place, std::get<0>(data_));
  }

  // Accessed by index rather than by type, since std::get<T> would not compile when T and E are
  // the same.
  std::variant<Stored, E> data_;
};

}  // namespace base

#endif  // BASE_TYPES_EXPECTED_H_

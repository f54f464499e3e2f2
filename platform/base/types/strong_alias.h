/*
 * Wraps one value in a class whose tag takes part only in the type, so two aliases of one
 * underlying type are unrelated to the compiler. Access through value(), * and -> hands out
 * references or pointers into the wrapper, and the hash functors and the stream operator read
 * through value(). Equality and less-than work on the stored value, and the other orderings are
 * derived from less-than.
 */
#ifndef BASE_TYPES_STRONG_ALIAS_H_
#define BASE_TYPES_STRONG_ALIAS_H_

// A distinct type over an underlying type, so that values of different
// meanings (two kinds of ids both held as int) cannot be mixed up:
//
//   using OrderId = base::StrongAlias<class OrderIdTag, int>;
//
// Construction is explicit; comparisons, hashing and streaming follow the
// underlying type.

#include <functional>
#include <ostream>
#include <type_traits>
#include <utility>

namespace base {

template <typename TagType, typename UnderlyingType>
class StrongAlias {
 public:
  using underlying_type = UnderlyingType;

  constexpr StrongAlias() = default;
  constexpr explicit StrongAlias(const UnderlyingType& v) : value_(v) {}
  constexpr explicit StrongAlias(UnderlyingType&& v) noexcept(
      std::is_nothrow_move_constructible_v<UnderlyingType>)
      : value_(std::move(v)) {}

  constexpr UnderlyingType& operator*() & { return value_; }
  constexpr const UnderlyingType& operator*() const& { return value_; }
  // Lets `std::string s = *std::move(a)` move instead of copy. The reference points into the alias
  // and must not outlive it.
  constexpr UnderlyingType&& operator*() && { return std::move(value_); }
  constexpr UnderlyingType* operator->() { return &value_; }
  constexpr const UnderlyingType* operator->() const { return &value_; }

  constexpr UnderlyingType& value() & { return value_; }
  constexpr const UnderlyingType& value() const& { return value_; }
  constexpr UnderlyingType&& value() && { return std::move(value_); }

  constexpr explicit operator const UnderlyingType&() const& { return value_; }

  friend constexpr bool operator==(const StrongAlias& a, const StrongAlias& b) {
    return a.value_ == b.value_;
  }
  friend constexpr bool operator<(const StrongAlias& a, const StrongAlias& b) {
    return a.value_ < b.value_;
  }
  // Deriving this and the next two from < means the underlying type must supply only == and <.
  friend constexpr bool operator>(const StrongAlias& a, const StrongAlias& b) { return b < a; }
  friend constexpr bool operator<=(const StrongAlias& a, const StrongAlias& b) {
    return !(b < a);
  }
  friend constexpr bool operator>=(const StrongAlias& a, const StrongAlias& b) {
    return !(a < b);
  }

  // For unordered containers: std::unordered_map<Alias, V, Alias::Hasher>.
  struct Hasher {
    size_t operator()(const StrongAlias& id) const {
      return std::hash<UnderlyingType>()(id.value());
    }
  };

 protected:
  // The braces value-initialize, so a default-constructed alias of int holds 0.
  UnderlyingType value_{};
};

// The constraint removes this overload when the underlying type cannot be streamed, so a test for
// streamability gets the right answer.
template <typename TagType, typename UnderlyingType>
  requires requires(std::ostream& os, const UnderlyingType& v) { os << v; }
std::ostream& operator<<(std::ostream& stream, const StrongAlias<TagType, UnderlyingType>& alias) {
  return stream << alias.value();
}

}  // namespace base

// Lets unordered containers take an alias as key without naming Hasher; both give the same hash.
template <typename TagType, typename UnderlyingType>
struct std::hash<base::StrongAlias<TagType, UnderlyingType>> {
  size_t operator()(const base::StrongAlias<TagType, UnderlyingType>& id) const {
    return std::hash<UnderlyingType>()(id.value());
  }
};

#endif  // BASE_TYPES_STRONG_ALIAS_H_

#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALUE_UTIL_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALUE_UTIL_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/containers/flat_map.h"
#include "base/hash/city_hash.h"

// Value helpers of generated records and unions: deep copies, deep
// comparison and the field hash fold.
namespace wirra::internal {

template <typename T>
struct IsStdOptional : std::false_type {};
template <typename T>
struct IsStdOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsStdVector : std::false_type {};
template <typename T, typename A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOrderedMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsOrderedMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename C>
struct IsOrderedMap<base::flat_map<K, V, C>> : std::true_type {};

// A deep copy: held records and unions through their Clone, containers
// element by element, everything else by copy.
template <typename T>
T CloneValue(const T& value) {
  if constexpr (requires { { value.Clone() } -> std::same_as<T>; }) {
    return value.Clone();
  } else if constexpr (IsStdOptional<T>::value) {
    if (!value)
      return std::nullopt;
    return T(CloneValue(*value));
  } else if constexpr (IsStdVector<T>::value) {
    T out;
    out.reserve(value.size());
    for (const auto& element : value)
      out.push_back(CloneValue(element));
    return out;
  } else if constexpr (IsOrderedMap<T>::value) {
    T out;
    for (const auto& [key, element] : value)
      out.emplace(CloneValue(key), CloneValue(element));
    return out;
  } else {
    return value;
  }
}

// Deep comparison: held records and unions through their Equals.
template <typename T>
bool ValueEquals(const T& a, const T& b) {
  if constexpr (requires { { a.Equals(b) } -> std::same_as<bool>; }) {
    return a.Equals(b);
  } else if constexpr (IsStdOptional<T>::value) {
    if (!a || !b)
      return a.has_value() == b.has_value();
    return ValueEquals(*a, *b);
  } else if constexpr (IsStdVector<T>::value) {
    if (a.size() != b.size())
      return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!ValueEquals(a[i], b[i]))
        return false;
    }
    return true;
  } else if constexpr (IsOrderedMap<T>::value) {
    if (a.size() != b.size())
      return false;
    auto it = b.begin();
    for (const auto& [key, element] : a) {
      if (!(key == it->first) || !ValueEquals(element, it->second))
        return false;
      ++it;
    }
    return true;
  } else {
    return a == b;
  }
}

// The word a field contributes to a record hash: 0 or 1 for a bool, the
// sign-extended value of a signed integer or enum, the zero-extended value
// of an unsigned one, the bit pattern of a float or double (both zeros
// giving 0), the 64-bit CityHash of a string's bytes.
template <typename T>
uint64_t HashWord(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return base::CityHash64(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<uint64_t>(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
  } else if constexpr (std::is_same_v<T, float>) {
    if (value == 0.0f)
      return 0;
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
  } else if constexpr (std::is_same_v<T, double>) {
    if (value == 0.0)
      return 0;
    uint64_t bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
  } else if constexpr (std::is_signed_v<T>) {
    return static_cast<uint64_t>(static_cast<int64_t>(value));
  } else {
    return static_cast<uint64_t>(value);
  }
}

// Folds one field into |seed|: seed ^ (word + (seed << 6) + (seed >> 2)).
template <typename T>
size_t HashCombine(size_t seed, const T& value) {
  const uint64_t s = seed;
  return static_cast<size_t>(s ^ (HashWord(value) + (s << 6) + (s >> 2)));
}

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALUE_UTIL_H_

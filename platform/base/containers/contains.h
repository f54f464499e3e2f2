#ifndef BASE_CONTAINERS_CONTAINS_H_
#define BASE_CONTAINERS_CONTAINS_H_

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <string_view>
#include <type_traits>
#include <utility>

namespace base {

// True when |container| holds |value|. Uses the container's own contains()
// or find() when it has one (sets, maps: by key; strings: substring),
// otherwise a linear search.
template <typename Container, typename Value>
constexpr bool Contains(const Container& container, const Value& value) {
  if constexpr (requires { container.contains(value); }) {
    return container.contains(value);
  } else if constexpr (requires { container.find(value) != Container::npos; }) {
    return container.find(value) != Container::npos;
  } else if constexpr (requires { container.find(value) != container.end(); }) {
    return container.find(value) != container.end();
  } else {
    return std::ranges::find(container, value) != std::ranges::end(container);
  }
}

// Linear search comparing |value| with the projection of each element.
template <typename Container, typename Value, typename Proj>
constexpr bool Contains(const Container& container, const Value& value, Proj proj) {
  return std::ranges::find(container, value, std::move(proj)) != std::ranges::end(container);
}

}  // namespace base

#endif  // BASE_CONTAINERS_CONTAINS_H_

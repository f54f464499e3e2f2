#ifndef BASE_CONTAINERS_FLAT_SET_H_
#define BASE_CONTAINERS_FLAT_SET_H_

#include <functional>
#include <vector>

#include "base/containers/flat_tree.h"

namespace base {

namespace internal {

struct Identity {
  template <class T>
  constexpr const T& operator()(const T& t) const {
    return t;
  }
};

}  // namespace internal

// A sorted set of unique keys stored in a vector. See flat_tree.h for the
// contract. Mutation invalidates iterators and references.
template <class Key, class Compare = std::less<>, class Container = std::vector<Key>>
using flat_set = internal::flat_tree<Key, internal::Identity, Compare, Container>;

}  // namespace base

#endif  // BASE_CONTAINERS_FLAT_SET_H_

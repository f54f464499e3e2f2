#ifndef WIRRA_PUBLIC_CPP_BINDINGS_MAP_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_MAP_TRAITS_H_

#include <stddef.h>

#include <map>
#include <utility>

#include "base/containers/flat_map.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

namespace internal {

// Ordered maps: the first of duplicate keys wins.
template <typename M>
struct OrderedMapTraits {
  using Key = typename M::key_type;
  using Value = typename M::mapped_type;
  static size_t GetSize(const M& input) { return input.size(); }
  static void SetToEmpty(M* output) { output->clear(); }
  static bool Insert(M* output, Key&& key, Value&& value) {
    output->try_emplace(std::move(key), std::move(value));
    return true;
  }
};

}  // namespace internal

template <typename K, typename V, typename C, typename A>
struct MapTraits<std::map<K, V, C, A>> : internal::OrderedMapTraits<std::map<K, V, C, A>> {};
template <typename K, typename V, typename C>
struct MapTraits<base::flat_map<K, V, C>> : internal::OrderedMapTraits<base::flat_map<K, V, C>> {
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_MAP_TRAITS_H_

#ifndef BASE_MEMORY_PTR_UTIL_H_
#define BASE_MEMORY_PTR_UTIL_H_

#include <memory>
#include <type_traits>

namespace base {

// Takes ownership of a heap object: `auto p = base::WrapUnique(new Foo(...));`
// for types whose constructor make_unique cannot reach.
template <typename T>
std::unique_ptr<T> WrapUnique(T* ptr) {
  static_assert(!std::is_array_v<T>, "use std::unique_ptr<T[]> for arrays");
  static_assert(sizeof(T) > 0, "WrapUnique needs a complete type");
  return std::unique_ptr<T>(ptr);
}

}  // namespace base

#endif  // BASE_MEMORY_PTR_UTIL_H_

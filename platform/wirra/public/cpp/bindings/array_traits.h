/*
 * Gives std::vector, std::array and base::span one set of static functions for size, element
 * access and, for the first two, resizing before a read fills them.
 */
#ifndef WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_TRAITS_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_TRAITS_H_

#include <stddef.h>

#include <array>
#include <vector>

#include "base/containers/span.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Arrays read into and written from std::vector, std::array (the count
// must match) and, for writing only, base::span.
template <typename T>
struct ArrayTraits<std::vector<T>> {
  using Element = T;
  static size_t GetSize(const std::vector<T>& input) { return input.size(); }
  // For std::vector<bool> this returns the proxy object by value, which a T& return type could not
  // do.
  static decltype(auto) GetAt(std::vector<T>& input, size_t index) { return input[index]; }
  static decltype(auto) GetAt(const std::vector<T>& input, size_t index) { return input[index]; }
  // Clearing first makes every element value-initialized, so no earlier contents remain in the
  // resized vector.
  static bool Resize(std::vector<T>& input, size_t size) {
    input.clear();
    input.resize(size);
    return true;
  }
};

template <typename T, size_t N>
struct ArrayTraits<std::array<T, N>> {
  using Element = T;
  static size_t GetSize(const std::array<T, N>&) { return N; }
  static T& GetAt(std::array<T, N>& input, size_t index) { return input[index]; }
  static const T& GetAt(const std::array<T, N>& input, size_t index) { return input[index]; }
  // Storage is fixed: with N = 4, a size of 3 or 5 returns false.
  static bool Resize(std::array<T, N>&, size_t size) { return size == N; }
};

template <typename T, size_t Extent>
struct ArrayTraits<base::span<T, Extent>> {
  using Element = std::remove_const_t<T>;
  static size_t GetSize(const base::span<T, Extent>& input) { return input.size(); }
  static T& GetAt(const base::span<T, Extent>& input, size_t index) { return input[index]; }
};

}  // namespace wirra

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_ARRAY_TRAITS_H_

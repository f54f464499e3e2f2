#ifndef BASE_BITS_H_
#define BASE_BITS_H_

// Bit manipulation on unsigned and signed integers.

#include <stddef.h>
#include <stdint.h>

#include <bit>
#include <type_traits>

#include "base/check.h"

namespace base::bits {

// True for 1, 2, 4, ...; false for zero and negative values.
template <typename T>
  requires std::is_integral_v<T>
constexpr bool IsPowerOfTwo(T value) {
  return value > 0 && (value & (value - 1)) == 0;
}

// Rounds |size| down/up to a multiple of |alignment|, a power of two
// (DCHECKed). AlignUp must not overflow (DCHECKed).
template <typename T>
  requires std::is_unsigned_v<T>
constexpr T AlignDown(T size, T alignment) {
  DCHECK(IsPowerOfTwo(alignment));
  return size & ~(alignment - 1);
}
template <typename T>
  requires std::is_unsigned_v<T>
constexpr T AlignUp(T size, T alignment) {
  DCHECK(IsPowerOfTwo(alignment));
  DCHECK(size <= static_cast<T>(~T{0}) - (alignment - 1));
  return (size + alignment - 1) & ~(alignment - 1);
}
template <typename T>
inline T* AlignDown(T* ptr, uintptr_t alignment) {
  return reinterpret_cast<T*>(AlignDown(reinterpret_cast<uintptr_t>(ptr), alignment));
}
template <typename T>
inline T* AlignUp(T* ptr, uintptr_t alignment) {
  return reinterpret_cast<T*>(AlignUp(reinterpret_cast<uintptr_t>(ptr), alignment));
}

// Number of leading/trailing zero bits; the bit width for zero.
template <typename T>
  requires std::is_unsigned_v<T>
constexpr int CountLeadingZeroBits(T value) {
  return std::countl_zero(value);
}
template <typename T>
  requires std::is_unsigned_v<T>
constexpr int CountTrailingZeroBits(T value) {
  return std::countr_zero(value);
}

// Floor and ceiling of log2; -1 for zero.
constexpr int Log2Floor(uint32_t n) {
  return 31 - CountLeadingZeroBits(n);
}
constexpr int Log2Ceiling(uint32_t n) {
  // Log2Floor of n - 1, plus one; 0 maps to -1 and 1 to 0.
  return n == 0 ? -1 : 32 - CountLeadingZeroBits(n - 1);
}

// The value with only the most significant bit set.
template <typename T>
  requires std::is_unsigned_v<T>
constexpr T LeftmostBit() {
  return static_cast<T>(T{1} << (sizeof(T) * 8 - 1));
}

}  // namespace base::bits

#endif  // BASE_BITS_H_

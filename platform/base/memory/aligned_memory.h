#ifndef BASE_MEMORY_ALIGNED_MEMORY_H_
#define BASE_MEMORY_ALIGNED_MEMORY_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/base_export.h"

namespace base {

// Allocates `size` bytes at an address that is a multiple of `alignment`
// (a power of two, at least sizeof(void*)). Never returns null: an
// allocation failure ends the process. Free with AlignedFree.
BASE_EXPORT void* AlignedAlloc(size_t size, size_t alignment);
BASE_EXPORT void AlignedFree(void* ptr);

inline bool IsAligned(const void* ptr, size_t alignment) {
  return (reinterpret_cast<uintptr_t>(ptr) & (alignment - 1)) == 0;
}

struct AlignedFreeDeleter {
  void operator()(void* ptr) const { AlignedFree(ptr); }
};

}  // namespace base

#endif  // BASE_MEMORY_ALIGNED_MEMORY_H_

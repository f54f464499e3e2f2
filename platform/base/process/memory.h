#ifndef BASE_PROCESS_MEMORY_H_
#define BASE_PROCESS_MEMORY_H_

#include <stddef.h>

#include "base/base_export.h"

namespace base {

// Largest request the unchecked allocators pass on to the heap; anything
// larger fails at once. Keeps size arithmetic in callers far from overflow.
BASE_EXPORT extern const size_t kMaxUncheckedAllocationSize;

// Ends the process as out of memory, logging the size that could not be had.
[[noreturn]] BASE_EXPORT void TerminateBecauseOutOfMemory(size_t size);

// Heap allocation that reports failure instead of ending the process. On
// success *result is a non-null block (a request of 0 bytes gets a 1-byte
// block) to be released with UncheckedFree; on failure (no memory, a size
// above kMaxUncheckedAllocationSize, or num_items * size overflowing) *result
// is null and false is returned. Never terminates.
[[nodiscard]] BASE_EXPORT bool UncheckedMalloc(size_t size, void** result);
// As UncheckedMalloc, zero-filled.
[[nodiscard]] BASE_EXPORT bool UncheckedCalloc(size_t num_items, size_t size, void** result);
// Releases a block from UncheckedMalloc/UncheckedCalloc; null is ignored.
BASE_EXPORT void UncheckedFree(void* ptr);

}  // namespace base

#endif  // BASE_PROCESS_MEMORY_H_

/*
 * Wraps the C heap so that a request that cannot be met is reported as false with a null result.
 * Both allocators check the size against one bound before they call the heap.
 */
#include "base/process/memory.h"

#include <stdint.h>
#include <stdlib.h>

#include "base/logging.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || \
    __has_feature(thread_sanitizer)
#define BASE_MEMORY_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BASE_MEMORY_SANITIZED_HEAP 1
#endif

namespace base {

// Sanitizer heaps end the process on requests above 1 TiB instead of
// returning null, so the bound sits below that there.
#if defined(BASE_MEMORY_SANITIZED_HEAP)
const size_t kMaxUncheckedAllocationSize = sizeof(size_t) > 4 ? static_cast<size_t>(1) << 39
                                                              : static_cast<size_t>(PTRDIFF_MAX);
#else
const size_t kMaxUncheckedAllocationSize = static_cast<size_t>(PTRDIFF_MAX);
#endif

void TerminateBecauseOutOfMemory(size_t size) {
  LOG(FATAL) << "Out of memory. size=" << size;
  // Keeps the [[noreturn]] promise even if the logging call were to come back.
  abort();
}

bool UncheckedMalloc(size_t size, void** result) {
  *result = nullptr;
  if (size > kMaxUncheckedAllocationSize)
    return false;
  *result = malloc(size ? size : 1);
  // malloc(0) may return null, which would look like a failure here, so 0 is raised to 1.
  return *result != nullptr;
}

bool UncheckedCalloc(size_t num_items, size_t size, void** result) {
  *result = nullptr;
  size_t total = 0;
  // With a 64-bit size_t, 2 items of 2^63 bytes would wrap to 0 and get a 1-byte block without the
  // overflow check.
  if (__builtin_mul_overflow(num_items, size, &total) || total > kMaxUncheckedAllocationSize)
    return false;
  *result = total ? calloc(num_items, size) : calloc(1, 1);
  return *result != nullptr;
}

void UncheckedFree(void* ptr) {
  free(ptr);
}

}  // namespace base

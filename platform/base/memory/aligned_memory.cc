/*
 * Aligned heap allocation with a matching release call, using the CRT's aligned functions on
 * Windows and posix_memalign with free elsewhere.
 */
#include "base/memory/aligned_memory.h"

#include <cstdlib>

#include "base/check.h"
#include "base/check_op.h"
#include "base/process/memory.h"

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace base {

void* AlignedAlloc(size_t size, size_t alignment) {
  CHECK_GT(size, 0u);
  // A power of two shares no bit with its predecessor: 16 & 15 is 0, but 24 & 23 is 16.
  CHECK(alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0);
#if defined(_WIN32)
  void* ptr = _aligned_malloc(size, alignment);
#else
  void* ptr = nullptr;
  if (posix_memalign(&ptr, alignment, size) != 0)
    ptr = nullptr;
#endif
  if (!ptr)
    TerminateBecauseOutOfMemory(size);
  return ptr;
}

void AlignedFree(void* ptr) {
#if defined(_WIN32)
  _aligned_free(ptr);
#else
  free(ptr);
#endif
}

}  // namespace base

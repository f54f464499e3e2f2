#include "base/debug/alias.h"

namespace base::debug {

#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline)) void Alias(const void* var) {
  // An opaque use of the pointer with a memory clobber: stores through it
  // cannot be dropped before the call.
  __asm__ volatile("" : : "r"(var) : "memory");
}
#else
#pragma optimize("", off)
void Alias(const void* var) {
  (void)var;
}
#pragma optimize("", on)
#endif

}  // namespace base::debug

/*
 * Closes and duplicates handles within the current process.
 */
#include "gfx/native_handle.h"

namespace gfx {

namespace internal {
void ScopedNativeHandleTraits::Free(HANDLE handle) {
  CloseHandle(handle);
}
}  // namespace internal

ScopedNativeHandle DuplicateNativeHandle(NativeHandle handle) {
  // INVALID_HANDLE_VALUE equals the pseudo handle of the current process, so DuplicateHandle would
  // succeed and return a process handle.
  if (!handle || handle == INVALID_HANDLE_VALUE)
    return ScopedNativeHandle();
  HANDLE duplicate = nullptr;
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, handle, process, &duplicate, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return ScopedNativeHandle();
  return ScopedNativeHandle(duplicate);
}

}  // namespace gfx

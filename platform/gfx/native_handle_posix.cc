/*
 * Duplicates descriptors as close-on-exec; a failed fcntl gives -1, the invalid descriptor.
 */
#include "gfx/native_handle.h"

#include <fcntl.h>

namespace gfx {

ScopedNativeHandle DuplicateNativeHandle(NativeHandle handle) {
  if (handle < 0)
    return ScopedNativeHandle();
  return ScopedNativeHandle(fcntl(handle, F_DUPFD_CLOEXEC, 0));
}

}  // namespace gfx

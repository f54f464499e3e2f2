#ifndef GFX_NATIVE_HANDLE_H_
#define GFX_NATIVE_HANDLE_H_

#include "base/scoped_generic.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include "base/files/scoped_file.h"
#endif

namespace gfx {

// An owned operating-system handle of a synchronisation or memory object
// passed between processes: a file descriptor on POSIX, a HANDLE on Windows.
#if defined(_WIN32)
namespace internal {
struct ScopedNativeHandleTraits {
  static HANDLE InvalidValue() { return nullptr; }
  static void Free(HANDLE handle);
};
}  // namespace internal
using NativeHandle = HANDLE;
using ScopedNativeHandle = base::ScopedGeneric<HANDLE, internal::ScopedNativeHandleTraits>;
#else
using NativeHandle = int;
using ScopedNativeHandle = base::ScopedFD;
#endif

// A second owned handle on the same object; invalid when |handle| is invalid
// or the system refuses.
ScopedNativeHandle DuplicateNativeHandle(NativeHandle handle);

}  // namespace gfx

#endif  // GFX_NATIVE_HANDLE_H_

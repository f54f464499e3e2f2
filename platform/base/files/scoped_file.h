#ifndef BASE_FILES_SCOPED_FILE_H_
#define BASE_FILES_SCOPED_FILE_H_

#include <stdio.h>

#include <memory>

#include "base/base_export.h"
#include "base/scoped_generic.h"

namespace base {

namespace internal {
struct BASE_EXPORT ScopedFILECloser {
  void operator()(FILE* x) const;
};
}  // namespace internal

// Owns a stdio stream; fclose on destruction.
using ScopedFILE = std::unique_ptr<FILE, internal::ScopedFILECloser>;

#if !defined(_WIN32)
namespace internal {
// Closing a descriptor that turns out to be invalid (EBADF) is a CHECK
// failure: someone else closed it, and the number may name another file.
struct BASE_EXPORT ScopedFDCloseTraits {
  static int InvalidValue() { return -1; }
  static void Free(int fd);
};
}  // namespace internal

// Owns a POSIX file descriptor; -1 means none.
using ScopedFD = ScopedGeneric<int, internal::ScopedFDCloseTraits>;
#endif

}  // namespace base

#endif  // BASE_FILES_SCOPED_FILE_H_

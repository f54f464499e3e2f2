#include "base/files/scoped_file.h"

#include <errno.h>

#include "base/check.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace base {

namespace internal {
void ScopedFILECloser::operator()(FILE* x) const {
  if (x)
    fclose(x);
}
}  // namespace internal

#if !defined(_WIN32)
namespace internal {
// static
void ScopedFDCloseTraits::Free(int fd) {
  // EINTR from close() still releases the descriptor on Linux: no retry.
  const int rv = close(fd);
  PCHECK(rv == 0 || errno != EBADF);
}
}  // namespace internal
#endif

}  // namespace base

#ifndef BASE_POSIX_EINTR_WRAPPER_H_
#define BASE_POSIX_EINTR_WRAPPER_H_

#include <errno.h>

namespace base {

// Calls |f| again while it fails with EINTR; returns its last result.
template <typename F>
auto RetryOnEintr(F f) {
  decltype(f()) rv;
  do {
    rv = f();
  } while (rv == -1 && errno == EINTR);
  return rv;
}

}  // namespace base

#define HANDLE_EINTR(x) ::base::RetryOnEintr([&] { return (x); })

#endif  // BASE_POSIX_EINTR_WRAPPER_H_

/*
 * Fills buffers with random bytes on POSIX systems. Linux asks getrandom() first, and whatever is
 * still unfilled is read from /dev/urandom.
 */
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/random.h>
#endif

#include "base/check.h"
#include "base/rand_util.h"

namespace base {

namespace {

void ReadUrandom(uint8_t* out, size_t length) {
  // The descriptor is opened once, on first use, and stays open for the life of the process.
  static const int fd = [] {
    const int f = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    PCHECK(f >= 0) << "cannot open /dev/urandom";
    return f;
  }();
  while (length > 0) {
    const ssize_t n = read(fd, out, length);
    if (n < 0 && errno == EINTR)
      continue;
    // A return of 0 is fatal too, since the loop would otherwise never finish.
    PCHECK(n > 0) << "reading /dev/urandom";
    out += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace

void RandBytes(void* output, size_t output_length) {
  uint8_t* out = static_cast<uint8_t*>(output);
#if defined(__linux__)
  while (output_length > 0) {
    const ssize_t n = getrandom(out, output_length, 0);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == ENOSYS)
      break;  // old kernel: fall back to the device
    PCHECK(n > 0) << "getrandom";
    out += n;
    output_length -= static_cast<size_t>(n);
  }
#endif
  // On Linux this is reached with bytes left only after ENOSYS.
  if (output_length > 0)
    ReadUrandom(out, output_length);
}

}  // namespace base

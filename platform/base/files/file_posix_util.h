#ifndef BASE_FILES_FILE_POSIX_UTIL_H_
#define BASE_FILES_FILE_POSIX_UTIL_H_

// Conversions between base::Time and the POSIX timespec, shared by the file
// code. Internal.

#include <time.h>

#include <limits>

#include "base/time/time.h"

namespace base::internal {

inline Time TimeFromTimespec(const struct timespec& ts) {
  const int64_t us = static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
  return Time::UnixEpoch() + Microseconds(us);
}

// A null time means "now", as for utimensat without explicit times.
inline struct timespec TimespecFromTime(Time t) {
  struct timespec ts = {};
  if (t.is_null()) {
    ts.tv_nsec = UTIME_NOW;
    return ts;
  }
  int64_t us = (t - Time::UnixEpoch()).InMicroseconds();
  int64_t sec = us / 1000000;
  int64_t rem = us % 1000000;
  if (rem < 0) {
    rem += 1000000;
    --sec;
  }
  ts.tv_sec = static_cast<time_t>(sec);
  ts.tv_nsec = static_cast<long>(rem * 1000);
  return ts;
}

}  // namespace base::internal

#endif  // BASE_FILES_FILE_POSIX_UTIL_H_

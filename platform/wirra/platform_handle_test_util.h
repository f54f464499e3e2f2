#ifndef WIRRA_PLATFORM_HANDLE_TEST_UTIL_H_
#define WIRRA_PLATFORM_HANDLE_TEST_UTIL_H_

// A pipe of the system (pipe() on POSIX, an anonymous pipe on Windows) for
// the handle tests: the read end is returned, the write end goes to
// |write_end|.

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "base/check.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra::test {

inline PlatformHandle::Scoped MakePipe(PlatformHandle::Scoped* write_end) {
#if defined(_WIN32)
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  CHECK(::CreatePipe(&read, &write, nullptr, 0));
  *write_end = PlatformHandle::Scoped(write);
  return PlatformHandle::Scoped(read);
#else
  int fds[2];
  PCHECK(pipe(fds) == 0);
  *write_end = PlatformHandle::Scoped(fds[1]);
  return PlatformHandle::Scoped(fds[0]);
#endif
}

inline bool WriteByte(PlatformHandle::Raw pipe, char c) {
#if defined(_WIN32)
  DWORD done = 0;
  return ::WriteFile(pipe, &c, 1, &done, nullptr) && done == 1;
#else
  return write(pipe, &c, 1) == 1;
#endif
}

// The next byte of the pipe, or -1.
inline int ReadByte(PlatformHandle::Raw pipe) {
  char c = 0;
#if defined(_WIN32)
  DWORD done = 0;
  return ::ReadFile(pipe, &c, 1, &done, nullptr) && done == 1 ? c : -1;
#else
  return read(pipe, &c, 1) == 1 ? c : -1;
#endif
}

}  // namespace wirra::test

#endif  // WIRRA_PLATFORM_HANDLE_TEST_UTIL_H_

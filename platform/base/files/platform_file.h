#ifndef BASE_FILES_PLATFORM_FILE_H_
#define BASE_FILES_PLATFORM_FILE_H_

#include "base/files/scoped_file.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace base {

// The operating system's handle of an open file.
#if defined(_WIN32)
using PlatformFile = HANDLE;
inline const PlatformFile kInvalidPlatformFile = INVALID_HANDLE_VALUE;
#else
using PlatformFile = int;
inline constexpr PlatformFile kInvalidPlatformFile = -1;
using ScopedPlatformFile = ScopedFD;
#endif

}  // namespace base

#endif  // BASE_FILES_PLATFORM_FILE_H_

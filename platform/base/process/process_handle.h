#ifndef BASE_PROCESS_PROCESS_HANDLE_H_
#define BASE_PROCESS_PROCESS_HANDLE_H_

#include <stdint.h>

#include "base/base_export.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/types.h>
#endif

namespace base {

// ProcessHandle is what the platform uses to act on a process (a HANDLE on
// Windows, the pid elsewhere); ProcessId is the system-wide process number.
#if defined(_WIN32)
typedef HANDLE ProcessHandle;
typedef DWORD ProcessId;
const ProcessHandle kNullProcessHandle = nullptr;
#else
typedef pid_t ProcessHandle;
typedef pid_t ProcessId;
const ProcessHandle kNullProcessHandle = 0;
#endif
const ProcessId kNullProcessId = 0;

// The id of the calling process.
BASE_EXPORT ProcessId GetCurrentProcId();

// A handle to the calling process; it need not be closed.
BASE_EXPORT ProcessHandle GetCurrentProcessHandle();

// The id of the process behind |process| (on POSIX, the handle itself).
BASE_EXPORT ProcessId GetProcId(ProcessHandle process);

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_HANDLE_H_

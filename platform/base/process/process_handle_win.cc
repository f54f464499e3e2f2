/*
 * Implements the process handle functions with Win32 calls; the current process's handle is a
 * pseudo handle.
 */
#include <windows.h>

#include "base/process/process_handle.h"

namespace base {

ProcessId GetCurrentProcId() {
  return ::GetCurrentProcessId();
}

ProcessHandle GetCurrentProcessHandle() {
  return ::GetCurrentProcess();
}

ProcessId GetProcId(ProcessHandle process) {
  return ::GetProcessId(process);
}

}  // namespace base

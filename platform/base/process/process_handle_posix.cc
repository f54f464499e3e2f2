/*
 * Implements the process handle functions for POSIX, where handle and id are both the pid.
 */
#include <unistd.h>

#include "base/process/process_handle.h"

namespace base {

ProcessId GetCurrentProcId() {
  return getpid();
}

ProcessHandle GetCurrentProcessHandle() {
  return GetCurrentProcId();
}

ProcessId GetProcId(ProcessHandle process) {
  return process;
}

}  // namespace base

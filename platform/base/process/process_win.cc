/*
 * Ends a Windows process, waits for it and releases its handle. An exit code is recorded after the
 * first successful wait, and later waits and terminations answer from that record without asking
 * the system again. Calls on the current process or an invalid handle are refused.
 */
#include "base/process/process.h"

#include <windows.h>

#include <algorithm>

#include "base/logging.h"

namespace base {

void Process::Close() {
  if (process_ != kNullProcessHandle && !is_current_process_)
    CloseHandle(process_);
  // Close() leaves the object invalid and forgets the exit code, so a second call closes nothing.
  process_ = kNullProcessHandle;
  is_current_process_ = false;
  exit_code_.reset();
}

bool Process::Terminate(int exit_code, bool wait) const {
  if (!IsValid() || is_current_process_)
    return false;
  if (exit_code_)
    return true;
  if (!TerminateProcess(process_, static_cast<UINT>(exit_code))) {
    // A process that has already ended refuses with access denied.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) {
      DPLOG(ERROR) << "Unable to terminate process " << GetProcId(process_);
      return false;
    }
  }
  if (!wait)
    return true;
  // The result now tells whether the process ended within 60 seconds.
  int unused = 0;
  return WaitForExitWithTimeout(Seconds(60), &unused);
}

bool Process::WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const {
  if (exit_code_) {
    if (exit_code)
      *exit_code = *exit_code_;
    return true;
  }
  if (!IsValid() || is_current_process_)
    return false;
  DWORD wait_ms = INFINITE;
  if (!timeout.is_max()) {
    const int64_t ms = std::max<int64_t>(0, timeout.InMillisecondsRoundedUp());
    // INFINITE would mean no limit, so a long finite timeout is capped one below it; a negative
    // one becomes 0 and only polls.
    wait_ms = static_cast<DWORD>(std::min<int64_t>(ms, INFINITE - 1));
  }
  if (WaitForSingleObject(process_, wait_ms) != WAIT_OBJECT_0)
    return false;
  DWORD code = 0;
  if (!GetExitCodeProcess(process_, &code))
    return false;
  exit_code_ = static_cast<int>(code);
  if (exit_code)
    *exit_code = *exit_code_;
  return true;
}

}  // namespace base

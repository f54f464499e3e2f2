#ifndef BASE_PROCESS_PROCESS_H_
#define BASE_PROCESS_PROCESS_H_

#include <optional>

#include "base/base_export.h"
#include "base/process/process_handle.h"
#include "base/time/time.h"

namespace base {

// A process this one may wait for or end, usually a child from
// LaunchProcess. Move-only. Destroying it neither ends nor waits for the
// process (on POSIX an unwaited child stays a zombie until this process
// waits for it or exits).
class BASE_EXPORT Process {
 public:
  explicit Process(ProcessHandle handle = kNullProcessHandle);
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  static Process Current();

  bool IsValid() const;
  ProcessHandle Handle() const;
  ProcessId Pid() const;
  bool is_current() const { return is_current_process_; }
  // Forgets the process (on Windows, closes the handle).
  void Close();

  // Asks the process to end: SIGTERM on POSIX (|exit_code| is not used
  // there), then with |wait| waits for it, sending SIGKILL when it has not
  // ended within a few seconds. False for an invalid or the current process
  // or when the signal cannot be sent.
  bool Terminate(int exit_code, bool wait) const;

  // Waits for the process to end and stores its exit code: the status it
  // passed to exit, or 128 + the signal number when a signal ended it. Once
  // reaped the code is remembered, so the waits may be repeated. False on a
  // time-out or when the process is not a child of this one.
  bool WaitForExit(int* exit_code) const;
  bool WaitForExitWithTimeout(TimeDelta timeout, int* exit_code) const;

 private:
  ProcessHandle process_;
  bool is_current_process_ = false;
  mutable std::optional<int> exit_code_;
};

}  // namespace base

#endif  // BASE_PROCESS_PROCESS_H_

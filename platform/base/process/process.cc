/*
 * Holds the parts of Process shared by the platforms: moving, identity and the unlimited wait. The
 * handle, the current-process flag and the remembered exit code travel together, and a moved-from
 * object becomes invalid.
 */
#include "base/process/process.h"

#include <utility>

namespace base {

Process::Process(ProcessHandle handle) : process_(handle) {}

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, kNullProcessHandle)),
      is_current_process_(std::exchange(other.is_current_process_, false)),
      exit_code_(std::exchange(other.exit_code_, std::nullopt)) {}

Process& Process::operator=(Process&& other) noexcept {
  // Without this check a self-move would have Close() wipe the state before it is read.
  if (this != &other) {
    Close();
    process_ = std::exchange(other.process_, kNullProcessHandle);
    is_current_process_ = std::exchange(other.is_current_process_, false);
    exit_code_ = std::exchange(other.exit_code_, std::nullopt);
  }
  return *this;
}

Process::~Process() {
  Close();
}

// static
Process Process::Current() {
  Process process(GetCurrentProcessHandle());
  // The flag, not the handle value, is what makes Terminate and the waits refuse on POSIX.
  process.is_current_process_ = true;
  return process;
}

bool Process::IsValid() const {
  return process_ != kNullProcessHandle || is_current_process_;
}

ProcessHandle Process::Handle() const {
  return is_current_process_ ? GetCurrentProcessHandle() : process_;
}

ProcessId Process::Pid() const {
  return IsValid() ? GetProcId(Handle()) : kNullProcessId;
}

bool Process::WaitForExit(int* exit_code) const {
  return WaitForExitWithTimeout(TimeDelta::Max(), exit_code);
}

}  // namespace base

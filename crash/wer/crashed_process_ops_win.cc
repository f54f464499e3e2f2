/*
 * Acts on another process through the Windows functions for memory, handles, events and waits.
 * Most results are reduced to success or failure, with the reason left in GetLastError, while Wait
 * and ThreadId hand back the system's number.
 */
#include "crash/wer/crashed_process_ops_win.h"

#include <windows.h>

namespace crash_wer {

bool WindowsCrashedProcessOps::Read(Handle process, std::uint64_t address, void* out,
                                    std::size_t size) {
  // No byte count is requested: a range that is not readable in full counts as a failure.
  return ::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(address), out, size,
                             nullptr) != FALSE;
}

bool WindowsCrashedProcessOps::Write(Handle process, std::uint64_t address, const void* data,
                                     std::size_t size) {
  return ::WriteProcessMemory(process, reinterpret_cast<LPVOID>(address), data, size,
                              nullptr) != FALSE;
}

// `value` is a handle in the other process's table and means nothing here until duplicated. The
// copy belongs to the caller, who releases it with Close.
Handle WindowsCrashedProcessOps::DuplicateFrom(Handle process, std::uint64_t value) {
  HANDLE duplicate = nullptr;
  if (!::DuplicateHandle(process, reinterpret_cast<HANDLE>(value), ::GetCurrentProcess(),
                         &duplicate, kEventDuplicateAccess, FALSE, 0)) {
    return InvalidHandle();
  }
  return duplicate;
}

std::uint32_t WindowsCrashedProcessOps::ThreadId(Handle thread) {
  return ::GetThreadId(thread);
}

bool WindowsCrashedProcessOps::Signal(Handle event) {
  return ::SetEvent(event) != FALSE;
}

std::uint32_t WindowsCrashedProcessOps::Wait(Handle handle, std::uint32_t milliseconds) {
  return ::WaitForSingleObject(handle, milliseconds);
}

// Termination is only started when this returns; waiting on the process handle tells when it is
// complete.
bool WindowsCrashedProcessOps::Terminate(Handle process, std::uint32_t exit_code) {
  return ::TerminateProcess(process, exit_code) != FALSE;
}

void WindowsCrashedProcessOps::Close(Handle handle) {
  ::CloseHandle(handle);
}

}  // namespace crash_wer

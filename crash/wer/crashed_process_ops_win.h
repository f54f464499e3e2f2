// CrashedProcessOps on the Windows functions.
#ifndef CRASH_WER_CRASHED_PROCESS_OPS_WIN_H_
#define CRASH_WER_CRASHED_PROCESS_OPS_WIN_H_

#include "crash/wer/fast_fail_handler.h"

namespace crash_wer {

// Holds no state, so an instance can be made on the stack for a single callback. Handles passed in
// remain the caller's.
class WindowsCrashedProcessOps final : public CrashedProcessOps {
 public:
  bool Read(Handle process, std::uint64_t address, void* out, std::size_t size) override;
  bool Write(Handle process, std::uint64_t address, const void* data,
             std::size_t size) override;
  // Returns InvalidHandle() on failure, so test for that and not for null.
  Handle DuplicateFrom(Handle process, std::uint64_t value) override;
  std::uint32_t ThreadId(Handle thread) override;
  bool Signal(Handle event) override;
  // Returns the raw wait code, such as WAIT_OBJECT_0 or WAIT_TIMEOUT, so 0 means signalled.
  std::uint32_t Wait(Handle handle, std::uint32_t milliseconds) override;
  bool Terminate(Handle process, std::uint32_t exit_code) override;
  void Close(Handle handle) override;
};

}  // namespace crash_wer

#endif  // CRASH_WER_CRASHED_PROCESS_OPS_WIN_H_

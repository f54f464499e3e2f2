// Hand-over of fast-fail crashes to the crash client.
//
// Windows Error Reporting calls the module with a description of the crash
// (a WER_RUNTIME_EXCEPTION_INFORMATION record, read here by byte offset
// because the toolchain's declaration lacks `bIsFatal`) and the address, in
// the crashed process, of the crash client's registration block. The
// handler reads the block, writes the crash data where the block says,
// signals the client's crash event, waits for its handled event and ends the
// crashed process. Every Windows call goes through `CrashedProcessOps`, so
// the logic runs against a fake in tests.
#ifndef CRASH_WER_FAST_FAIL_HANDLER_H_
#define CRASH_WER_FAST_FAIL_HANDLER_H_

#include <cstddef>
#include <cstdint>

namespace crash_wer {

using Handle = void*;
// INVALID_HANDLE_VALUE.
inline Handle InvalidHandle() {
  return reinterpret_cast<Handle>(~std::uintptr_t{0});
}

inline constexpr std::uint32_t kFastFailExceptionCode = 0xC0000409u;
inline constexpr std::uint32_t kWaitObject0 = 0;
inline constexpr std::uint32_t kReportInProgressWaitMs = 1000;
inline constexpr std::uint32_t kHandledWaitMs = 10000;
// SYNCHRONIZE | EVENT_MODIFY_STATE.
inline constexpr std::uint32_t kEventDuplicateAccess = 0x100002;

// The fields of WER_RUNTIME_EXCEPTION_INFORMATION (64-bit layout) in use.
struct ExceptionInfoLayout {
  static constexpr std::size_t kSize = 0;
  static constexpr std::size_t kProcess = 8;
  static constexpr std::size_t kThread = 16;
  static constexpr std::size_t kExceptionRecord = 24;
  static constexpr std::size_t kExceptionRecordSize = 152;
  static constexpr std::size_t kContext = 176;
  static constexpr std::size_t kContextSize = 1232;
  static constexpr std::size_t kIsFatal = 1416;
  static constexpr std::size_t kMinimumSize = kIsFatal + 4;  // ends with the fatal flag
};

// The crash client's registration block, 1440 bytes, packed.
struct RegistrationBlockLayout {
  static constexpr std::size_t kVersion = 0;
  static constexpr std::size_t kCrashEvent = 4;
  static constexpr std::size_t kHandledEvent = 12;
  static constexpr std::size_t kReportInProgress = 20;
  static constexpr std::size_t kCrashInfoAddress = 21;
  static constexpr std::size_t kExceptionPointers = 29;
  static constexpr std::size_t kExceptionRecordPointer = 29;
  static constexpr std::size_t kContextPointer = 37;
  static constexpr std::size_t kExceptionRecordStorage = 45;
  static constexpr std::size_t kContextStorage = 208;
  static constexpr std::size_t kSize = 1440;
  static constexpr std::uint32_t kVersion1 = 1;
};
static_assert(RegistrationBlockLayout::kContextStorage % 16 == 0);
static_assert(RegistrationBlockLayout::kContextStorage + ExceptionInfoLayout::kContextSize ==
              RegistrationBlockLayout::kSize);
static_assert(RegistrationBlockLayout::kExceptionRecordStorage +
                  ExceptionInfoLayout::kExceptionRecordSize + 11 ==
              RegistrationBlockLayout::kContextStorage);

// The 12-byte record written at the block's crash-info address: the
// address of the block's exception pointers, then the crashed thread's id.
inline constexpr std::size_t kCrashInfoSize = 12;

// Operations on the crashed process and on event handles. A read or write
// succeeds only when all bytes were transferred.
class CrashedProcessOps {
 public:
  virtual ~CrashedProcessOps() = default;
  virtual bool Read(Handle process, std::uint64_t address, void* out, std::size_t size) = 0;
  virtual bool Write(Handle process, std::uint64_t address, const void* data,
                     std::size_t size) = 0;
  // DuplicateHandle of `value` in `process` into this process with
  // kEventDuplicateAccess, not inheritable; InvalidHandle() on failure.
  virtual Handle DuplicateFrom(Handle process, std::uint64_t value) = 0;
  virtual std::uint32_t ThreadId(Handle thread) = 0;
  virtual bool Signal(Handle event) = 0;
  virtual std::uint32_t Wait(Handle handle, std::uint32_t milliseconds) = 0;
  virtual bool Terminate(Handle process, std::uint32_t exit_code) = 0;
  virtual void Close(Handle handle) = 0;
};

// Hands a crash whose exception code is among `codes` to the crash client
// whose block lies at `block_address` in the crashed process. `info` points
// at the WER record, of at least its own `dwSize` bytes. True when the
// client signalled that it handled the crash and the process was ended
// (whatever the termination returned). Every handle duplicated here is
// closed before returning. Waits at most 1 s before and 10 s after the
// hand-over.
bool HandleFastFailException(CrashedProcessOps& ops, const std::uint32_t* codes,
                             std::size_t code_count, std::uint64_t block_address,
                             const unsigned char* info);

}  // namespace crash_wer

#endif  // CRASH_WER_FAST_FAIL_HANDLER_H_

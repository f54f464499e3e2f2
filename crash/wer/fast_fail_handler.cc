/*
 * Takes one crash from refusal checks to termination, with the steps that can't be undone last.
 * Argument and record checks come first and touch nothing in the crashed process; then the block
 * is read, its two events are duplicated, and the data is written. Until both handles are held a
 * failure returns directly; from then on it leaves the do/while block by break, so the two Close
 * calls at the end serve success and failure alike.
 */
#include "crash/wer/fast_fail_handler.h"

#include <cstring>

namespace crash_wer {
namespace {

// Copies instead of casting, because the packed block puts 8-byte values at unaligned offsets such
// as 21, 29 and 37.
template <typename T>
T Load(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof(T));
  return value;
}

bool HasHandle(Handle h) {
  return h != nullptr && h != InvalidHandle();
}

}  // namespace

bool HandleFastFailException(CrashedProcessOps& ops, const std::uint32_t* codes,
                             std::size_t code_count, std::uint64_t block_address,
                             const unsigned char* info) {
  using Info = ExceptionInfoLayout;
  using Block = RegistrationBlockLayout;
  if (block_address == 0 || info == nullptr)
    return false;
  // Must precede the read of the fatal flag: the flag takes bytes 1416 to 1419, so a record of
  // 1419 bytes is refused and one of 1420 passes.
  if (Load<std::uint32_t>(info, Info::kSize) < Info::kMinimumSize)
    return false;
  if (code_count == 0 || codes == nullptr)
    return false;
  if (Load<std::uint32_t>(info, Info::kIsFatal) == 0)
    return false;
  const std::uint32_t code = Load<std::uint32_t>(info, Info::kExceptionRecord);
  bool listed = false;
  for (std::size_t i = 0; i < code_count; ++i)
    listed = listed || codes[i] == code;
  if (!listed)
    return false;

  const Handle process = Load<Handle>(info, Info::kProcess);
  const Handle thread = Load<Handle>(info, Info::kThread);
  unsigned char block[Block::kSize] = {};
  if (!ops.Read(process, block_address, block, sizeof(block)))
    return false;
  if (Load<std::uint32_t>(block, Block::kVersion) != Block::kVersion1)
    return false;

  Handle crash_event = ops.DuplicateFrom(process, Load<std::uint64_t>(block, Block::kCrashEvent));
  Handle handled_event =
      ops.DuplicateFrom(process, Load<std::uint64_t>(block, Block::kHandledEvent));
  if (!HasHandle(crash_event)) {
    if (HasHandle(handled_event))
      ops.Close(handled_event);
    return false;
  }
  if (!HasHandle(handled_event)) {
    ops.Close(crash_event);
    return false;
  }

  bool claimed = false;
  do {
    if (block[Block::kReportInProgress] != 0 &&
        ops.Wait(handled_event, kReportInProgressWaitMs) != kWaitObject0) {
      break;
    }
    unsigned char crash_info[kCrashInfoSize];
    // Offsets 29 and 37 hold the record and context pointers side by side, which is the layout of
    // EXCEPTION_POINTERS, so this address can be used as a pointer to one.
    const std::uint64_t pointers = block_address + Block::kExceptionPointers;
    const std::uint32_t thread_id = ops.ThreadId(thread);
    std::memcpy(crash_info, &pointers, 8);
    std::memcpy(crash_info + 8, &thread_id, 4);
    if (!ops.Write(process, Load<std::uint64_t>(block, Block::kCrashInfoAddress), crash_info,
                   sizeof(crash_info))) {
      break;
    }
    if (!ops.Write(process, Load<std::uint64_t>(block, Block::kExceptionRecordPointer),
                   info + Info::kExceptionRecord, Info::kExceptionRecordSize)) {
      break;
    }
    if (!ops.Write(process, Load<std::uint64_t>(block, Block::kContextPointer),
                   info + Info::kContext, Info::kContextSize)) {
      break;
    }
    // Signalled only after all three writes, so the client never wakes to half-written data.
    if (!ops.Signal(crash_event))
      break;
    if (ops.Wait(handled_event, kHandledWaitMs) != kWaitObject0)
      break;
    ops.Terminate(process, code);
    claimed = true;
  } while (false);

  ops.Close(handled_event);
  ops.Close(crash_event);
  return claimed;
}

}  // namespace crash_wer

/*
 * Tests the hand-over against an in-memory crashed process, without any Windows call. FakeProcess
 * starts out with a valid block and writable target areas; a test then spoils one thing, scripts
 * the wait results and runs HandOver with a record from MakeInfo. Afterwards it checks the return
 * value, the log of calls, the bytes in the fake's memory and that no duplicated handle is left
 * open. An unscripted wait times out, so a test that expects success must fill `waits` first.
 */
#include "crash/wer/fast_fail_handler.h"

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace crash_wer {
namespace {

using Block = RegistrationBlockLayout;
using Info = ExceptionInfoLayout;

// The four areas have distinct start addresses because the fake finds memory by exact start
// address; an address inside an area, such as kBlockAddress + 4, is not found.
constexpr std::uint64_t kBlockAddress = 0x10000;
constexpr std::uint64_t kCrashInfoAddress = 0x20000;
constexpr std::uint64_t kRecordAddress = 0x30000;
constexpr std::uint64_t kContextAddress = 0x40000;
constexpr std::uint64_t kCrashEventValue = 0x44;
constexpr std::uint64_t kHandledEventValue = 0x48;
constexpr std::uint32_t kThreadId = 0x1234;
Handle const kProcess = reinterpret_cast<Handle>(0x7001);
Handle const kThread = reinterpret_cast<Handle>(0x7002);

// The counterpart of the handler's Load: memcpy lets a test put a value at any unaligned offset of
// the block or record.
template <typename T>
void Store(unsigned char* bytes, std::size_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof(T));
}

// The crashed process as a set of memory areas, plus a handle table that
// records every duplicated handle until it is closed.
class FakeProcess : public CrashedProcessOps {
 public:
  // Builds a version 1 block with no report in progress. The three target areas are sized exactly
  // as the handler's writes and start zeroed, so a nonzero byte later shows that a write arrived.
  FakeProcess() {
    std::vector<unsigned char> block(Block::kSize);
    Store<std::uint32_t>(block.data(), Block::kVersion, 1);
    Store<std::uint64_t>(block.data(), Block::kCrashEvent, kCrashEventValue);
    Store<std::uint64_t>(block.data(), Block::kHandledEvent, kHandledEventValue);
    Store<std::uint64_t>(block.data(), Block::kCrashInfoAddress, kCrashInfoAddress);
    Store<std::uint64_t>(block.data(), Block::kExceptionRecordPointer, kRecordAddress);
    Store<std::uint64_t>(block.data(), Block::kContextPointer, kContextAddress);
    memory[kBlockAddress] = block;
    memory[kCrashInfoAddress] = std::vector<unsigned char>(kCrashInfoSize);
    memory[kRecordAddress] = std::vector<unsigned char>(Info::kExceptionRecordSize);
    memory[kContextAddress] = std::vector<unsigned char>(Info::kContextSize);
  }

  unsigned char* BlockBytes() { return memory[kBlockAddress].data(); }

  // Fails when the area is shorter than the request and copies nothing then, as the interface
  // demands full transfers. Shrinking an area by one byte is therefore enough to simulate an
  // unreadable block.
  bool Read(Handle process, std::uint64_t address, void* out, std::size_t size) override {
    calls.push_back("read");
    auto it = memory.find(address);
    if (process != kProcess || it == memory.end() || it->second.size() < size)
      return false;
    std::memcpy(out, it->second.data(), size);
    return true;
  }
  // Demands the exact size of the area, stricter than Read, so a write that is too short or too
  // long fails the test instead of passing unnoticed. A refused write is still logged in `calls`.
  bool Write(Handle process, std::uint64_t address, const void* data,
             std::size_t size) override {
    calls.push_back("write");
    auto it = memory.find(address);
    if (process != kProcess || it == memory.end() || it->second.size() != size ||
        failing_writes.count(address)) {
      return false;
    }
    std::memcpy(it->second.data(), data, size);
    return true;
  }
  // The new handle is 0x900 plus the value in the crashed process, so 0x44 becomes 0x944 and 0x48
  // becomes 0x948. A handler that used the block's raw values without duplicating them would be
  // caught by the handle checks in Wait and Close.
  Handle DuplicateFrom(Handle process, std::uint64_t value) override {
    calls.push_back("duplicate");
    if (process != kProcess || refused_duplicates.count(value))
      return duplicate_failure;
    Handle h = reinterpret_cast<Handle>(0x900 + value);
    open_handles.insert(h);
    return h;
  }
  std::uint32_t ThreadId(Handle thread) override { return thread == kThread ? kThreadId : 0; }
  bool Signal(Handle event) override {
    calls.push_back("signal");
    signalled.push_back(event);
    return signal_result;
  }
  // Takes the next scripted result, and logs the timeout so that tests can tell the 1000 ms wait
  // from the 10000 ms one. Waiting on anything but the duplicated handled event fails the test.
  std::uint32_t Wait(Handle handle, std::uint32_t milliseconds) override {
    calls.push_back("wait " + std::to_string(milliseconds));
    EXPECT_EQ(handle, HandledEvent());
    std::uint32_t result = waits.empty() ? 0x102u : waits.front();  // WAIT_TIMEOUT
    if (!waits.empty())
      waits.pop_front();
    return result;
  }
  bool Terminate(Handle process, std::uint32_t exit_code) override {
    calls.push_back("terminate");
    terminated_with.push_back(exit_code);
    return terminate_result;
  }
  // Erasing must remove exactly one entry, so a second close, or closing a failed duplicate, fails
  // the test. Closes are not logged in `calls`; `open_handles` is what shows a leak.
  void Close(Handle handle) override {
    EXPECT_EQ(open_handles.erase(handle), 1u) << "closed a handle not open";
  }

  static Handle CrashEvent() { return reinterpret_cast<Handle>(0x900 + kCrashEventValue); }
  static Handle HandledEvent() { return reinterpret_cast<Handle>(0x900 + kHandledEventValue); }

  std::map<std::uint64_t, std::vector<unsigned char>> memory;
  std::set<std::uint64_t> refused_duplicates;
  std::set<std::uint64_t> failing_writes;
  // What a refused duplication returns; tests set it to null as well, since the handler treats
  // both values as no handle.
  Handle duplicate_failure = InvalidHandle();
  std::deque<std::uint32_t> waits;
  bool signal_result = true;
  bool terminate_result = true;
  std::set<Handle> open_handles;
  // The order of the logged operations; ThreadId and Close leave no entry, so expected sequences
  // omit them.
  std::vector<std::string> calls;
  std::vector<Handle> signalled;
  std::vector<std::uint32_t> terminated_with;
};

// A fatal record of 1424 bytes, 4 more than the minimum. The exception record and context get
// different byte patterns, so a copy from a wrong offset or of the wrong part shows up in a
// comparison.
std::vector<unsigned char> MakeInfo(std::uint32_t code = kFastFailExceptionCode) {
  std::vector<unsigned char> info(Info::kMinimumSize + 4);
  Store<std::uint32_t>(info.data(), Info::kSize, static_cast<std::uint32_t>(info.size()));
  Store<Handle>(info.data(), Info::kProcess, kProcess);
  Store<Handle>(info.data(), Info::kThread, kThread);
  Store<std::uint32_t>(info.data(), Info::kExceptionRecord, code);
  // Starts at 4 to keep the exception code, which fills the first four bytes of the record.
  for (std::size_t i = 4; i < Info::kExceptionRecordSize; ++i)
    info[Info::kExceptionRecord + i] = static_cast<unsigned char>(i);
  // The cast keeps the low 8 bits: byte 1 is 7, and byte 37 is 259 - 256 = 3.
  for (std::size_t i = 0; i < Info::kContextSize; ++i)
    info[Info::kContext + i] = static_cast<unsigned char>(i * 7);
  Store<std::uint32_t>(info.data(), Info::kIsFatal, 1);
  return info;
}

bool HandOver(FakeProcess& fake, const std::vector<unsigned char>& info,
         std::uint64_t block = kBlockAddress) {
  static const std::uint32_t kCodes[] = {kFastFailExceptionCode};
  return HandleFastFailException(fake, kCodes, 1, block, info.data());
}

TEST(FastFailHandlerTest, HandsCrashOverThenEndsProcessWithExceptionCode) {
  FakeProcess fake;
  fake.waits = {0};
  const auto info = MakeInfo();
  EXPECT_TRUE(HandOver(fake, info));

  const auto& crash_info = fake.memory[kCrashInfoAddress];
  std::uint64_t pointers;
  std::uint32_t thread_id;
  std::memcpy(&pointers, crash_info.data(), 8);
  std::memcpy(&thread_id, crash_info.data() + 8, 4);
  // Offsets are spelled as numbers here and below, not taken from the layout constants, so a
  // changed constant makes the test fail.
  EXPECT_EQ(pointers, kBlockAddress + 29);
  EXPECT_EQ(thread_id, kThreadId);
  EXPECT_EQ(0, std::memcmp(fake.memory[kRecordAddress].data(), info.data() + 24, 152));
  EXPECT_EQ(0, std::memcmp(fake.memory[kContextAddress].data(), info.data() + 176, 1232));
  // The full sequence pins the order: the signal follows all three writes, and termination follows
  // the client's answer.
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"read", "duplicate", "duplicate", "write",
                                                  "write", "write", "signal", "wait 10000",
                                                  "terminate"}));
  EXPECT_EQ(fake.signalled, std::vector<Handle>{FakeProcess::CrashEvent()});
  EXPECT_EQ(fake.terminated_with, std::vector<std::uint32_t>{kFastFailExceptionCode});
  EXPECT_TRUE(fake.open_handles.empty());
}

TEST(FastFailHandlerTest, ClaimsEvenWhenTerminationFails) {
  FakeProcess fake;
  fake.waits = {0};
  fake.terminate_result = false;
  EXPECT_TRUE(HandOver(fake, MakeInfo()));
  EXPECT_TRUE(fake.open_handles.empty());
}

TEST(FastFailHandlerTest, ReportInProgressWaitsOneSecondFirst) {
  FakeProcess fake;
  fake.BlockBytes()[Block::kReportInProgress] = 1;
  // One result for the wait on the earlier report, one for the wait after the hand-over.
  fake.waits = {0, 0};
  EXPECT_TRUE(HandOver(fake, MakeInfo()));
  // Entries 0 to 2 are the block read and the two duplications, so the busy wait comes before the
  // first write.
  EXPECT_EQ(fake.calls[3], "wait 1000");
  EXPECT_EQ(fake.calls.back(), "terminate");
}

// Cases refused before the block is read: nothing is touched.
TEST(FastFailHandlerTest, RefusesUnsuitableRecordsWithoutTouchingTheProcess) {
  struct Case {
    const char* what;
    std::uint32_t code;
    std::uint32_t size;
    std::uint32_t fatal;
    std::uint64_t block;
  } cases[] = {
      {"other exception code", 0xC0000005u, 1424, 1, kBlockAddress},
      {"record without the fatal flag", kFastFailExceptionCode, 1416, 1, kBlockAddress},
      {"record with a part of the fatal flag", kFastFailExceptionCode, 1417, 1, kBlockAddress},
      {"record with 3 bytes of the fatal flag", kFastFailExceptionCode, 1419, 1, kBlockAddress},
      {"not fatal", kFastFailExceptionCode, 1424, 0, kBlockAddress},
      {"no registration block", kFastFailExceptionCode, 1424, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcess fake;
    auto info = MakeInfo(c.code);
    Store<std::uint32_t>(info.data(), Info::kSize, c.size);
    Store<std::uint32_t>(info.data(), Info::kIsFatal, c.fatal);
    EXPECT_FALSE(HandOver(fake, info, c.block));
    EXPECT_TRUE(fake.calls.empty());
  }
  // An empty code list matches no crash, and is refused before the process is touched.
  FakeProcess fake;
  EXPECT_FALSE(HandleFastFailException(fake, nullptr, 0, kBlockAddress, MakeInfo().data()));
  EXPECT_TRUE(fake.calls.empty());
}

// A record that ends right after the fatal flag is read no further.
TEST(FastFailHandlerTest, RecordEndingAtTheFatalFlagIsHandedOver) {
  FakeProcess fake;
  fake.waits = {0};
  auto info = MakeInfo();
  // Cuts the buffer itself to 1420 bytes as well. The context ends at 176 + 1232 = 1408 and the
  // flag at 1420, so the hand-over needs nothing beyond.
  info.resize(Info::kMinimumSize);
  Store<std::uint32_t>(info.data(), Info::kSize, 1420);
  EXPECT_TRUE(HandOver(fake, info));
}

TEST(FastFailHandlerTest, UnreadableOrWrongVersionBlockDuplicatesNothing) {
  FakeProcess unreadable;
  unreadable.memory[kBlockAddress].resize(Block::kSize - 1);  // a partial read
  EXPECT_FALSE(HandOver(unreadable, MakeInfo()));
  FakeProcess version2;
  Store<std::uint32_t>(version2.BlockBytes(), Block::kVersion, 2);
  EXPECT_FALSE(HandOver(version2, MakeInfo()));
  for (FakeProcess* fake : {&unreadable, &version2})
    EXPECT_EQ(fake->calls, std::vector<std::string>{"read"});
}

TEST(FastFailHandlerTest, OneDuplicatedHandleIsClosedAndNothingWritten) {
  // Refuses each event in turn, with both failure values, so the clean-up is tried whichever of
  // the two handles is missing.
  for (std::uint64_t refused : {kCrashEventValue, kHandledEventValue}) {
    for (Handle failure : {InvalidHandle(), Handle{nullptr}}) {
      FakeProcess fake;
      fake.refused_duplicates = {refused};
      fake.duplicate_failure = failure;
      EXPECT_FALSE(HandOver(fake, MakeInfo()));
      EXPECT_TRUE(fake.open_handles.empty());
      // One read and two duplications: the second event is duplicated even when the first was
      // refused, and no write follows.
      EXPECT_EQ(fake.calls.size(), 3u);
    }
  }
}

// Failures after the handles are held: both are closed, the process lives
// on, and what was written before the failure stays.
TEST(FastFailHandlerTest, LaterFailuresGiveUpAndCloseBothHandles) {
  // `writes_done` counts the areas filled before the failure. The writes go crash info, record,
  // context, so a failing context write leaves 2, and a failure at the signal or later leaves 3.
  struct Case {
    const char* what;
    bool busy;
    std::deque<std::uint32_t> waits;
    std::uint64_t failing_write;
    bool signal_ok;
    std::size_t writes_done;
  } cases[] = {
      {"client busy past one second", true, {0x102}, 0, true, 0},
      {"busy wait failed", true, {0xFFFFFFFFu}, 0, true, 0},
      {"crash info write fails", false, {0}, kCrashInfoAddress, true, 0},
      {"record write fails", false, {0}, kRecordAddress, true, 1},
      {"context write fails", false, {0}, kContextAddress, true, 2},
      {"signal fails", false, {0}, 0, false, 3},
      {"no answer in ten seconds", false, {0x102}, 0, true, 3},
      {"abandoned wait", false, {0x80}, 0, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeProcess fake;
    fake.BlockBytes()[Block::kReportInProgress] = c.busy ? 1 : 0;
    fake.waits = c.waits;
    // Zero stands for no failing write; it is not the address of an area.
    if (c.failing_write)
      fake.failing_writes = {c.failing_write};
    fake.signal_result = c.signal_ok;
    EXPECT_FALSE(HandOver(fake, MakeInfo()));
    EXPECT_TRUE(fake.open_handles.empty());
    EXPECT_TRUE(fake.terminated_with.empty());
    std::size_t written = 0;
    // An area counts as written once it has a nonzero byte, which works because the areas start
    // zeroed and the data of each of the three writes contains nonzero bytes.
    for (std::uint64_t address : {kCrashInfoAddress, kRecordAddress, kContextAddress}) {
      const auto& bytes = fake.memory[address];
      bool any = false;
      for (unsigned char b : bytes)
        any = any || b != 0;
      written += any ? 1 : 0;
    }
    EXPECT_EQ(written, c.writes_done);
  }
}

}  // namespace
}  // namespace crash_wer

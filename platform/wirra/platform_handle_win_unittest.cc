/*
 * Runs pipe handles through message serialization and generic wrapping using the Win32 calls
 * directly, with its own pipe helpers. Ownership goes from the scoped read end to a
 * PlatformHandle, then into the message or the wrapper. The write end stays with the test
 * throughout, so a byte that arrives shows the read end survived the trip, and a failed write
 * shows that closing the wrapper closed it.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "base/check.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {
namespace {

using namespace ::wirra::internal;
using Scoped = PlatformHandle::Scoped;

// An anonymous pipe: the read end is returned, the write end goes to
// |write_end|.
Scoped MakePipe(Scoped* write_end) {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  // Null attributes make both ends non-inheritable, and size 0 picks the system's default buffer.
  CHECK(::CreatePipe(&read, &write, nullptr, 0));
  *write_end = Scoped(write);
  return Scoped(read);
}

bool WriteByte(HANDLE pipe, char c) {
  DWORD done = 0;
  // Success needs both a true result and a count of exactly one byte.
  return ::WriteFile(pipe, &c, 1, &done, nullptr) && done == 1;
}

TEST(WirraHandleWinTest, PipeHandlesTravelByIndexAndAreTakenOnce) {
  Scoped write_end;
  Scoped read_end = MakePipe(&write_end);
  // The raw value outlives the moves that follow but owns nothing; it only serves the comparison
  // after deserializing.
  const HANDLE raw = read_end.get();

  Message message(1, 0, 0, 0, nullptr);
  Handle_Data fields[3];
  PlatformHandle absent;
  Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(absent, &fields[0], &message);
  PlatformHandle present(std::move(read_end));
  Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(present, &fields[1], &message);
  EXPECT_FALSE(present.is_valid());
  EXPECT_FALSE(fields[0].is_valid());
  // An index into the message's handles, not a HANDLE value: the absent field took no slot, so
  // this one is 0.
  EXPECT_EQ(fields[1].value, 0u);
  ASSERT_EQ(message.handles().size(), 1u);
  EXPECT_EQ(GetHandleKind(message.handles()[0].get()), HandleKind::kPlatformHandle);

  PlatformHandle output;
  ASSERT_TRUE(
      (Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&fields[1], &output,
                                                                       &message)));
  EXPECT_EQ(output.get(), raw);
  ASSERT_TRUE(WriteByte(write_end.get(), 'x'));
  char c = 0;
  DWORD done = 0;
  // ReadFile on an empty pipe blocks while a writer is open, so the byte has to be written first.
  ASSERT_TRUE(::ReadFile(output.get(), &c, 1, &done, nullptr));
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(c, 'x');

  // Taken already, out of range, or invalid: an empty handle.
  PlatformHandle again;
  // Only one handle was ever attached, at index 0, so 7 lies past the end.
  fields[2].value = 7;
  for (const Handle_Data& field : {fields[1], fields[2], fields[0]}) {
    ASSERT_TRUE((Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&field, &again,
                                                                                &message)));
    EXPECT_FALSE(again.is_valid());
  }
}

TEST(WirraHandleWinTest, ClosingAWrappedHandleClosesThePipeEnd) {
  Scoped write_end;
  Scoped read_end = MakePipe(&write_end);
  ScopedHandle handle = WrapPlatformHandle(PlatformHandle(std::move(read_end)));
  ASSERT_TRUE(handle.is_valid());
  const Handle raw = handle.get();
  handle.reset();
  EXPECT_EQ(GetHandleKind(raw), HandleKind::kNone);
  EXPECT_FALSE(WirraClose(raw));
  // The read end is gone: writing to the pipe fails.
  EXPECT_FALSE(WriteByte(write_end.get(), 'x'));
  // Fetched right after the failed write, before another system call can replace the thread's
  // error code.
  const DWORD error = ::GetLastError();
  // Either code means the other end of the pipe is gone; any other error would be an unrelated
  // failure, and its number is printed.
  EXPECT_TRUE(error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE) << error;
}

}  // namespace
}  // namespace wirra

/*
 * Moves the read end of a real pipe through two ownership paths and uses the write end to see what
 * became of it. One test serializes it into a message, where the field keeps an index and the
 * message keeps the handle, then deserializes it and reads a byte through the result. The other
 * wraps it in a generic handle and closes that, after which a write must fail for lack of a
 * reader.
 */
#if !defined(_WIN32)
#include <signal.h>
#endif

#include <gtest/gtest.h>

#include "wirra/platform_handle_test_util.h"
#include "wirra/public/cpp/bindings/lib/handle_serialization.h"
#include "wirra/public/cpp/bindings/message.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace wirra {
namespace {

using namespace ::wirra::internal;
using test::MakePipe;
using test::ReadByte;
using test::WriteByte;

TEST(WirraHandleTest, PlatformHandlesTravelByIndexAndAreTakenOnce) {
  PlatformHandle::Scoped write_end;
  PlatformHandle::Scoped read_end = MakePipe(&write_end);
  // Noted before the moves below empty read_end, so the deserialized handle can be compared with
  // it.
  const PlatformHandle::Raw raw = read_end.get();

  Message message(1, 0, 0, 0, nullptr);
  Handle_Data fields[3];
  PlatformHandle absent;
  Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(absent, &fields[0], &message);
  PlatformHandle present(std::move(read_end));
  Serializer<PlatformHandleDataView, PlatformHandle>::Serialize(present, &fields[1], &message);
  EXPECT_FALSE(present.is_valid());
  EXPECT_FALSE(fields[0].is_valid());
  // The absent handle added nothing to the message, so the first real one gets index 0.
  EXPECT_EQ(fields[1].value, 0u);
  ASSERT_EQ(message.handles().size(), 1u);
  EXPECT_EQ(GetHandleKind(message.handles()[0].get()), HandleKind::kPlatformHandle);

  PlatformHandle output;
  ASSERT_TRUE(
      (Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&fields[1], &output,
                                                                       &message)));
  EXPECT_EQ(output.get(), raw);
  ASSERT_TRUE(WriteByte(write_end.get(), 'x'));
  EXPECT_EQ(ReadByte(output.get()), 'x');

  // Taken already, out of range, or invalid: an empty handle.
  PlatformHandle again;
  fields[2].value = 7;
  for (const Handle_Data& field : {fields[1], fields[2], fields[0]}) {
    // Deserialize still returns true in these cases, so a caller has to check the handle itself.
    ASSERT_TRUE((Serializer<PlatformHandleDataView, PlatformHandle>::Deserialize(&field, &again,
                                                                                &message)));
    EXPECT_FALSE(again.is_valid());
  }
}

TEST(WirraHandleTest, ClosingAWrappedHandleClosesTheObject) {
  PlatformHandle::Scoped write_end;
  PlatformHandle::Scoped read_end = MakePipe(&write_end);
  ScopedHandle handle = WrapPlatformHandle(PlatformHandle(std::move(read_end)));
  ASSERT_TRUE(handle.is_valid());
  // A plain copy of the value, which owns nothing and stays usable for the checks after reset().
  const Handle raw = handle.get();
  handle.reset();
  EXPECT_EQ(GetHandleKind(raw), HandleKind::kNone);
  EXPECT_FALSE(WirraClose(raw));
  // The read end is gone: writing to the pipe fails.
#if !defined(_WIN32)
  signal(SIGPIPE, SIG_IGN);
#endif
  EXPECT_FALSE(WriteByte(write_end.get(), 'x'));
}

}  // namespace
}  // namespace wirra

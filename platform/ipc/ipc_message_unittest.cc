/*
 * Checks that values survive a copy of a message's bytes, that bytes with an unusable header give
 * an invalid message, and that attached handles come out once each. Values must be read in the
 * order they were written, since the iterator only moves forward.
 */
#include "ipc/ipc_message.h"

#include <string>

#include <gtest/gtest.h>

#include "base/memory/unsafe_shared_memory_region.h"
#include "ipc/ipc_param_traits.h"
#include "wirra/public/cpp/system/platform_handle.h"

namespace IPC {
namespace {

// Each call creates a new 64-byte region, so two attachments can be told apart.
wirra::ScopedHandle NewRegionHandle() {
  return wirra::WrapPlatformSharedMemoryRegion(
      base::UnsafeSharedMemoryRegion::TakeHandleForSerialization(
          base::UnsafeSharedMemoryRegion::Create(64)));
}

TEST(IPCMessageTest, BytesRoundTripThroughACopyOfTheMessage) {
  Message message;
  WriteParam(&message, 7);
  WriteParam(&message, std::string("abc"));
  EXPECT_TRUE(message.IsValid());
  EXPECT_EQ(message.size(), sizeof(Message::Header) + message.payload_size());

  const Message copy(static_cast<const char*>(message.data()), message.size());
  ASSERT_TRUE(copy.IsValid());
  base::PickleIterator iter(copy);
  int number = 0;
  std::string text;
  ASSERT_TRUE(ReadParam(&copy, &iter, &number));
  ASSERT_TRUE(ReadParam(&copy, &iter, &text));
  EXPECT_EQ(number, 7);
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(iter.ReachedEnd());
}

TEST(IPCMessageTest, BytesWithAnotherHeaderAreInvalid) {
  // A payload size larger than the data, and a 4-byte header.
  const uint32_t too_long[2] = {8, 0};
  const uint32_t short_header[2] = {4, 0};
  // The first word is the payload size and both arrays are 8 bytes long: 8 leaves no room for a
  // header, and 4 leaves a header of 4 bytes where IsValid asks for 8.
  for (const auto& bytes : {too_long, short_header}) {
    const Message message(reinterpret_cast<const char*>(bytes), sizeof(too_long));
    EXPECT_FALSE(message.IsValid());
    base::PickleIterator iter(message);
    wirra::ScopedHandle handle;
    EXPECT_FALSE(message.ReadAttachment(&iter, &handle));
  }
}

TEST(IPCMessageTest, AttachmentsAreTakenOnceByIndex) {
  Message message;
  // An invalid handle is turned away before the attachment set is even created, and no index is
  // written.
  EXPECT_FALSE(message.WriteAttachment(wirra::ScopedHandle()));
  EXPECT_FALSE(message.HasAttachments());
  ASSERT_TRUE(message.WriteAttachment(NewRegionHandle()));
  ASSERT_TRUE(message.WriteAttachment(NewRegionHandle()));
  // Bare ints stand where WriteAttachment would have put an index; the two handles above got 0 and
  // 1.
  WriteParam(&message, 0);   // the first again
  WriteParam(&message, 9);   // outside the set
  WriteParam(&message, -1);  // negative
  EXPECT_EQ(message.attachment_set()->size(), 2u);

  base::PickleIterator iter(message);
  wirra::ScopedHandle first, second, again;
  ASSERT_TRUE(message.ReadAttachment(&iter, &first));
  ASSERT_TRUE(message.ReadAttachment(&iter, &second));
  EXPECT_EQ(wirra::GetHandleKind(first.get()), wirra::HandleKind::kSharedMemoryRegion);
  EXPECT_NE(first.get(), second.get());
  // Each pass uses up one of the three bad indices, as the index is read before it is judged.
  // Index 0 is still inside the set, but its handle has been moved out.
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(message.ReadAttachment(&iter, &again)) << i;
  EXPECT_FALSE(again.is_valid());
  // Nothing left to read.
  EXPECT_FALSE(message.ReadAttachment(&iter, &again));
}

}  // namespace
}  // namespace IPC

// Shared memory regions and big buffers moving real shared memory through
// messages, and what their readers refuse.

#include <stdint.h>
#include <string.h>

#include <optional>
#include <utility>
#include <vector>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "gtest/gtest.h"
#include "platform/wirra/public/cpp/base/test_records.wirram.h"
#include "wirra/public/cpp/base/big_buffer.h"
#include "wirra/public/cpp/base/big_buffer_wirram_traits.h"
#include "wirra/public/cpp/base/shared_memory_wirram_traits.h"
#include "wirra/public/cpp/base/wirram_test_util.h"

namespace wirra_base {
namespace {

namespace wi = ::wirra::internal;
using test::Outcome;
using test::Receive;
using test::WriteRecord;
using wirra_base_test::wirram::BufferHolder;
using wirra_base_test::wirram::BufferHolderDataView;

TEST(WirraBaseSharedMemoryTest, WritableKindsShareTheirBytesWithTheReceiver) {
  base::UnsafeSharedMemoryRegion unsafe = base::UnsafeSharedMemoryRegion::Create(4096);
  base::WritableSharedMemoryMapping sender_view = unsafe.Map();
  const base::UnguessableToken guid = unsafe.GetGUID();
  wirra::Message message = WriteRecord<wirram::UnsafeSharedMemoryRegionDataView>(unsafe);
  EXPECT_FALSE(unsafe.IsValid());
  ASSERT_EQ(message.handles().size(), 1u);

  base::UnsafeSharedMemoryRegion received;
  const Outcome outcome = Receive<wirram::UnsafeSharedMemoryRegionDataView>(message, &received);
  ASSERT_TRUE(outcome.read);
  EXPECT_EQ(received.GetGUID(), guid);
  EXPECT_EQ(received.GetSize(), 4096u);
  base::WritableSharedMemoryMapping receiver_view = received.Map();
  memcpy(receiver_view.memory(), "from the receiver", 18);
  EXPECT_STREQ(static_cast<const char*>(sender_view.memory()), "from the receiver");

  base::WritableSharedMemoryRegion writable = base::WritableSharedMemoryRegion::Create(100);
  base::WritableSharedMemoryMapping writer = writable.Map();
  memcpy(writer.memory(), "written first", 14);
  wirra::Message second = WriteRecord<wirram::WritableSharedMemoryRegionDataView>(writable);
  base::WritableSharedMemoryRegion received_writable;
  ASSERT_TRUE(
      Receive<wirram::WritableSharedMemoryRegionDataView>(second, &received_writable).read);
  EXPECT_STREQ(static_cast<const char*>(received_writable.Map().memory()), "written first");
}

// Each kind read as each other kind: the region's mode must match.
TEST(WirraBaseSharedMemoryTest, RegionOfAnotherModeIsRefused) {
  auto read_only = [] { return base::ReadOnlySharedMemoryRegion::Create(16).region; };
  auto writable = [] { return base::WritableSharedMemoryRegion::Create(16); };
  auto unsafe = [] { return base::UnsafeSharedMemoryRegion::Create(16); };
  base::ReadOnlySharedMemoryRegion ro;
  base::WritableSharedMemoryRegion w;
  base::UnsafeSharedMemoryRegion u;

  wirra::Message m1 = WriteRecord<wirram::WritableSharedMemoryRegionDataView>(writable());
  EXPECT_FALSE(Receive<wirram::ReadOnlySharedMemoryRegionDataView>(m1, &ro).read);
  wirra::Message m2 = WriteRecord<wirram::UnsafeSharedMemoryRegionDataView>(unsafe());
  EXPECT_FALSE(Receive<wirram::WritableSharedMemoryRegionDataView>(m2, &w).read);
  wirra::Message m3 = WriteRecord<wirram::ReadOnlySharedMemoryRegionDataView>(read_only());
  EXPECT_FALSE(Receive<wirram::UnsafeSharedMemoryRegionDataView>(m3, &u).read);
  wirra::Message m4 = WriteRecord<wirram::ReadOnlySharedMemoryRegionDataView>(read_only());
  EXPECT_FALSE(Receive<wirram::WritableSharedMemoryRegionDataView>(m4, &w).read);
  EXPECT_FALSE(ro.IsValid() || w.IsValid() || u.IsValid());

  wirra::Message same = WriteRecord<wirram::ReadOnlySharedMemoryRegionDataView>(read_only());
  EXPECT_TRUE(Receive<wirram::ReadOnlySharedMemoryRegionDataView>(same, &ro).read);
}

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

TEST(WirraBaseBigBufferTest, InlineUpToTheLimitSharedMemoryAbove) {
  struct Case {
    size_t size;
    BigBufferStorageType storage;
  };
  const Case cases[] = {
      {0, BigBufferStorageType::kBytes},
      {1, BigBufferStorageType::kBytes},
      {BigBuffer::kMaxInlineBytes, BigBufferStorageType::kBytes},
      {BigBuffer::kMaxInlineBytes + 1, BigBufferStorageType::kSharedMemory},
      {1 << 20, BigBufferStorageType::kSharedMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::vector<uint8_t> bytes = Pattern(c.size);
    BufferHolder holder{BigBuffer(bytes)};
    EXPECT_EQ(holder.buffer.storage_type(), c.storage);
    wirra::Message message = WriteRecord<BufferHolderDataView>(holder);
    EXPECT_EQ(message.handles().size(),
              c.storage == BigBufferStorageType::kSharedMemory ? 1u : 0u);
    // The sender still sees its bytes after writing.
    EXPECT_EQ(std::vector<uint8_t>(holder.buffer.byte_span().begin(),
                                   holder.buffer.byte_span().end()),
              bytes);

    BufferHolder read;
    ASSERT_TRUE(Receive<BufferHolderDataView>(message, &read).read);
    EXPECT_EQ(read.buffer.storage_type(), c.storage);
    EXPECT_EQ(std::vector<uint8_t>(read.buffer.byte_span().begin(), read.buffer.byte_span().end()),
              bytes);
  }

  BufferHolder invalid(BigBuffer::CreateInvalid());
  wirra::Message message = WriteRecord<BufferHolderDataView>(invalid);
  BufferHolder read;
  ASSERT_TRUE(Receive<BufferHolderDataView>(message, &read).read);
  EXPECT_EQ(read.buffer.storage_type(), BigBufferStorageType::kInvalidBuffer);
  EXPECT_EQ(read.buffer.size(), 0u);
}

// Writes a holder whose buffer is a view (written through the view traits).
wirra::Message WriteView(BigBufferView& view) {
  using Data = wirra_base_test::wirram::internal::BufferHolder_Data;
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> holder(message);
  holder.Allocate();
  wi::MessageFragment<wirram::internal::BigBuffer_Data> slot(message);
  slot.Claim(holder.index() + offsetof(Data, buffer));
  wi::Serializer<wirram::BigBufferDataView, BigBufferView>::Serialize(view, slot, true);
  return message;
}

TEST(WirraBaseBigBufferTest, ViewsReadAndWriteTheSameWireForm) {
  for (size_t size : {size_t{5}, BigBuffer::kMaxInlineBytes + 10}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes = Pattern(size);
    BigBufferView view(bytes);
    wirra::Message message = WriteView(view);
    ASSERT_TRUE(test::ValidateRecord<BufferHolderDataView>(message));

    // As an owning buffer through the generated record...
    BigBufferView second_view(bytes);
    wirra::Message copy = WriteView(second_view);
    BufferHolder owned;
    ASSERT_TRUE(Receive<BufferHolderDataView>(copy, &owned).read);
    EXPECT_EQ(owned.buffer.size(), size);

    // ...and as a view, whose inline bytes are the message's own.
    BufferHolderDataView data(
        reinterpret_cast<const wirra_base_test::wirram::internal::BufferHolder_Data*>(
            message.payload()),
        &message);
    BigBufferView read;
    ASSERT_TRUE(data.ReadBuffer(&read));
    EXPECT_EQ(std::vector<uint8_t>(read.data().begin(), read.data().end()), bytes);
    if (size <= BigBuffer::kMaxInlineBytes) {
      EXPECT_GE(read.data().data(), message.payload());
      EXPECT_LT(read.data().data(), message.payload() + message.payload_num_bytes());
    }
    const BigBuffer back = BigBufferView::ToBigBuffer(std::move(read));
    EXPECT_EQ(back.size(), size);
  }
}

// A holder whose buffer has the bytes tag and |size| inline bytes, whatever
// the limit.
wirra::Message WriteInlineBytes(size_t size) {
  using Data = wirra_base_test::wirram::internal::BufferHolder_Data;
  wirra::Message message(0, 0, 0, 0, nullptr);
  wi::MessageFragment<Data> holder(message);
  holder.Allocate();
  wi::MessageFragment<wirram::internal::BigBuffer_Data> slot(message);
  slot.Claim(holder.index() + offsetof(Data, buffer));
  wi::SetUnionHeader(slot.data(), 0);
  wi::WritePointerField<wirra::ArrayDataView<uint8_t>>(std::vector<uint8_t>(size), message,
                                                        slot.index() + 8);
  return message;
}

TEST(WirraBaseBigBufferTest, SizeLimitsAreCheckedOnRead) {
  BufferHolder read;
  wirra::Message at_limit = WriteInlineBytes(BigBuffer::kMaxInlineBytes);
  EXPECT_TRUE(Receive<BufferHolderDataView>(at_limit, &read).read);
  wirra::Message over = WriteInlineBytes(BigBuffer::kMaxInlineBytes + 1);
  const Outcome outcome = Receive<BufferHolderDataView>(over, &read);
  EXPECT_EQ(outcome.code, wi::VALIDATION_ERROR_NONE);
  EXPECT_FALSE(outcome.read);

  // The region record's size: 0, or past the region's end.
  const size_t size = BigBuffer::kMaxInlineBytes + 100;
  for (uint32_t bad_size : {uint32_t{0}, uint32_t(size + 4096 * 4), uint32_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(bad_size);
    BufferHolder holder{BigBuffer(Pattern(size))};
    wirra::Message message = WriteRecord<BufferHolderDataView>(holder);
    auto* data = test::MutableRecord<BufferHolderDataView>(message);
    data->buffer.data.f_shared_memory.Get()->size = bad_size;
    const Outcome refused = Receive<BufferHolderDataView>(message, &read);
    EXPECT_EQ(refused.code, wi::VALIDATION_ERROR_NONE);
    EXPECT_FALSE(refused.read);
  }

  // A smaller size than the region is a buffer of that size.
  BufferHolder holder{BigBuffer(Pattern(size))};
  wirra::Message message = WriteRecord<BufferHolderDataView>(holder);
  test::MutableRecord<BufferHolderDataView>(message)->buffer.data.f_shared_memory.Get()->size = 3;
  ASSERT_TRUE(Receive<BufferHolderDataView>(message, &read).read);
  EXPECT_EQ(read.buffer.size(), 3u);
  EXPECT_EQ(read.buffer.data()[2], Pattern(3)[2]);
}

}  // namespace
}  // namespace wirra_base

/*
 * Checks buffers from each source used here: end of stream, copied bytes, shared memory and memory
 * owned elsewhere. The cases pin down which empty inputs give a valid buffer and which give null.
 */
#include "media/base/decoder_buffer.h"

#include <gtest/gtest.h>

namespace media {
namespace {

TEST(DecoderBufferTest, EndOfStreamAndEmptyBuffers) {
  auto eos = DecoderBuffer::CreateEOSBuffer();
  EXPECT_TRUE(eos->end_of_stream());
  EXPECT_EQ(eos->data_size(), 0u);
  EXPECT_EQ(eos->AsHumanReadableString(), "EOS");
  // Zero size alone does not mean end of stream; an empty buffer is still ordinary data.
  EXPECT_FALSE(base::MakeRefCounted<DecoderBuffer>(0)->end_of_stream());
  const uint8_t byte = 7;
  EXPECT_FALSE(DecoderBuffer::CopyFrom(&byte, 0)->end_of_stream());
  EXPECT_TRUE(eos->MatchesForTesting(*DecoderBuffer::CreateEOSBuffer()));
  EXPECT_FALSE(eos->MatchesForTesting(*DecoderBuffer::CopyFrom(&byte, 1)));
}

TEST(DecoderBufferTest, TextForms) {
  const uint8_t data[] = {1, 2, 3};
  const uint8_t side[] = {9, 9};
  auto buffer = DecoderBuffer::CopyFrom(data, 3, side, 2);
  buffer->set_timestamp(base::Microseconds(1000));
  buffer->set_duration(base::Microseconds(20));
  buffer->set_is_key_frame(true);
  buffer->set_discard_padding({base::TimeDelta(), base::Microseconds(5)});
  // Times print in microseconds; side data and discard padding appear only in the verbose form
  // below.
  EXPECT_EQ(buffer->AsHumanReadableString(), "{timestamp=1000 duration=20 size=3 is_key_frame=1}");
  EXPECT_EQ(buffer->AsHumanReadableString(true),
            "{timestamp=1000 duration=20 size=3 is_key_frame=1 side_data_size=2 "
            "discard_padding (us)=(0, 5)}");
  // Copying zero bytes removes the existing side data.
  buffer->CopySideDataFrom(nullptr, 0);
  EXPECT_EQ(buffer->side_data_size(), 0u);
  EXPECT_EQ(buffer->side_data(), nullptr);
}

TEST(DecoderBufferTest, SharedMemoryAndExternalMemory) {
  auto region = base::UnsafeSharedMemoryRegion::Create(128);
  ASSERT_TRUE(region.IsValid());
  // A zero-length view gives null. The region is duplicated because the call consumes its handle
  // and the original is needed below.
  EXPECT_FALSE(DecoderBuffer::FromSharedMemoryRegion(region.Duplicate(), 0, 0));
  {
    auto mapping = region.Map();
    static_cast<uint8_t*>(mapping.memory())[100] = 42;
  }
  // Offset 100 plus 28 bytes ends exactly at 128. Byte 100 of the region, set to 42 through a
  // mapping since closed, becomes byte 0 of the buffer.
  auto buffer = DecoderBuffer::FromSharedMemoryRegion(std::move(region), 100, 28);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->data_size(), 28u);
  EXPECT_EQ(buffer->data()[0], 42);

  static const uint8_t kBytes[] = {5, 6};
  EXPECT_FALSE(
      DecoderBuffer::FromExternalMemory(std::make_unique<DecoderBuffer::ExternalMemory>()));
  auto external = DecoderBuffer::FromExternalMemory(
      std::make_unique<DecoderBuffer::ExternalMemory>(base::span<const uint8_t>(kBytes, 2)));
  ASSERT_TRUE(external);
  // Equal pointers show that the bytes were not copied, so they must outlive the buffer; here they
  // are static.
  EXPECT_EQ(external->data(), kBytes);
}

}  // namespace
}  // namespace media

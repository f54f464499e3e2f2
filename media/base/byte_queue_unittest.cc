/*
 * Checks when the byte queue slides, grows or rewinds, and which ranges a BitstreamBuffer accepts
 * for conversion. Capacity tells the queue's cases apart: it stays at 1024 when bytes are moved or
 * the queue rewinds. Counted byte patterns show that the contents survive.
 */
#include "media/base/byte_queue.h"

#include <vector>

#include <gtest/gtest.h>

#include "media/base/bitstream_buffer.h"
#include "media/base/decoder_buffer.h"

namespace media {
namespace {

// Values wrap at 256, so byte 900 holds 132.
std::vector<uint8_t> Count(int n, int start = 0) {
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(start + i);
  return bytes;
}

TEST(ByteQueueTest, MovesInsteadOfGrowingAndGrowsByAQuarter) {
  ByteQueue queue;
  queue.Push(Count(1000).data(), 1000);
  queue.Pop(900);
  // The 100 bytes left at offset 900 plus 200 more would pass the end, yet 300 fit in 1024, so the
  // queue slides them to the front.
  queue.Push(Count(200, 7).data(), 200);
  EXPECT_EQ(queue.capacity_for_testing(), 1024u);
  const uint8_t* data;
  int size;
  queue.Peek(&data, &size);
  ASSERT_EQ(size, 300);
  EXPECT_EQ(data[0], static_cast<uint8_t>(900));
  EXPECT_EQ(data[100], 7);

  ByteQueue big;
  big.Push(Count(2000).data(), 2000);
  // A quarter more would be 1280, less than needed, so the size is exactly what was asked for.
  EXPECT_EQ(big.capacity_for_testing(), 2000u);

  ByteQueue full;
  full.Push(Count(1024).data(), 1024);
  full.Push(Count(1).data(), 1);
  EXPECT_EQ(full.capacity_for_testing(), 1280u);
  full.Peek(&data, &size);
  EXPECT_EQ(size, 1025);
  // The last byte from before the growth was copied along.
  EXPECT_EQ(data[1023], static_cast<uint8_t>(1023));
}

TEST(ByteQueueTest, PoppingEverythingAtTheEndRewinds) {
  ByteQueue queue;
  queue.Push(Count(1024).data(), 1024);
  queue.Pop(1024);
  queue.Push(Count(10).data(), 10);
  const uint8_t* data;
  int size;
  queue.Peek(&data, &size);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(queue.capacity_for_testing(), 1024u);
}

TEST(BitstreamBufferTest, ToDecoderBufferChecksTheRange) {
  auto region = base::UnsafeSharedMemoryRegion::Create(128);
  {
    auto mapping = region.Map();
    // Marks the byte at the offset used below, so it must come out first.
    static_cast<uint8_t*>(mapping.memory())[100] = 9;
  }
  BitstreamBuffer too_big(1, region.Duplicate(), 50, 100, base::Microseconds(7));
  EXPECT_FALSE(too_big.ToDecoderBuffer());
  // A refused conversion leaves the region in place.
  EXPECT_TRUE(too_big.region().IsValid());

  BitstreamBuffer fits(2, std::move(region), 28, 100, base::Microseconds(7));
  auto buffer = fits.ToDecoderBuffer();
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->data_size(), 28u);
  EXPECT_EQ(buffer->data()[0], 9);
  EXPECT_EQ(buffer->timestamp(), base::Microseconds(7));
  // The region went into the first buffer, so a second conversion fails.
  EXPECT_FALSE(fits.ToDecoderBuffer());

  BitstreamBuffer negative(3, base::UnsafeSharedMemoryRegion::Create(16), 4, 0);
  // Starts one byte before the region.
  EXPECT_FALSE(negative.ToDecoderBuffer(-1, 4));
  BitstreamBuffer huge_offset(4, base::UnsafeSharedMemoryRegion::Create(16), 4, uint64_t{1} << 40);
  EXPECT_FALSE(huge_offset.ToDecoderBuffer());
}

}  // namespace
}  // namespace media

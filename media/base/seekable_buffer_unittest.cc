/*
 * Exercises the buffer through its public interface: the advisory capacity, moves that cross
 * buffer borders, eviction and the interpolated time. The byte streams count upward, so a byte's
 * value is also its position in the stream and a wrong offset shows at once. The last test covers
 * DataBuffer itself.
 */
#include "media/base/seekable_buffer.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "media/base/timestamp_constants.h"

namespace media {
namespace {

std::vector<uint8_t> Bytes(int n, uint8_t first) {
  std::vector<uint8_t> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST(SeekableBufferTest, ForwardCapacityIsAdvisory) {
  SeekableBuffer buffer(0, 10);
  EXPECT_TRUE(buffer.Append(Bytes(8, 0).data(), 8));
  // 8 + 4 = 12 is not below 10, so the answer is false, yet the bytes are held.
  EXPECT_FALSE(buffer.Append(Bytes(4, 8).data(), 4));
  EXPECT_EQ(buffer.forward_bytes(), 12);
  EXPECT_FALSE(buffer.Append(nullptr, 0));  // only reports the room
}

TEST(SeekableBufferTest, ReadsPeeksAndSeeksAcrossBuffers) {
  SeekableBuffer buffer(100, 100);
  // The vector dies at the end of the statement, so the reads below work only because Append
  // stores its own copy.
  buffer.Append(Bytes(4, 0).data(), 4);
  buffer.Append(Bytes(4, 4).data(), 4);
  uint8_t out[16] = {};
  // Skips bytes 0 and 1, then takes 2 and 3 from the first buffer and 4 from the second; the count
  // of 8 afterwards shows that nothing moved.
  EXPECT_EQ(buffer.Peek(out, 3, 2), 3);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{2, 3, 4}));
  EXPECT_EQ(buffer.forward_bytes(), 8);

  EXPECT_EQ(buffer.Read(out, 5), 5);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 5), Bytes(5, 0));
  const uint8_t* chunk = nullptr;
  int chunk_size = 0;
  ASSERT_TRUE(buffer.GetCurrentChunk(&chunk, &chunk_size));
  EXPECT_EQ(chunk_size, 3);
  EXPECT_EQ(chunk[0], 5);

  // Only 5 bytes lie behind the position. The refused seek must change nothing, or the exact seek
  // that follows would fail too.
  EXPECT_FALSE(buffer.Seek(-6));
  EXPECT_TRUE(buffer.Seek(-5));
  EXPECT_EQ(buffer.backward_bytes(), 0);
  EXPECT_EQ(buffer.forward_bytes(), 8);
  EXPECT_FALSE(buffer.Seek(9));
  EXPECT_TRUE(buffer.Seek(8));

  // Past all data: the position stays at the end of the last buffer and a
  // later append continues from there.
  EXPECT_EQ(buffer.Read(out, 4), 0);
  EXPECT_FALSE(buffer.GetCurrentChunk(&chunk, &chunk_size));
  buffer.Append(Bytes(2, 8).data(), 2);
  EXPECT_EQ(buffer.Read(out, 4), 2);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(buffer.Seek(std::numeric_limits<int32_t>::min()), false);
}

TEST(SeekableBufferTest, BackwardCapacityZeroEvictsReadBuffers) {
  SeekableBuffer buffer(0, 100);
  buffer.Append(Bytes(4, 0).data(), 4);
  buffer.Append(Bytes(4, 4).data(), 4);
  uint8_t out[8];
  EXPECT_EQ(buffer.Read(out, 6), 6);
  // The first buffer is gone; the two read bytes of the current one stay.
  EXPECT_EQ(buffer.backward_bytes(), 2);
  // Bytes 0 to 3 went with the first buffer, so 2 is the furthest step back and the next byte read
  // is 4.
  EXPECT_FALSE(buffer.Seek(-3));
  EXPECT_TRUE(buffer.Seek(-2));
  EXPECT_EQ(buffer.Read(out, 2), 2);
  EXPECT_EQ(out[0], 4);
}

TEST(SeekableBufferTest, CurrentTimeInterpolatesInsideTimedBuffers) {
  SeekableBuffer buffer(0, 10000);
  EXPECT_EQ(buffer.current_time(), kNoTimestamp);
  auto data = base::MakeRefCounted<DataBuffer>(1000);
  data->set_data_size(1000);
  data->set_timestamp(base::Seconds(1));
  data->set_duration(base::Milliseconds(100));
  buffer.Append(data);
  EXPECT_EQ(buffer.current_time(), base::Seconds(1));
  std::vector<uint8_t> out(1000);
  buffer.Read(out.data(), 500);
  // Half of the 1000 bytes are read: 1 s + 100 ms * 500 / 1000 = 1.05 s.
  EXPECT_EQ(buffer.current_time(), base::Milliseconds(1050));

  // A timed buffer of zero bytes gives its own timestamp and divides by
  // nothing; an absurd duration saturates instead of overflowing.
  SeekableBuffer edge(0, 100);
  auto empty = base::MakeRefCounted<DataBuffer>(0);
  empty->set_timestamp(base::Seconds(3));
  empty->set_duration(base::Seconds(1));
  edge.Append(empty);
  auto huge = base::MakeRefCounted<DataBuffer>(10);
  huge->set_data_size(10);
  huge->set_timestamp(base::TimeDelta::FiniteMax() / 2);
  huge->set_duration(base::TimeDelta::FiniteMax());
  edge.Append(huge);
  // Reading 0 bytes leaves the position on the empty buffer, so the time is that buffer's 3 s.
  // Appending the second buffer did not change it, because the list was no longer empty.
  EXPECT_EQ(edge.Read(out.data(), 0), 0);
  EXPECT_EQ(edge.current_time(), base::Seconds(3));
  // Nine tenths of the largest duration on top of half the largest timestamp is about 1.4 times
  // the range. The quotient still fits 64 bits; the TimeDelta addition is what saturates.
  EXPECT_EQ(edge.Read(out.data(), 9), 9);
  EXPECT_TRUE(edge.current_time().is_max());

  edge.Clear();
  EXPECT_EQ(edge.current_time(), kNoTimestamp);
  EXPECT_EQ(edge.forward_bytes(), 0);
  // Clear drops data and time but keeps the configured capacities.
  EXPECT_EQ(edge.forward_capacity(), 100);
}

TEST(DataBufferTest, SizesAndEndOfStream) {
  auto buffer = base::MakeRefCounted<DataBuffer>(16);
  EXPECT_EQ(buffer->buffer_size(), 16);
  EXPECT_EQ(buffer->data_size(), 0);
  // A new buffer has its full size allocated and zeroed while data_size is still 0.
  EXPECT_EQ(std::vector<uint8_t>(buffer->data(), buffer->data() + 16), std::vector<uint8_t>(16));
  EXPECT_FALSE(buffer->end_of_stream());
  EXPECT_TRUE(DataBuffer::CreateEOSBuffer()->end_of_stream());
  const uint8_t bytes[] = {1, 2, 3};
  auto copy = DataBuffer::CopyFrom(bytes, 3);
  EXPECT_EQ(copy->data_size(), 3);
  EXPECT_EQ(copy->data()[2], 3);
  EXPECT_DEATH(base::MakeRefCounted<DataBuffer>(-1), "");
}

}  // namespace
}  // namespace media

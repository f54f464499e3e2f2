/*
 * Drives the queue through mixed in-order, late and untimed buffers, then through timestamps at
 * the extremes of the range. Sizes differ on purpose, so the byte totals show which buffers were
 * counted.
 */
#include "media/base/decoder_buffer_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "media/base/timestamp_constants.h"

namespace media {
namespace {

// A negative `ms` yields a buffer without a timestamp.
scoped_refptr<DecoderBuffer> Timed(int ms, size_t size = 10) {
  auto buffer = base::MakeRefCounted<DecoderBuffer>(size);
  buffer->set_timestamp(ms < 0 ? kNoTimestamp : base::Milliseconds(ms));
  return buffer;
}

TEST(DecoderBufferQueueTest, OutOfOrderBuffersCountInBytesButNotInTime) {
  DecoderBufferQueue queue;
  EXPECT_TRUE(queue.IsEmpty());
  queue.Push(Timed(0));
  EXPECT_EQ(queue.Duration(), base::TimeDelta());
  queue.Push(Timed(10));
  queue.Push(Timed(5));
  queue.Push(Timed(-1, 7));  // no timestamp
  queue.Push(Timed(20));
  // Four buffers of 10 bytes and one of 7; the late and the untimed one both count.
  EXPECT_EQ(queue.data_size(), 47u);
  // In order are 0, 10 and 20 ms, so the span is 20 - 0.
  EXPECT_EQ(queue.Duration(), base::Milliseconds(20));

  std::vector<base::TimeDelta> popped;
  for (int i = 0; i < 3; ++i)
    popped.push_back(queue.Pop()->timestamp());
  EXPECT_EQ(popped, (std::vector<base::TimeDelta>{base::Milliseconds(0), base::Milliseconds(10),
                                                  base::Milliseconds(5)}));
  // Only the 20 ms buffer is left in order.
  EXPECT_EQ(queue.Duration(), base::TimeDelta());
  // Three pops took 30 of the 47 bytes, leaving the untimed 7 and the last 10.
  EXPECT_EQ(queue.data_size(), 17u);

  queue.Clear();
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(queue.data_size(), 0u);
  // Clear forgets the newest timestamp: older buffers count again.
  queue.Push(Timed(1));
  queue.Push(Timed(3));
  EXPECT_EQ(queue.Duration(), base::Milliseconds(2));
}

TEST(DecoderBufferQueueTest, DurationSaturatesAtTheLimits) {
  DecoderBufferQueue queue;
  auto first = base::MakeRefCounted<DecoderBuffer>(1);
  first->set_timestamp(base::TimeDelta::FiniteMin());
  auto last = base::MakeRefCounted<DecoderBuffer>(1);
  last->set_timestamp(base::TimeDelta::FiniteMax());
  queue.Push(first);
  queue.Push(last);
  // The difference between the finite extremes does not fit, so it becomes Max instead of
  // wrapping.
  EXPECT_EQ(queue.Duration(), base::TimeDelta::Max());
}

}  // namespace
}  // namespace media

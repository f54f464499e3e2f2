/*
 * Checks reuse, list order, purging and lifetime of pooled frames through the public call and two
 * hooks that a subclass makes public. The fixture installs a manual clock, so time moves only when
 * a test advances it, and plane addresses tell whether two frames share memory.
 */
#include "media/base/video_frame_pool.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/test/simple_test_tick_clock.h"

namespace media {
namespace {

class TestPool : public VideoFramePool {
 public:
  using VideoFramePool::GetPoolSizeForTesting;
  using VideoFramePool::SetTickClockForTesting;
};

class VideoFramePoolTest : public testing::Test {
 protected:
  VideoFramePoolTest() : pool_(std::make_unique<TestPool>()) {
    pool_->SetTickClockForTesting(&clock_);
  }

  scoped_refptr<VideoFrame> Create(gfx::Size size = gfx::Size(16, 16),
                                   base::TimeDelta timestamp = base::TimeDelta()) {
    return pool_->CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, timestamp);
  }

  // Declared before the pool so that it is destroyed after it: the pool keeps a bare pointer to
  // it.
  base::SimpleTestTickClock clock_;
  std::unique_ptr<TestPool> pool_;
};

TEST_F(VideoFramePoolTest, ReusesTheLastReturnedFrameWithFreshTimestampAndMetadata) {
  auto frame = Create();
  const uint8_t* memory = frame->data(0);
  frame->metadata().end_of_stream = true;
  frame->writable_data(0)[0] = 42;
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 0u);
  frame.reset();
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 1u);

  frame = Create(gfx::Size(16, 16), base::Milliseconds(5));
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 0u);
  EXPECT_EQ(frame->data(0), memory);
  EXPECT_EQ(frame->timestamp(), base::Milliseconds(5));
  EXPECT_FALSE(frame->metadata().end_of_stream);
  EXPECT_EQ(frame->data(0)[0], 42);  // Pixels are not cleared on reuse.
}

TEST_F(VideoFramePoolTest, FramesComeBackLastInFirstOut) {
  auto a = Create();
  auto b = Create();
  const uint8_t* b_memory = b->data(0);
  a.reset();
  b.reset();
  // b was returned last, so it sits at the back of the list and is taken first.
  EXPECT_EQ(Create()->data(0), b_memory);
}

TEST_F(VideoFramePoolTest, AnotherShapeDrainsTheFreeList) {
  auto a = Create();
  auto b = Create();
  a.reset();
  b.reset();
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 2u);
  // Both 16x16 entries are popped and dropped before the 32x32 frame is allocated.
  auto other = Create(gfx::Size(32, 32));
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 0u);
}

TEST_F(VideoFramePoolTest, StaleFramesArePurgedOnlyPastTenSeconds) {
  auto old_frame = Create();
  auto a = Create();
  auto b = Create();
  old_frame.reset();
  clock_.Advance(base::Seconds(10));
  // This return finds old_frame idle for exactly ten seconds, which is not past the limit.
  a.reset();
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 2u);
  clock_.Advance(base::Microseconds(1));
  // Now old_frame is one microsecond past the limit and goes, while a has been idle for just that
  // microsecond.
  b.reset();
  EXPECT_EQ(pool_->GetPoolSizeForTesting(), 2u);  // The first entry went, b came.
}

TEST_F(VideoFramePoolTest, WrappersOutliveThePool) {
  auto frame = Create();
  // The wrapper's callback still holds the implementation, so the pixels remain writable.
  pool_.reset();
  frame->writable_data(0)[0] = 1;
  frame.reset();  // Released, not stored; ASan sees no leak or use after free.
}

}  // namespace
}  // namespace media

#include "components/zell/service/frame_sinks/video_capture/video_frame_pool.h"

#include <vector>

#include <gtest/gtest.h>

#include "base/test/task_environment.h"

namespace zell {
namespace {

TEST(SharedMemoryVideoFramePoolTest, NegativeCapacityGivesNothing) {
  SharedMemoryVideoFramePool pool(-3);
  EXPECT_EQ(pool.capacity(), 0u);
  EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16)));
  EXPECT_EQ(pool.GetUtilization(), 0.0f);
}

TEST(SharedMemoryVideoFramePoolTest, CapacityBoundsReservationsAndFreedBuffersAreReused) {
  SharedMemoryVideoFramePool pool(11);
  std::vector<scoped_refptr<media::VideoFrame>> frames;
  for (int i = 0; i < 11; ++i) {
    frames.push_back(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 48)));
    ASSERT_TRUE(frames.back());
  }
  EXPECT_FALSE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 48)));
  EXPECT_EQ(pool.GetNumberOfReservedFrames(), 11u);
  EXPECT_FLOAT_EQ(pool.GetUtilization(), 1.0f);

  const uint8_t* released_memory = frames.back()->data(0);
  frames.pop_back();
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 1u);
  // A smaller frame of another format fits the freed buffer.
  scoped_refptr<media::VideoFrame> reused =
      pool.ReserveVideoFrame(media::PIXEL_FORMAT_ARGB, gfx::Size(32, 24));
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->data(0), released_memory);
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 0u);
}

TEST(SharedMemoryVideoFramePoolTest, TooSmallFreeBuffersAreReplacedLargestFirst) {
  SharedMemoryVideoFramePool pool(3);
  auto small = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16));
  auto medium = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(32, 32));
  small = nullptr;
  medium = nullptr;
  ASSERT_EQ(pool.free_buffer_count_for_testing(), 2u);
  auto large = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(64, 64));
  ASSERT_TRUE(large);
  // The medium buffer went; the small one is still free for small frames.
  EXPECT_EQ(pool.free_buffer_count_for_testing(), 1u);
  EXPECT_TRUE(pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16)));
}

TEST(SharedMemoryVideoFramePoolTest, HandlesAreReadOnlyCopiesOfThePoolsOwnFrames) {
  SharedMemoryVideoFramePool pool(2);
  auto frame = pool.ReserveVideoFrame(media::PIXEL_FORMAT_I420, gfx::Size(16, 16));
  ASSERT_TRUE(frame);
  frame->writable_data(0)[0] = 0x5a;
  media::wirram::VideoBufferHandlePtr handle = pool.CloneHandleForDelivery(*frame);
  ASSERT_TRUE(handle && handle->is_read_only_shmem_region());
  base::ReadOnlySharedMemoryMapping mapping = handle->get_read_only_shmem_region().Map();
  ASSERT_TRUE(mapping.IsValid());
  EXPECT_EQ(static_cast<const uint8_t*>(mapping.memory())[0], 0x5a);

  SharedMemoryVideoFramePool other(2);
  EXPECT_FALSE(other.CloneHandleForDelivery(*frame));
}

TEST(SharedMemoryVideoFramePoolTest, FramesOutliveTheirPool) {
  scoped_refptr<media::VideoFrame> frame;
  {
    SharedMemoryVideoFramePool pool(1);
    frame = pool.ReserveVideoFrame(media::PIXEL_FORMAT_ARGB, gfx::Size(8, 8));
    ASSERT_TRUE(frame);
  }
  frame->writable_data(0)[0] = 1;  // Still mapped.
  frame = nullptr;
}

}  // namespace
}  // namespace zell

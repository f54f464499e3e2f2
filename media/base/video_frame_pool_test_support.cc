/*
 * Defines the pool's test hooks, which read the free list's size and replace the implementation's
 * clock.
 */
#include "media/base/video_frame_pool.h"

#include "media/base/video_frame_pool_impl.h"

namespace media {

size_t VideoFramePool::GetPoolSizeForTesting() const {
  return pool_->size();
}

void VideoFramePool::SetTickClockForTesting(const base::TickClock* clock) {
  pool_->set_tick_clock(clock);
}

}  // namespace media

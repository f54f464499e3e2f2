/*
 * Forwards the public pool calls to a reference-counted implementation, which wrappers still in
 * use keep alive after the pool object is gone.
 */
#include "media/base/video_frame_pool.h"

#include "media/base/video_frame_pool_impl.h"

namespace media {

VideoFramePool::VideoFramePool() : pool_(new PoolImpl()) {}

VideoFramePool::~VideoFramePool() {
  // Drops the free frames; frames that come back later are released instead of stored.
  pool_->Shutdown();
}

scoped_refptr<VideoFrame> VideoFramePool::CreateFrame(VideoPixelFormat format,
                                                      const gfx::Size& coded_size,
                                                      const gfx::Rect& visible_rect,
                                                      const gfx::Size& natural_size,
                                                      base::TimeDelta timestamp) {
  return pool_->CreateFrame(format, coded_size, visible_rect, natural_size, timestamp);
}

}  // namespace media

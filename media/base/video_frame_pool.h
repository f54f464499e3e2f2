#ifndef MEDIA_BASE_VIDEO_FRAME_POOL_H_
#define MEDIA_BASE_VIDEO_FRAME_POOL_H_

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/base/media_export.h"
#include "media/base/video_frame.h"

namespace base {
class TickClock;
}

namespace media {

// Hands out zero-initialised self-allocated frames, wrapped so that dropping
// the wrapper returns the pooled frame. Frames are reused last in, first
// out; a request of another shape drops every free frame it passes over.
// Free frames unused for more than ten seconds are dropped when some frame
// is returned. Reused frames keep their old pixels. Thread-safe.
class MEDIA_EXPORT VideoFramePool {
 public:
  VideoFramePool();
  VideoFramePool(const VideoFramePool&) = delete;
  VideoFramePool& operator=(const VideoFramePool&) = delete;
  virtual ~VideoFramePool();

  // Null when a new frame cannot be allocated.
  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                        const gfx::Size& coded_size,
                                        const gfx::Rect& visible_rect,
                                        const gfx::Size& natural_size,
                                        base::TimeDelta timestamp);

 protected:
  size_t GetPoolSizeForTesting() const;
  // `clock` is not owned and must outlive the pool and its frames.
  void SetTickClockForTesting(const base::TickClock* clock);

 private:
  class PoolImpl;
  scoped_refptr<PoolImpl> pool_;
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_POOL_H_

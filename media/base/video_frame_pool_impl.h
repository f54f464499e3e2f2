/*
 * Keeps a list of free frames and lends them out inside wrapper frames. CreateFrame takes an entry
 * from the back of the list or allocates a frame, then ties a callback to the wrapper's
 * destruction; that callback hands the inner frame to FrameReleased, which appends it again. One
 * lock guards the list, the shutdown flag and the clock pointer.
 */
#ifndef MEDIA_BASE_VIDEO_FRAME_POOL_IMPL_H_
#define MEDIA_BASE_VIDEO_FRAME_POOL_IMPL_H_

// The pool behind media::VideoFramePool: internal to the media library and
// its test support.

#include <utility>

#include "base/containers/circular_deque.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/ref_counted.h"
#include "base/synchronization/lock.h"
#include "base/time/default_tick_clock.h"
#include "media/base/video_frame_pool.h"

namespace media {

class VideoFramePool::PoolImpl : public base::RefCountedThreadSafe<VideoFramePool::PoolImpl> {
 public:
  PoolImpl() = default;
  PoolImpl(const PoolImpl&) = delete;
  PoolImpl& operator=(const PoolImpl&) = delete;

  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                        const gfx::Size& coded_size,
                                        const gfx::Rect& visible_rect,
                                        const gfx::Size& natural_size,
                                        base::TimeDelta timestamp) {
    base::AutoLock auto_lock(lock_);
    scoped_refptr<VideoFrame> frame;
    // With free shapes A, A, B and a request for A, B is dropped, the second A is used and the
    // first A stays.
    while (!frame && !frames_.empty()) {
      scoped_refptr<VideoFrame> candidate = std::move(frames_.back().frame);
      frames_.pop_back();
      if (candidate->IsSameAllocation(format, coded_size, visible_rect, natural_size)) {
        frame = std::move(candidate);
        // Set before wrapping, since the wrapper takes its timestamp and metadata from the inner
        // frame.
        frame->set_timestamp(timestamp);
        frame->set_metadata(VideoFrameMetadata());
      }
    }
    if (!frame) {
      frame = VideoFrame::CreateZeroInitializedFrame(format, coded_size, visible_rect, natural_size,
                                                     timestamp);
      if (!frame) {
        LOG(ERROR) << "Failed to create a video frame";
        return nullptr;
      }
    }
    scoped_refptr<VideoFrame> wrapper = VideoFrame::WrapVideoFrame(
        frame, frame->format(), frame->visible_rect(), frame->natural_size());
    // The bound references keep this object and the pixels alive until the wrapper dies, even
    // after Shutdown.
    wrapper->AddDestructionObserver(
        base::BindOnce(&PoolImpl::FrameReleased, scoped_refptr<PoolImpl>(this), frame));
    return wrapper;
  }

  void Shutdown() {
    base::AutoLock auto_lock(lock_);
    is_shutdown_ = true;
    frames_.clear();
  }

  size_t size() const {
    base::AutoLock auto_lock(lock_);
    return frames_.size();
  }

  void set_tick_clock(const base::TickClock* clock) {
    base::AutoLock auto_lock(lock_);
    tick_clock_ = clock;
  }

 private:
  friend class base::RefCountedThreadSafe<PoolImpl>;
  ~PoolImpl() = default;

  static constexpr base::TimeDelta kStaleFrameLimit = base::Seconds(10);

  struct FrameEntry {
    base::TimeTicks last_use_time;
    scoped_refptr<VideoFrame> frame;
  };

  void FrameReleased(scoped_refptr<VideoFrame> frame) {
    base::AutoLock auto_lock(lock_);
    if (is_shutdown_)
      return;
    // Read under the lock, so entries are appended in time order.
    const base::TimeTicks now = tick_clock_->NowTicks();
    frames_.push_back({now, std::move(frame)});
    size_t stale = 0;
    // The oldest entry is at the front, so counting stops at the first fresh one. A frame idle for
    // exactly ten seconds stays.
    while (stale < frames_.size() && now - frames_[stale].last_use_time > kStaleFrameLimit)
      ++stale;
    for (; stale > 0; --stale)
      frames_.pop_front();
  }

  mutable base::Lock lock_;
  bool is_shutdown_ = false;
  base::circular_deque<FrameEntry> frames_;
  const base::TickClock* tick_clock_ = base::DefaultTickClock::GetInstance();
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_POOL_IMPL_H_

#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_FRAME_POOL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_FRAME_POOL_H_

#include <stddef.h>
#include <stdint.h>

#include <map>
#include <vector>

#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "components/zell/service/service_export.h"
#include "gfx/geometry/size.h"
#include "gfx/color_space.h"
#include "media/base/renderable_gpu_memory_buffer_video_frame_pool.h"
#include "media/base/video_frame.h"
#include "media/base/video_types.h"
#include "media/capture/wirram/video_capture_buffer.wirram.h"

namespace zell {

class GmbVideoFramePoolContextProvider;

// A bounded set of buffers that captured frames are written into. A frame
// holds its buffer until its last reference goes; the pool also makes the
// handle that travels with a delivered frame.
class ZELL_SERVICE_EXPORT VideoFramePool {
 public:
  // Negative capacities are taken as 0.
  explicit VideoFramePool(int capacity);
  VideoFramePool(const VideoFramePool&) = delete;
  VideoFramePool& operator=(const VideoFramePool&) = delete;
  virtual ~VideoFramePool();

  // Null when the pool is exhausted or allocation fails.
  virtual scoped_refptr<media::VideoFrame> ReserveVideoFrame(media::VideoPixelFormat format,
                                                             const gfx::Size& size) = 0;
  // Null for a frame this pool did not make.
  virtual media::wirram::VideoBufferHandlePtr CloneHandleForDelivery(
      const media::VideoFrame& frame) = 0;
  virtual size_t GetNumberOfReservedFrames() const = 0;

  float GetUtilization() const;
  size_t capacity() const { return capacity_; }

 protected:
  const size_t capacity_;
};

// I420 and ARGB frames in read-only shared memory: the consumer maps the
// buffer but cannot write it.
class ZELL_SERVICE_EXPORT SharedMemoryVideoFramePool : public VideoFramePool {
 public:
  static constexpr base::TimeDelta kMinLoggingPeriod = base::Seconds(10);

  explicit SharedMemoryVideoFramePool(int capacity);
  ~SharedMemoryVideoFramePool() override;

  scoped_refptr<media::VideoFrame> ReserveVideoFrame(media::VideoPixelFormat format,
                                                     const gfx::Size& size) override;
  media::wirram::VideoBufferHandlePtr CloneHandleForDelivery(
      const media::VideoFrame& frame) override;
  size_t GetNumberOfReservedFrames() const override;

  size_t free_buffer_count_for_testing() const { return free_buffers_.size(); }

 private:
  scoped_refptr<media::VideoFrame> WrapBuffer(base::MappedReadOnlyRegion buffer,
                                              media::VideoPixelFormat format,
                                              const gfx::Size& size);
  void OnFrameWrapperDestroyed(uintptr_t frame_id,
                               base::WritableSharedMemoryMapping mapping);
  bool CanLogSharedMemoryFailure();

  // Most recently freed at the back.
  std::vector<base::MappedReadOnlyRegion> free_buffers_;
  // Keyed by the frame's address.
  std::map<uintptr_t, base::ReadOnlySharedMemoryRegion> buffers_in_use_;
  base::TimeTicks last_failure_log_time_;
  base::WeakPtrFactory<SharedMemoryVideoFramePool> weak_factory_{this};
};

// NV12 frames in GPU memory buffers, each with shared images over its two
// planes that a GPU copy writes into. A lost context makes a new inner pool
// (at the next reservation), a new generation: frames of earlier
// generations stay valid but no longer count as reserved.
class ZELL_SERVICE_EXPORT GpuMemoryBufferVideoFramePool : public VideoFramePool {
 public:
  // `context_provider` must outlive the pool.
  GpuMemoryBufferVideoFramePool(int capacity,
                                GmbVideoFramePoolContextProvider* context_provider,
                                const gfx::ColorSpace& color_space);
  ~GpuMemoryBufferVideoFramePool() override;

  // The format is not looked at: every frame is NV12.
  scoped_refptr<media::VideoFrame> ReserveVideoFrame(media::VideoPixelFormat format,
                                                     const gfx::Size& size) override;
  // The frame's buffer handle with id -1; null for a frame without a buffer.
  media::wirram::VideoBufferHandlePtr CloneHandleForDelivery(
      const media::VideoFrame& frame) override;
  size_t GetNumberOfReservedFrames() const override;

  uint32_t generation() const { return generation_; }
  // Reservations the inner pool could not serve (no buffer or image for the
  // size), apart from those refused because the pool was full.
  size_t allocation_failures() const { return allocation_failures_; }

 private:
  void RecreateVideoFramePool();
  void OnContextLost();
  void OnVideoFrameDestroyed(uint32_t generation);

  GmbVideoFramePoolContextProvider* const context_provider_;
  const gfx::ColorSpace color_space_;
  std::unique_ptr<media::RenderableGpuMemoryBufferVideoFramePool> video_frame_pool_;
  size_t reserved_frames_ = 0;
  uint32_t generation_ = 0;
  size_t allocation_failures_ = 0;
  bool needs_new_pool_ = false;
  base::WeakPtrFactory<GpuMemoryBufferVideoFramePool> weak_factory_{this};
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_VIDEO_CAPTURE_VIDEO_FRAME_POOL_H_

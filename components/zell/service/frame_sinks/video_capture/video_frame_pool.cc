/*
 * Hands out capture buffers wrapped as video frames, either in shared memory or in GPU memory
 * buffers, and holds the number of outstanding frames to a fixed capacity. A caller reserves a
 * frame, fills it, asks for a handle to send along with it, then drops its reference. Dropping the
 * last reference runs a destruction observer, which returns the buffer or lowers the count. Those
 * observers hold weak pointers, so frames may outlive the pool that made them.
 */
#include "components/zell/service/frame_sinks/video_capture/video_frame_pool.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider.h"
#include "gfx/gpu_memory_buffer.h"

namespace zell {

// Clamped before the cast: -3 converted directly to size_t would become a huge capacity.
VideoFramePool::VideoFramePool(int capacity)
    : capacity_(static_cast<size_t>(std::max(capacity, 0))) {}

VideoFramePool::~VideoFramePool() = default;

float VideoFramePool::GetUtilization() const {
  // Keeps 0 / 0 from producing a NaN; otherwise 1 frame out of 2 gives 0.5.
  if (capacity_ == 0)
    return 0.0f;
  return static_cast<float>(GetNumberOfReservedFrames()) / static_cast<float>(capacity_);
}

SharedMemoryVideoFramePool::SharedMemoryVideoFramePool(int capacity) : VideoFramePool(capacity) {}

SharedMemoryVideoFramePool::~SharedMemoryVideoFramePool() = default;

// Tries three sources in order: a free buffer that fits, a new buffer in place of a free one, then
// an additional buffer. Only the last adds to the total, so free and used buffers together never
// exceed the capacity.
scoped_refptr<media::VideoFrame> SharedMemoryVideoFramePool::ReserveVideoFrame(
    media::VideoPixelFormat format,
    const gfx::Size& size) {
  const size_t bytes = media::VideoFrame::AllocationSize(format, size);

  // The most recently freed buffer that is large enough.
  for (auto it = free_buffers_.rbegin(); it != free_buffers_.rend(); ++it) {
    if (it->mapping.size() >= bytes) {
      base::MappedReadOnlyRegion buffer = std::move(*it);
      // A reverse iterator's base() is one element past the one it refers to, hence the
      // std::next(): with three buffers, rbegin() refers to index 2 and std::next(it).base() is
      // begin() + 2.
      free_buffers_.erase(std::next(it).base());
      return WrapBuffer(std::move(buffer), format, size);
    }
  }

  // None fits: replace free buffers, largest first.
  while (!free_buffers_.empty()) {
    auto largest = free_buffers_.begin();
    for (auto it = free_buffers_.begin(); it != free_buffers_.end(); ++it) {
      // With equal sizes, >= picks the one nearest the back, the most recently freed.
      if (it->mapping.size() >= largest->mapping.size())
        largest = it;
    }
    // Freed before the new allocation, so the old memory is available to it. If that allocation
    // still fails, the loop gives up the next largest buffer and tries again.
    free_buffers_.erase(largest);
    base::MappedReadOnlyRegion buffer = base::ReadOnlySharedMemoryRegion::Create(bytes);
    if (buffer.IsValid())
      return WrapBuffer(std::move(buffer), format, size);
    if (LOG_IS_ON(WARNING) && CanLogSharedMemoryFailure())
      LOG(WARNING) << "Failed to re-allocate " << bytes << " bytes.";
  }

  // No free buffers are left here, so the ones in use are all the pool has.
  if (buffers_in_use_.size() >= capacity_)
    return nullptr;

  base::MappedReadOnlyRegion buffer = base::ReadOnlySharedMemoryRegion::Create(bytes);
  if (!buffer.IsValid()) {
    // The log level is tested first because CanLogSharedMemoryFailure() starts a new quiet period
    // whenever it returns true.
    if (LOG_IS_ON(WARNING) && CanLogSharedMemoryFailure())
      LOG(WARNING) << "Failed to allocate " << bytes << " bytes.";
    return nullptr;
  }
  return WrapBuffer(std::move(buffer), format, size);
}

// Splits the buffer in two: the pool keeps the region, for making handles, and the frame's
// destruction callback owns the writable mapping. The pixels therefore stay mapped for as long as
// the frame lives, even without the pool. If wrapping fails, the buffer is released and nothing is
// counted.
scoped_refptr<media::VideoFrame> SharedMemoryVideoFramePool::WrapBuffer(
    base::MappedReadOnlyRegion buffer,
    media::VideoPixelFormat format,
    const gfx::Size& size) {
  scoped_refptr<media::VideoFrame> frame = media::VideoFrame::WrapExternalData(
      format, size, gfx::Rect(size), size, static_cast<const uint8_t*>(buffer.mapping.memory()),
      buffer.mapping.size(), base::TimeDelta());
  if (!frame)
    return nullptr;
  const uintptr_t frame_id = reinterpret_cast<uintptr_t>(frame.get());
  buffers_in_use_.emplace(frame_id, std::move(buffer.region));
  frame->AddDestructionObserver(base::BindOnce(&SharedMemoryVideoFramePool::OnFrameWrapperDestroyed,
                                               weak_factory_.GetWeakPtr(), frame_id,
                                               std::move(buffer.mapping)));
  return frame;
}

void SharedMemoryVideoFramePool::OnFrameWrapperDestroyed(
    uintptr_t frame_id,
    base::WritableSharedMemoryMapping mapping) {
  auto it = buffers_in_use_.find(frame_id);
  // Each entry is added together with exactly one observer, so it must still be here.
  CHECK(it != buffers_in_use_.end());
  free_buffers_.push_back(base::MappedReadOnlyRegion{std::move(it->second), std::move(mapping)});
  buffers_in_use_.erase(it);
}

media::wirram::VideoBufferHandlePtr SharedMemoryVideoFramePool::CloneHandleForDelivery(
    const media::VideoFrame& frame) {
  auto it = buffers_in_use_.find(reinterpret_cast<uintptr_t>(&frame));
  if (it == buffers_in_use_.end())
    return nullptr;
  // Duplicated, so the pool keeps its own region and can make more handles for the same frame.
  return media::wirram::VideoBufferHandle::NewReadOnlyShmemRegion(it->second.Duplicate());
}

size_t SharedMemoryVideoFramePool::GetNumberOfReservedFrames() const {
  return buffers_in_use_.size();
}

// A true result also restarts the period, so call it only when about to log. After a message at
// 100 s, a failure at 105 s is silent and one at 110 s is logged.
bool SharedMemoryVideoFramePool::CanLogSharedMemoryFailure() {
  const base::TimeTicks now = base::TimeTicks::Now();
  if (now - last_failure_log_time_ >= kMinLoggingPeriod) {
    last_failure_log_time_ = now;
    return true;
  }
  return false;
}

GpuMemoryBufferVideoFramePool::GpuMemoryBufferVideoFramePool(
    int capacity,
    GmbVideoFramePoolContextProvider* context_provider,
    const gfx::ColorSpace& color_space)
    : VideoFramePool(capacity), context_provider_(context_provider), color_space_(color_space) {
  generation_ = 1;
  RecreateVideoFramePool();
}

GpuMemoryBufferVideoFramePool::~GpuMemoryBufferVideoFramePool() = default;

void GpuMemoryBufferVideoFramePool::RecreateVideoFramePool() {
  // If the loss callback ran while CreateContext() was still working, the assignment below stored
  // a pool over an already lost context; this drops it before another is requested.
  video_frame_pool_.reset();
  video_frame_pool_ =
      media::RenderableGpuMemoryBufferVideoFramePool::Create(context_provider_->CreateContext(
          base::BindOnce(&GpuMemoryBufferVideoFramePool::OnContextLost,
                         weak_factory_.GetWeakPtr())));
}

void GpuMemoryBufferVideoFramePool::OnContextLost() {
  // The next reservation makes the new context: a provider whose contexts
  // are lost as soon as they are made (no GPU) then costs one context per
  // reservation instead of an endless chain of them.
  video_frame_pool_.reset();
  needs_new_pool_ = true;
  ++generation_;
  reserved_frames_ = 0;
}

scoped_refptr<media::VideoFrame> GpuMemoryBufferVideoFramePool::ReserveVideoFrame(
    media::VideoPixelFormat /*format*/,
    const gfx::Size& size) {
  if (needs_new_pool_) {
    // Cleared before the call, so a loss reported while the new context is being made sets it
    // again.
    needs_new_pool_ = false;
    RecreateVideoFramePool();
  }
  // Checked before the inner pool is asked, so a full pool does not count as an allocation
  // failure.
  if (reserved_frames_ >= capacity_)
    return nullptr;
  scoped_refptr<media::VideoFrame> frame =
      video_frame_pool_ ? video_frame_pool_->MaybeCreateVideoFrame(size, color_space_) : nullptr;
  if (!frame) {
    ++allocation_failures_;
    return nullptr;
  }
  ++reserved_frames_;
  frame->AddDestructionObserver(base::BindOnce(
      &GpuMemoryBufferVideoFramePool::OnVideoFrameDestroyed, weak_factory_.GetWeakPtr(),
      generation_));
  return frame;
}

// The generation was bound when the frame was reserved. With two frames of generation 1 out, a
// loss sets the count to 0 and the generation to 2; one new reservation makes the count 1, and the
// old frames leave it there because 1 != 2.
void GpuMemoryBufferVideoFramePool::OnVideoFrameDestroyed(uint32_t generation) {
  if (generation == generation_ && reserved_frames_ > 0)
    --reserved_frames_;
}

media::wirram::VideoBufferHandlePtr GpuMemoryBufferVideoFramePool::CloneHandleForDelivery(
    const media::VideoFrame& frame) {
  gfx::GpuMemoryBuffer* buffer = frame.GetGpuMemoryBuffer();
  if (!buffer)
    return nullptr;
  gfx::GpuMemoryBufferHandle handle = buffer->CloneHandle();
  // Only shared memory handles can be put in the message built below; other kinds give null.
  if (handle.type != gfx::SHARED_MEMORY_BUFFER || !handle.region.IsValid())
    return nullptr;
  // The consumer names buffers itself.
  return media::wirram::VideoBufferHandle::NewGpuMemoryBufferHandle(
      gfx::wirram::GpuMemoryBufferHandle::New(
          gfx::wirram::GpuMemoryBufferId::New(-1), handle.offset, handle.stride,
          gfx::wirram::GpuMemoryBufferPlatformHandle::NewSharedMemoryHandle(
              std::move(handle.region))));
}

size_t GpuMemoryBufferVideoFramePool::GetNumberOfReservedFrames() const {
  return reserved_frames_;
}

}  // namespace zell

/*
 * Answers buffer requests with fake buffers and keeps a count and a copy of the newest request.
 * One lock covers the requests, the failure switch and the getters, so a test can look on while
 * another thread allocates.
 */
#include "components/zell/service/frame_sinks/test/fake_gpu_memory_buffer_manager.h"

#include "media/base/test/fake_gpu_memory_buffer.h"

namespace zell {

FakeGpuMemoryBufferManager::FakeGpuMemoryBufferManager() = default;
FakeGpuMemoryBufferManager::~FakeGpuMemoryBufferManager() = default;

std::unique_ptr<gfx::GpuMemoryBuffer> FakeGpuMemoryBufferManager::CreateGpuMemoryBuffer(
    const gfx::Size& size,
    gfx::BufferFormat format,
    gfx::BufferUsage usage,
    gpu::SurfaceHandle surface_handle,
    base::WaitableEvent* shutdown_event) {
  base::AutoLock hold(lock_);
  // Recorded before the failure check, so refused requests are counted too.
  ++request_count_;
  last_request_ = {size, format, usage, surface_handle, shutdown_event};
  if (fail_)
    return nullptr;
  // The third argument is four times the width whatever the format: 80 for a width of 20.
  return std::make_unique<media::test::FakeGpuMemoryBuffer>(size, format, size.width() * 4,
                                                            /*map_succeeds=*/true, &mapped_);
}

void FakeGpuMemoryBufferManager::set_fail(bool fail) {
  base::AutoLock hold(lock_);
  fail_ = fail;
}

int FakeGpuMemoryBufferManager::request_count() const {
  base::AutoLock hold(lock_);
  return request_count_;
}

FakeGpuMemoryBufferManager::Request FakeGpuMemoryBufferManager::last_request() const {
  base::AutoLock hold(lock_);
  return last_request_;
}

}  // namespace zell

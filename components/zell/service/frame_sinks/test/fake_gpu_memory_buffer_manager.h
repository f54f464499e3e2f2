/*
 * Declares a GpuMemoryBufferManager for tests that can be told to refuse requests and be asked
 * what it was last asked for. The getters return copies, so a result does not change when the next
 * request arrives.
 */
#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_GPU_MEMORY_BUFFER_MANAGER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_GPU_MEMORY_BUFFER_MANAGER_H_

#include <memory>

#include "base/synchronization/lock.h"
#include "gpu/gpu_memory_buffer_manager.h"

namespace zell {

// Hands out CPU-memory buffers (or none, when told to fail) and records the
// last request.
class FakeGpuMemoryBufferManager : public gpu::GpuMemoryBufferManager {
 public:
  // The defaults are what last_request() gives before the first request.
  struct Request {
    gfx::Size size;
    gfx::BufferFormat format = gfx::BufferFormat::RGBA_8888;
    gfx::BufferUsage usage = gfx::BufferUsage::GPU_READ;
    gpu::SurfaceHandle surface_handle = gpu::kNullSurfaceHandle;
    // Kept as passed and not owned; it may dangle once the caller's event is gone.
    base::WaitableEvent* shutdown_event = nullptr;
  };

  FakeGpuMemoryBufferManager();
  ~FakeGpuMemoryBufferManager() override;

  std::unique_ptr<gfx::GpuMemoryBuffer> CreateGpuMemoryBuffer(
      const gfx::Size& size,
      gfx::BufferFormat format,
      gfx::BufferUsage usage,
      gpu::SurfaceHandle surface_handle,
      base::WaitableEvent* shutdown_event) override;

  void set_fail(bool fail);
  int request_count() const;
  Request last_request() const;

 private:
  mutable base::Lock lock_;
  // Stays in force for every request until set_fail() changes it.
  bool fail_ = false;
  int request_count_ = 0;
  Request last_request_;
  // One flag for all buffers: each is given its address, so the manager should outlive them.
  bool mapped_ = false;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_TEST_FAKE_GPU_MEMORY_BUFFER_MANAGER_H_

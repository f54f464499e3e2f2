#ifndef COMPONENTS_ZELL_SERVICE_GL_COMPOSITOR_GPU_THREAD_H_
#define COMPONENTS_ZELL_SERVICE_GL_COMPOSITOR_GPU_THREAD_H_

#include <memory>

#include "base/memory/memory_pressure_listener.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/threading/thread.h"
#include "components/zell/service/service_export.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/memory_tracking.h"
#include "gpu/shared_context_state.h"

namespace gpu {
class GpuChannelManager;
class GpuWatchdogThread;
class VulkanDeviceQueue;
class VulkanImplementation;
}  // namespace gpu

namespace zell {

class VulkanContextProvider;

// A GPU thread of the display compositor's own, with its own watchdog and
// its own shared GL context, apart from the GPU main thread that serves the
// GPU clients.
class ZELL_SERVICE_EXPORT CompositorGpuThread : public base::Thread,
                                                public gpu::MemoryTracker::Observer {
 public:
  // Null when the feature is off, the driver workarounds forbid it or the
  // thread does not start. `channel_manager` outlives the thread;
  // `display` may be null (the process's display is used).
  static std::unique_ptr<CompositorGpuThread> Create(gpu::GpuChannelManager* channel_manager,
                                                     gl::GLDisplay* display,
                                                     bool enable_watchdog);
  // The same; with a Vulkan implementation and the GPU main thread's
  // device queue, the thread gets a Vulkan context provider of its own over
  // a second device queue on the same device, or none when that queue
  // cannot be set up.
  static std::unique_ptr<CompositorGpuThread> Create(
      gpu::GpuChannelManager* channel_manager,
      gpu::VulkanImplementation* vulkan_implementation,
      gpu::VulkanDeviceQueue* device_queue,
      gl::GLDisplay* display,
      bool enable_watchdog);
  CompositorGpuThread(const CompositorGpuThread&) = delete;
  CompositorGpuThread& operator=(const CompositorGpuThread&) = delete;
  ~CompositorGpuThread() override;

  // On this thread: the thread's shared context, made anew when there is
  // none or it was lost; null on failure.
  scoped_refptr<gpu::SharedContextState> GetSharedContextState();

  // On the IO thread.
  void OnBackgrounded();
  void OnForegrounded();
  // On any thread; the loss happens on this thread.
  void LoseContext();
  void OnBackgroundCleanup();

  // gpu::MemoryTracker::Observer, on this thread:
  void OnMemoryAllocatedChange(gpu::CommandBufferId id,
                               uint64_t old_size,
                               uint64_t new_size,
                               gpu::GpuPeakMemoryAllocationSource source) override;

  gpu::GpuWatchdogThread* watchdog() const { return watchdog_.get(); }
  // This thread's Vulkan context provider; none without Vulkan.
  VulkanContextProvider* vulkan_context_provider() const { return vulkan_context_provider_.get(); }

 protected:
  // base::Thread:
  void Init() override;
  void CleanUp() override;

 private:
  CompositorGpuThread(gpu::GpuChannelManager* channel_manager,
                      gl::GLDisplay* display,
                      bool enable_watchdog,
                      scoped_refptr<VulkanContextProvider> vulkan_context_provider);
  void HandleMemoryPressure(base::MemoryPressureListener::MemoryPressureLevel level);
  void PurgeOnBackgrounded();
  void LoseContextOnThread();
  void DropSharedContextState();

  // Declared first: it is released last.
  scoped_refptr<VulkanContextProvider> vulkan_context_provider_;
  gpu::GpuChannelManager* const channel_manager_;
  const bool enable_watchdog_;
  bool init_succeeded_ = false;
  gl::GLDisplay* const display_;
  std::unique_ptr<gpu::GpuWatchdogThread> watchdog_;
  scoped_refptr<gpu::SharedContextState> shared_context_state_;
  std::unique_ptr<base::MemoryPressureListener> memory_pressure_listener_;
  // Made, used and invalidated on this thread.
  std::unique_ptr<base::WeakPtrFactory<CompositorGpuThread>> weak_ptr_factory_;
  base::WeakPtr<CompositorGpuThread> weak_ptr_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_GL_COMPOSITOR_GPU_THREAD_H_

#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_

#include <memory>
#include <string>

#include "base/functional/callback_helpers.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/task/single_thread_task_runner.h"
#include "gpu/context_lost_reason.h"
#include "gpu/gl/gl_objects.h"
#include "gpu/surface_handle.h"

namespace gpu {
class ImageFactory;
class ImageTransportSurfaceDelegate;
class MailboxManager;
class SharedContextState;
class SharedImageManager;
class SingleTaskSequence;
class SyncPointManager;
namespace raster {
class ZkxShaderCache;
}  // namespace raster
struct GpuDriverBugWorkarounds;
struct GpuFeatureInfo;
struct GpuPreferences;
}  // namespace gpu

namespace zell {

class PellisContextProvider;
class VulkanContextProvider;

// What a GPU-composited display needs of the GPU service: a task sequence
// of its own and the service's managers. The returned objects are not owned
// by the caller (except the sequence) and outlive the dependency.
class KelvarOutputSurfaceDependency {
 public:
  virtual ~KelvarOutputSurfaceDependency() = default;
  virtual std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() = 0;
  virtual gpu::SharedImageManager* GetSharedImageManager() = 0;
  virtual gpu::SyncPointManager* GetSyncPointManager() = 0;
  virtual const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() = 0;
  virtual scoped_refptr<gpu::SharedContextState> GetSharedContextState() = 0;
  virtual const gpu::GpuPreferences& GetGpuPreferences() const = 0;
  virtual const gpu::GpuFeatureInfo& GetGpuFeatureInfo() = 0;
  virtual gpu::MailboxManager* GetMailboxManager() = 0;
  virtual gpu::ImageFactory* GetGpuImageFactory() = 0;
  // No window: the output surface draws into memory.
  virtual bool IsOffscreen() = 0;
  virtual gpu::SurfaceHandle GetSurfaceHandle() = 0;
  // Asks the shared context to free the 2D library's idle GPU resources.
  virtual void ScheduleZkxContextCleanup() = 0;
  // The display compositor thread's runner, taken at construction.
  virtual scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() = 0;
  // Reports the loss of the display compositor's context to the service.
  virtual void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& active_url) = 0;
  virtual bool IsUsingCompositorGpuThread() = 0;
  // The GPU service's shader cache of the 2D library; none by default.
  virtual gpu::raster::ZkxShaderCache* GetZkxShaderCache() { return nullptr; }
  // The GPU service's WebGPU device and context; none by default.
  virtual PellisContextProvider* GetPellisContextProvider() { return nullptr; }
  // The Vulkan context provider of the thread the display's GPU work runs
  // on; none without Vulkan.
  virtual VulkanContextProvider* GetVulkanContextProvider() { return nullptr; }

  // GL surfaces and presenters for the window, for the devices that draw
  // to one; the defaults make none.
  virtual scoped_refptr<gl::Presenter> CreatePresenter(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) {
    return nullptr;
  }
  virtual scoped_refptr<gl::GLSurface> CreateGLSurface(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) {
    return nullptr;
  }
  // Keep the object alive on the GPU thread until the runner goes; the
  // defaults keep nothing.
  virtual base::ScopedClosureRunner CacheGLSurface(gl::GLSurface* surface) {
    return base::ScopedClosureRunner();
  }
  virtual base::ScopedClosureRunner CachePresenter(gl::Presenter* presenter) {
    return base::ScopedClosureRunner();
  }
  // Called on the GPU thread: runs `task` there a little later. The
  // default posts to the calling thread.
  virtual void ScheduleDelayedGPUTaskFromGPUThread(base::OnceClosure task) {
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, std::move(task), base::Milliseconds(2));
  }
  // The GPU scheduler's blocked time since the last call.
  virtual base::TimeDelta GetGpuBlockedTimeSinceLastSwap() { return base::TimeDelta(); }
  virtual bool NeedsSupportForExternalStencil() { return false; }
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_H_

#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_IMPL_H_

#include <memory>
#include <string>

#include "components/zell/service/display_embedder/kelvar_output_surface_dependency.h"
#include "components/zell/service/service_export.h"

namespace zell {

class GpuServiceImpl;

// The GPU service's part of one GPU-composited display. Everything is
// fetched from the service on each call; when the service runs a
// compositor GPU thread, that thread's runner and shared context are
// handed out instead of the GPU main thread's. Made on the display
// compositor thread; the service outlives it.
class ZELL_SERVICE_EXPORT KelvarOutputSurfaceDependencyImpl
    : public KelvarOutputSurfaceDependency {
 public:
  KelvarOutputSurfaceDependencyImpl(GpuServiceImpl* gpu_service,
                                    gpu::SurfaceHandle surface_handle);
  KelvarOutputSurfaceDependencyImpl(const KelvarOutputSurfaceDependencyImpl&) = delete;
  KelvarOutputSurfaceDependencyImpl& operator=(const KelvarOutputSurfaceDependencyImpl&) = delete;
  ~KelvarOutputSurfaceDependencyImpl() override;

  std::unique_ptr<gpu::SingleTaskSequence> CreateSequence() override;
  gpu::SharedImageManager* GetSharedImageManager() override;
  gpu::SyncPointManager* GetSyncPointManager() override;
  const gpu::GpuDriverBugWorkarounds& GetGpuDriverBugWorkarounds() override;
  scoped_refptr<gpu::SharedContextState> GetSharedContextState() override;
  const gpu::GpuPreferences& GetGpuPreferences() const override;
  const gpu::GpuFeatureInfo& GetGpuFeatureInfo() override;
  gpu::MailboxManager* GetMailboxManager() override;
  gpu::ImageFactory* GetGpuImageFactory() override;
  bool IsOffscreen() override;
  gpu::SurfaceHandle GetSurfaceHandle() override;
  scoped_refptr<gl::Presenter> CreatePresenter(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) override;
  scoped_refptr<gl::GLSurface> CreateGLSurface(
      base::WeakPtr<gpu::ImageTransportSurfaceDelegate> delegate,
      const gl::GLSurfaceFormat& format) override;
  base::ScopedClosureRunner CacheGLSurface(gl::GLSurface* surface) override;
  base::ScopedClosureRunner CachePresenter(gl::Presenter* presenter) override;
  void ScheduleZkxContextCleanup() override;
  scoped_refptr<base::SingleThreadTaskRunner> GetClientTaskRunner() override;
  void ScheduleDelayedGPUTaskFromGPUThread(base::OnceClosure task) override;
  void DidLoseContext(gpu::error::ContextLostReason reason, const std::string& active_url) override;
  base::TimeDelta GetGpuBlockedTimeSinceLastSwap() override;
  bool NeedsSupportForExternalStencil() override;
  bool IsUsingCompositorGpuThread() override;
  gpu::raster::ZkxShaderCache* GetZkxShaderCache() override;
  PellisContextProvider* GetPellisContextProvider() override;
  VulkanContextProvider* GetVulkanContextProvider() override;

  // The compositor GPU thread's runner when there is that thread, else the
  // GPU main thread's.
  scoped_refptr<base::SingleThreadTaskRunner> GetGpuTaskRunner();

 private:
  GpuServiceImpl* const gpu_service_;
  const gpu::SurfaceHandle surface_handle_;
  const scoped_refptr<base::SingleThreadTaskRunner> client_task_runner_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_EMBEDDER_KELVAR_OUTPUT_SURFACE_DEPENDENCY_IMPL_H_

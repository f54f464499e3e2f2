#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_IMPL_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_IMPL_H_

#include <memory>

#include "components/zell/service/frame_sinks/gmb_video_frame_pool_context_provider.h"
#include "components/zell/service/service_export.h"

namespace zell {

class GpuServiceImpl;
class InProcessGpuMemoryBufferManager;

// Makes contexts whose buffers come from the process's in-process GPU
// memory buffer manager and whose shared images are made by an in-process shared image
// interface of their own, behind a sequence of the GPU service's scheduler.
//
// CreateContext and the context's destruction block the calling thread until
// a task on the GPU main thread has run, so the GPU main thread must never
// wait on the caller's thread. When the GPU service has no shared context,
// or the GPU main thread no longer runs tasks, the context is made unusable:
// its shared-image calls fail (zero mailbox, empty token) and its
// context-lost callback is posted at once.
class ZELL_SERVICE_EXPORT GmbVideoFramePoolContextProviderImpl
    : public GmbVideoFramePoolContextProvider {
 public:
  // Both must outlive the provider and every context it makes.
  GmbVideoFramePoolContextProviderImpl(GpuServiceImpl* gpu_service,
                                       InProcessGpuMemoryBufferManager* gpu_memory_buffer_manager);
  GmbVideoFramePoolContextProviderImpl(const GmbVideoFramePoolContextProviderImpl&) = delete;
  GmbVideoFramePoolContextProviderImpl& operator=(const GmbVideoFramePoolContextProviderImpl&) =
      delete;
  ~GmbVideoFramePoolContextProviderImpl() override;

  // GmbVideoFramePoolContextProvider:
  std::unique_ptr<media::RenderableGpuMemoryBufferVideoFramePool::Context> CreateContext(
      base::OnceClosure context_lost_callback) override;

 private:
  GpuServiceImpl* const gpu_service_;
  InProcessGpuMemoryBufferManager* const gpu_memory_buffer_manager_;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_IMPL_H_

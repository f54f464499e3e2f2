#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_H_

#include <memory>

#include "base/functional/callback.h"
#include "media/base/renderable_gpu_memory_buffer_video_frame_pool.h"

namespace zell {

// Makes the contexts that video capturers' frame pools allocate their
// buffers and shared images through.
class GmbVideoFramePoolContextProvider {
 public:
  virtual ~GmbVideoFramePoolContextProvider() = default;

  // A new context. |context_lost_callback| is posted once to the calling
  // sequence when the context can no longer be used; the owner then drops it
  // and makes a new one.
  virtual std::unique_ptr<media::RenderableGpuMemoryBufferVideoFramePool::Context> CreateContext(
      base::OnceClosure context_lost_callback) = 0;
};

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_H_

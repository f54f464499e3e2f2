#ifndef MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
#define MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

#include <stdint.h>

#include <memory>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color_type.h"

namespace media {

// A pool of video frames backed by GPU memory buffers that can be rendered
// to.
class RenderableGpuMemoryBufferVideoFramePool {
 public:
  // What the pool needs to allocate its buffers and to share them with the
  // GPU. Used on the pool's sequence.
  class Context {
   public:
    virtual ~Context() = default;

    // A new buffer, or null when none can be made.
    virtual std::unique_ptr<gfx::GpuMemoryBuffer> MakeGpuMemoryBuffer(
        const gfx::Size& size,
        gfx::BufferFormat format,
        gfx::BufferUsage usage) = 0;
    // Makes a shared image over |buffer|; |mailbox| names it (zero when it
    // could not be made) and |sync_token| orders later uses after its
    // creation.
    virtual void MakeSharedImage(gfx::GpuMemoryBuffer* buffer,
                                 gfx::BufferFormat format,
                                 const gfx::ColorSpace& color_space,
                                 gpu::SurfaceOrigin surface_origin,
                                 KvAlphaType alpha_type,
                                 uint32_t usage,
                                 gpu::Mailbox& mailbox,
                                 gpu::SyncToken& sync_token) = 0;
    // Destroys the image named |mailbox| once |sync_token| is released.
    virtual void ReleaseSharedImage(const gpu::SyncToken& sync_token,
                                    const gpu::Mailbox& mailbox) = 0;
  };
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

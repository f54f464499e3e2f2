#ifndef MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
#define MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

#include <stdint.h>

#include <memory>

#include "gfx/buffer_types.h"
#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/gpu_memory_buffer.h"
#include "base/memory/scoped_refptr.h"
#include "gpu/mailbox.h"
#include "gpu/shared_image_usage.h"
#include "gpu/sync_token.h"
#include "kelvar/core/kv_color_type.h"
#include "media/base/media_export.h"

namespace gfx {
class GpuMemoryBuffer;
}

namespace media {

class VideoFrame;

// A pool of NV12 video frames backed by GPU memory buffers that can be
// rendered to: each frame holds a buffer and two single-plane shared images
// over its planes (plane 0 the Y plane, plane 1 the interleaved UV plane), so
// what the GPU draws into the images is what the buffer's mappings read.
// A frame's buffer and images return to the pool when the frame goes and
// are reused by a later frame of the same size and colour space; a frame
// that outlives the pool frees its own, through the pool's context, which
// lives until the last such frame is gone. Used on one sequence.
class MEDIA_EXPORT RenderableGpuMemoryBufferVideoFramePool {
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

  // Null without a context.
  static std::unique_ptr<RenderableGpuMemoryBufferVideoFramePool> Create(
      std::unique_ptr<Context> context);

  virtual ~RenderableGpuMemoryBufferVideoFramePool() = default;

  // A frame of `coded_size` (even, each side at least 2) whose images carry
  // `color_space`, visible over the whole size; null when the size is not
  // one or the context cannot make the buffer or either image.
  virtual scoped_refptr<VideoFrame> MaybeCreateVideoFrame(const gfx::Size& coded_size,
                                                          const gfx::ColorSpace& color_space) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERABLE_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

#ifndef COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_H_
#define COMPONENTS_ZELL_SERVICE_FRAME_SINKS_GMB_VIDEO_FRAME_POOL_CONTEXT_PROVIDER_H_

#include <memory>
#include <optional>

#include "base/functional/callback.h"
#include "gfx/buffer_types.h"
#include "media/base/renderable_gpu_memory_buffer_video_frame_pool.h"

namespace zell {

// The plane of a buffer of |buffer_format| that an image of |format|, asked
// of a frame pool context's MakeSharedImage, stands for: of a
// YUV_420_BIPLANAR buffer, R_8 names the Y plane and RG_88 the UV plane (the
// images the frame pool asks for), any other format none; of any other
// buffer, DEFAULT (the whole buffer in its own format).
inline std::optional<gfx::BufferPlane> FramePoolImagePlane(gfx::BufferFormat buffer_format,
                                                           gfx::BufferFormat format) {
  if (buffer_format != gfx::BufferFormat::YUV_420_BIPLANAR)
    return gfx::BufferPlane::DEFAULT;
  if (format == gfx::BufferFormat::R_8)
    return gfx::BufferPlane::Y;
  if (format == gfx::BufferFormat::RG_88)
    return gfx::BufferPlane::UV;
  return std::nullopt;
}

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

#ifndef MEDIA_BASE_VIDEO_FRAME_READBACK_H_
#define MEDIA_BASE_VIDEO_FRAME_READBACK_H_

#include <cstddef>
#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/rect.h"
#include "media/base/media_export.h"

class ZkxDirectContext;

namespace gpu::raster {
class RasterInterface;
}

namespace media {

class VideoFrame;
class VideoFramePool;

// Copies the textures of a texture-backed frame into a new CPU frame (from
// `pool` when given), through `context` when given, else through `ri`. The
// CPU frame is XRGB for a one-texture 8-bit frame that needs an external
// sampler, else the frame's format when it is one of I420, I422, I420A,
// I444, NV12, ARGB, XRGB, ABGR, XBGR or NV12A. Null for other formats or
// when a plane cannot be read. Blocks on the GPU.
MEDIA_EXPORT scoped_refptr<VideoFrame> ReadbackTextureBackedFrameToMemorySync(
    VideoFrame& frame,
    gpu::raster::RasterInterface* ri,
    ZkxDirectContext* context,
    VideoFramePool* pool = nullptr);

// Reads `src_rect` of one plane's texture into `dest_pixels` (rows
// `dest_stride` bytes apart), as pixels of the readback format's plane.
// False when the frame has no readback format or the read fails. Either
// way the frame's release sync token is replaced by one of `ri`.
MEDIA_EXPORT bool ReadbackTexturePlaneToMemorySync(VideoFrame& frame,
                                                   size_t plane,
                                                   const gfx::Rect& src_rect,
                                                   uint8_t* dest_pixels,
                                                   size_t dest_stride,
                                                   gpu::raster::RasterInterface* ri,
                                                   ZkxDirectContext* context);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_READBACK_H_

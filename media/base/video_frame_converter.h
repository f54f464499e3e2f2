#ifndef MEDIA_BASE_VIDEO_FRAME_CONVERTER_H_
#define MEDIA_BASE_VIDEO_FRAME_CONVERTER_H_

#include <cstdint>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/time/time.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "kelvar/core/kv_image.h"
#include "media/base/media_export.h"
#include "media/base/status.h"
#include "media/base/video_types.h"

namespace media {

class VideoFrame;

// Converts the visible content of `src_frame` into the visible rect of
// `dst_frame`, scaling to the destination's visible size by an exact area
// average (at any ratio).
// Pairs: ARGB, XRGB, ABGR, XBGR into I420, I420A, NV12, NV12A (BT.601
// limited range; alpha only from a source that has it); within and between
// the I420 and NV12 families, alpha planes from alpha planes only.
// `tmp_buf` is scratch space, grown when needed. Codes:
// kUnsupportedFrameFormat (10) when the frames cannot be handled,
// kScalingError (11), kFormatConversionError (12).
MEDIA_EXPORT EncoderStatus ConvertAndScaleFrame(const VideoFrame& src_frame,
                                                VideoFrame& dst_frame,
                                                std::vector<uint8_t>& tmp_buf);

// A CPU view of a frame backed by a GPU memory buffer: the buffer is mapped
// until the returned frame is destroyed, and `frame` lives as long. Null
// when mapping fails or the format has no CPU layout for the wrap.
MEDIA_EXPORT scoped_refptr<VideoFrame> ConvertToMemoryMappedFrame(scoped_refptr<VideoFrame> frame);

// A frame over the pixels of a one-plane 8-bit RGB image (a lazily generated
// image is first made raster); the frame keeps the image alive. Null for
// other colour types.
MEDIA_EXPORT scoped_refptr<VideoFrame> CreateFromKvImage(kv_sp<KvImage> image,
                                                         const gfx::Rect& visible_rect,
                                                         const gfx::Size& natural_size,
                                                         base::TimeDelta timestamp,
                                                         bool force_opaque);

// Colour types of the 2D graphics library used for each plane; 0 for
// formats without one.
MEDIA_EXPORT int KvColorTypeForPlane(VideoPixelFormat format, size_t plane);
// BGRA 8888 (6) and RGBA 8888 (4) only; UNKNOWN otherwise.
MEDIA_EXPORT VideoPixelFormat VideoPixelFormatFromKvColorType(int color_type, bool is_opaque);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_CONVERTER_H_

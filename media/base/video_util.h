#ifndef MEDIA_BASE_VIDEO_UTIL_H_
#define MEDIA_BASE_VIDEO_UTIL_H_

#include <cstdint>

#include "base/memory/scoped_refptr.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/size.h"
#include "media/base/media_export.h"
#include "media/base/video_transformation.h"

namespace media {

class VideoFrame;

// Fill the coded area of an 8-bit 4:2:0 three-plane frame (I420, YV12,
// I420A); FillYUVA also fills plane 3.
MEDIA_EXPORT void FillYUV(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v);
MEDIA_EXPORT void FillYUVA(VideoFrame* frame, uint8_t y, uint8_t u, uint8_t v, uint8_t a);

// Paints everything outside `view_area` black (transparent black for ARGB)
// for I420, YV12, NV12, NV12A and ARGB; other formats are left alone. A GPU
// memory buffer frame is mapped for the call; when mapping fails nothing is
// written. A view area outside a plane is a fatal error.
MEDIA_EXPORT void LetterboxVideoFrame(VideoFrame* frame, const gfx::Rect& view_area);

// Rotates one 8-bit plane (stride = width in both buffers) clockwise by
// `rotation` and flips it. For 90 and 270 degrees only the centred square of
// side min(width, height) is written.
MEDIA_EXPORT void RotatePlaneByPixels(const uint8_t* src,
                                      uint8_t* dest,
                                      int width,
                                      int height,
                                      int rotation,
                                      bool flip_vert,
                                      bool flip_horiz);

// The largest rect of `content`'s aspect ratio centred in `bounds`.
MEDIA_EXPORT gfx::Rect ComputeLetterboxRegion(const gfx::Rect& bounds, const gfx::Size& content);
// As above with even edges, for bounds with even edges.
MEDIA_EXPORT gfx::Rect ComputeLetterboxRegionForI420(const gfx::Rect& bounds,
                                                     const gfx::Size& content);
// The largest rect inside `rect` with even edges.
MEDIA_EXPORT gfx::Rect MinimallyShrinkRectForI420(const gfx::Rect& rect);

// Scale preserving the aspect ratio. Quotients beyond the 32-bit range
// saturate.
MEDIA_EXPORT gfx::Size ScaleSizeToFitWithinTarget(const gfx::Size& size, const gfx::Size& target);
MEDIA_EXPORT gfx::Size ScaleSizeToEncompassTarget(const gfx::Size& size, const gfx::Size& target);
// The centred crop of `size` with `target`'s aspect ratio, its edges and
// sizes multiples of `alignment` (a power of two).
MEDIA_EXPORT gfx::Rect CropSizeForScalingToTarget(const gfx::Size& size,
                                                  const gfx::Size& target,
                                                  size_t alignment = 1u);
MEDIA_EXPORT gfx::Size GetRectSizeFromOrigin(const gfx::Rect& rect);
// Grows one dimension of `size` to reach `target`'s aspect ratio.
MEDIA_EXPORT gfx::Size PadToMatchAspectRatio(const gfx::Size& size, const gfx::Size& target);

// Copies the visible I420 content of `src_frame` to the top-left of
// `dst_frame` and fills the rest of its coded area with repeated edge
// pixels. False unless both are mappable I420 frames and the destination's
// coded size holds the source's visible size.
MEDIA_EXPORT bool I420CopyWithPadding(const VideoFrame& src_frame, VideoFrame* dst_frame);

// An I420 view of an I420 or I420A frame; null for other formats.
MEDIA_EXPORT scoped_refptr<VideoFrame> WrapAsI420VideoFrame(scoped_refptr<VideoFrame> frame);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_UTIL_H_

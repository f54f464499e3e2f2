#ifndef MEDIA_BASE_VIDEO_TYPES_H_
#define MEDIA_BASE_VIDEO_TYPES_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "media/base/media_export.h"

namespace media {

// Pixel formats of video frames. The numbering is persistent: 13, 15 and 25
// are retired and must not be reused.
enum VideoPixelFormat : int32_t {
  PIXEL_FORMAT_UNKNOWN = 0,
  PIXEL_FORMAT_I420 = 1,
  PIXEL_FORMAT_YV12 = 2,
  PIXEL_FORMAT_I422 = 3,
  PIXEL_FORMAT_I420A = 4,
  PIXEL_FORMAT_I444 = 5,
  PIXEL_FORMAT_NV12 = 6,
  PIXEL_FORMAT_NV21 = 7,
  PIXEL_FORMAT_UYVY = 8,
  PIXEL_FORMAT_YUY2 = 9,
  PIXEL_FORMAT_ARGB = 10,
  PIXEL_FORMAT_XRGB = 11,
  PIXEL_FORMAT_RGB24 = 12,
  PIXEL_FORMAT_MJPEG = 14,
  PIXEL_FORMAT_YUV420P9 = 16,
  PIXEL_FORMAT_YUV420P10 = 17,
  PIXEL_FORMAT_YUV422P9 = 18,
  PIXEL_FORMAT_YUV422P10 = 19,
  PIXEL_FORMAT_YUV444P9 = 20,
  PIXEL_FORMAT_YUV444P10 = 21,
  PIXEL_FORMAT_YUV420P12 = 22,
  PIXEL_FORMAT_YUV422P12 = 23,
  PIXEL_FORMAT_YUV444P12 = 24,
  PIXEL_FORMAT_Y16 = 26,
  PIXEL_FORMAT_ABGR = 27,
  PIXEL_FORMAT_XBGR = 28,
  PIXEL_FORMAT_P016LE = 29,
  PIXEL_FORMAT_XR30 = 30,
  PIXEL_FORMAT_XB30 = 31,
  PIXEL_FORMAT_BGRA = 32,
  PIXEL_FORMAT_RGBAF16 = 33,
  PIXEL_FORMAT_I422A = 34,
  PIXEL_FORMAT_I444A = 35,
  PIXEL_FORMAT_YUV420AP10 = 36,
  PIXEL_FORMAT_YUV422AP10 = 37,
  PIXEL_FORMAT_YUV444AP10 = 38,
  PIXEL_FORMAT_NV12A = 39,
  PIXEL_FORMAT_MAX = PIXEL_FORMAT_NV12A,
};

// "PIXEL_FORMAT_<short name>"; "PIXEL_FORMAT_INVALID" for values outside the
// enumeration.
MEDIA_EXPORT std::string VideoPixelFormatToString(VideoPixelFormat format);
MEDIA_EXPORT std::ostream& operator<<(std::ostream& os, VideoPixelFormat format);

// Bits per sample of the format's components; 0 for UNKNOWN and MJPEG.
MEDIA_EXPORT size_t BitDepth(VideoPixelFormat format);
// True when the format carries no alpha component.
MEDIA_EXPORT bool IsOpaque(VideoPixelFormat format);
// True for the YUV formats stored in separate (or semi-planar) planes.
MEDIA_EXPORT bool IsYuvPlanar(VideoPixelFormat format);

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_TYPES_H_

/*
 * Maps a VideoPixelFormat to its name, bits per component, opacity and planar layout, each by a
 * switch on the value with no shared state. The name lookup lists the enumerators without a
 * default, while the other three functions send unlisted values to a default. A new enumerator
 * therefore counts as 8-bit, opaque and not planar YUV until it is added to those lists.
 */
#include "media/base/video_types.h"

namespace media {

std::string VideoPixelFormatToString(VideoPixelFormat format) {
  switch (format) {
// The # operator turns the short name into text, so NV_CASE(I420) yields the label
// PIXEL_FORMAT_I420 and the string "PIXEL_FORMAT_I420".
#define NV_CASE(x)       \
  case PIXEL_FORMAT_##x: \
    return "PIXEL_FORMAT_" #x;
    // With no default label, a compiler that warns about unhandled enumerators can point out a
    // missing entry.
    NV_CASE(UNKNOWN)
    NV_CASE(I420)
    NV_CASE(YV12)
    NV_CASE(I422)
    NV_CASE(I420A)
    NV_CASE(I444)
    NV_CASE(NV12)
    NV_CASE(NV21)
    NV_CASE(UYVY)
    NV_CASE(YUY2)
    NV_CASE(ARGB)
    NV_CASE(XRGB)
    NV_CASE(RGB24)
    NV_CASE(MJPEG)
    NV_CASE(YUV420P9)
    NV_CASE(YUV420P10)
    NV_CASE(YUV422P9)
    NV_CASE(YUV422P10)
    NV_CASE(YUV444P9)
    NV_CASE(YUV444P10)
    NV_CASE(YUV420P12)
    NV_CASE(YUV422P12)
    NV_CASE(YUV444P12)
    NV_CASE(Y16)
    NV_CASE(ABGR)
    NV_CASE(XBGR)
    NV_CASE(P016LE)
    NV_CASE(XR30)
    NV_CASE(XB30)
    NV_CASE(BGRA)
    NV_CASE(RGBAF16)
    NV_CASE(I422A)
    NV_CASE(I444A)
    NV_CASE(YUV420AP10)
    NV_CASE(YUV422AP10)
    NV_CASE(YUV444AP10)
    NV_CASE(NV12A)
#undef NV_CASE
  }
  // Reached only by numbers without an enumerator, for instance a retired value such as 13 cast to
  // the enum.
  return "PIXEL_FORMAT_INVALID";
}

std::ostream& operator<<(std::ostream& os, VideoPixelFormat format) {
  return os << VideoPixelFormatToString(format);
}

size_t BitDepth(VideoPixelFormat format) {
  switch (format) {
    case PIXEL_FORMAT_UNKNOWN:
    case PIXEL_FORMAT_MJPEG:
      // Zero is a real return value, so a caller must not divide by the depth unchecked.
      return 0;
    case PIXEL_FORMAT_YUV420P9:
    case PIXEL_FORMAT_YUV422P9:
    case PIXEL_FORMAT_YUV444P9:
      return 9;
    case PIXEL_FORMAT_YUV420P10:
    case PIXEL_FORMAT_YUV422P10:
    case PIXEL_FORMAT_YUV444P10:
    case PIXEL_FORMAT_XR30:
    case PIXEL_FORMAT_XB30:
    case PIXEL_FORMAT_YUV420AP10:
    case PIXEL_FORMAT_YUV422AP10:
    case PIXEL_FORMAT_YUV444AP10:
      return 10;
    case PIXEL_FORMAT_YUV420P12:
    case PIXEL_FORMAT_YUV422P12:
    case PIXEL_FORMAT_YUV444P12:
      return 12;
    case PIXEL_FORMAT_Y16:
    case PIXEL_FORMAT_P016LE:
    case PIXEL_FORMAT_RGBAF16:
      return 16;
    // Takes the remaining formats and also numbers outside the enumeration.
    default:
      return 8;
  }
}

bool IsOpaque(VideoPixelFormat format) {
  switch (format) {
    // An unknown format is reported as not opaque, so callers cannot assume that its alpha may be
    // ignored.
    case PIXEL_FORMAT_UNKNOWN:
    case PIXEL_FORMAT_I420A:
    case PIXEL_FORMAT_ARGB:
    case PIXEL_FORMAT_ABGR:
    case PIXEL_FORMAT_BGRA:
    case PIXEL_FORMAT_RGBAF16:
    case PIXEL_FORMAT_I422A:
    case PIXEL_FORMAT_I444A:
    case PIXEL_FORMAT_YUV420AP10:
    case PIXEL_FORMAT_YUV422AP10:
    case PIXEL_FORMAT_YUV444AP10:
    case PIXEL_FORMAT_NV12A:
      return false;
    // XRGB and XBGR end up here because their fourth byte is not alpha.
    default:
      return true;
  }
}

bool IsYuvPlanar(VideoPixelFormat format) {
  switch (format) {
    case PIXEL_FORMAT_I420:
    case PIXEL_FORMAT_YV12:
    case PIXEL_FORMAT_I422:
    case PIXEL_FORMAT_I420A:
    case PIXEL_FORMAT_I444:
    case PIXEL_FORMAT_NV12:
    case PIXEL_FORMAT_NV21:
    case PIXEL_FORMAT_YUV420P9:
    case PIXEL_FORMAT_YUV420P10:
    case PIXEL_FORMAT_YUV422P9:
    case PIXEL_FORMAT_YUV422P10:
    case PIXEL_FORMAT_YUV444P9:
    case PIXEL_FORMAT_YUV444P10:
    case PIXEL_FORMAT_YUV420P12:
    case PIXEL_FORMAT_YUV422P12:
    case PIXEL_FORMAT_YUV444P12:
    case PIXEL_FORMAT_P016LE:
    case PIXEL_FORMAT_I422A:
    case PIXEL_FORMAT_I444A:
    case PIXEL_FORMAT_YUV420AP10:
    case PIXEL_FORMAT_YUV422AP10:
    case PIXEL_FORMAT_YUV444AP10:
    case PIXEL_FORMAT_NV12A:
      return true;
    // The packed YUV formats UYVY and YUY2 land here, as do Y16, MJPEG and the RGB formats.
    default:
      return false;
  }
}

}  // namespace media

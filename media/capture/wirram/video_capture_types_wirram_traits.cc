/*
 * Converts pixel formats between the media enum and the wire enum through one table, in which an
 * entry's index is its wire value. Sending searches the table for the format; receiving checks the
 * number against the table size and then indexes it. Since both directions share the table, its
 * order has to match the wire enum.
 */
#include "media/capture/wirram/video_capture_types_wirram_traits.h"

#include <stddef.h>
#include <stdint.h>

#include <iterator>

namespace wirra {
namespace {

// The media format of each capture format, in wire order.
constexpr media::VideoPixelFormat kFormats[] = {
    media::PIXEL_FORMAT_UNKNOWN,    media::PIXEL_FORMAT_I420,      media::PIXEL_FORMAT_YV12,
    media::PIXEL_FORMAT_I422,       media::PIXEL_FORMAT_I420A,     media::PIXEL_FORMAT_I444,
    media::PIXEL_FORMAT_NV12,       media::PIXEL_FORMAT_NV21,      media::PIXEL_FORMAT_UYVY,
    media::PIXEL_FORMAT_YUY2,       media::PIXEL_FORMAT_ARGB,      media::PIXEL_FORMAT_XRGB,
    media::PIXEL_FORMAT_RGB24,      media::PIXEL_FORMAT_MJPEG,     media::PIXEL_FORMAT_YUV420P9,
    media::PIXEL_FORMAT_YUV420P10,  media::PIXEL_FORMAT_YUV422P9,  media::PIXEL_FORMAT_YUV422P10,
    media::PIXEL_FORMAT_YUV444P9,   media::PIXEL_FORMAT_YUV444P10, media::PIXEL_FORMAT_YUV420P12,
    media::PIXEL_FORMAT_YUV422P12,  media::PIXEL_FORMAT_YUV444P12, media::PIXEL_FORMAT_Y16,
    media::PIXEL_FORMAT_ABGR,       media::PIXEL_FORMAT_XBGR,      media::PIXEL_FORMAT_P016LE,
    media::PIXEL_FORMAT_XR30,       media::PIXEL_FORMAT_XB30,      media::PIXEL_FORMAT_BGRA,
    media::PIXEL_FORMAT_RGBAF16,    media::PIXEL_FORMAT_I422A,     media::PIXEL_FORMAT_I444A,
    media::PIXEL_FORMAT_YUV420AP10, media::PIXEL_FORMAT_YUV422AP10, media::PIXEL_FORMAT_YUV444AP10,
    media::PIXEL_FORMAT_NV12A,
};
// Catches a format added to the wire enum but not to the table. It compares counts alone, so two
// swapped entries would still compile and convert wrongly.
static_assert(std::size(kFormats) ==
              static_cast<size_t>(media::wirram::VideoCapturePixelFormat::kMaxValue) + 1);

}  // namespace

media::wirram::VideoCapturePixelFormat
EnumTraits<media::wirram::VideoCapturePixelFormat, media::VideoPixelFormat>::ToWirram(
    media::VideoPixelFormat format) {
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    if (kFormats[i] == format)
      return static_cast<media::wirram::VideoCapturePixelFormat>(i);
  }
  // A format missing from the table isn't reported as an error; the receiver just sees UNKNOWN.
  return media::wirram::VideoCapturePixelFormat::UNKNOWN;
}

bool EnumTraits<media::wirram::VideoCapturePixelFormat, media::VideoPixelFormat>::FromWirram(
    media::wirram::VideoCapturePixelFormat input,
    media::VideoPixelFormat* output) {
  // As unsigned, a negative value becomes a large index and fails the same bound check. The output
  // is left untouched on failure.
  const auto index = static_cast<uint32_t>(input);
  if (index >= std::size(kFormats))
    return false;
  *output = kFormats[index];
  return true;
}

}  // namespace wirra

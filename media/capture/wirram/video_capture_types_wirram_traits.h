#ifndef MEDIA_CAPTURE_WIRRAM_VIDEO_CAPTURE_TYPES_WIRRAM_TRAITS_H_
#define MEDIA_CAPTURE_WIRRAM_VIDEO_CAPTURE_TYPES_WIRRAM_TRAITS_H_

#include "media/base/video_types.h"
#include "media/capture/wirram/video_capture_types.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// The capture pixel formats name the media library's formats one for one
// (the capture list skips the library's retired numbers); a wire value the
// list does not hold is refused when read.
template <>
struct EnumTraits<media::wirram::VideoCapturePixelFormat, media::VideoPixelFormat> {
  static media::wirram::VideoCapturePixelFormat ToWirram(media::VideoPixelFormat format);
  static bool FromWirram(media::wirram::VideoCapturePixelFormat input,
                         media::VideoPixelFormat* output);
};

}  // namespace wirra

#endif  // MEDIA_CAPTURE_WIRRAM_VIDEO_CAPTURE_TYPES_WIRRAM_TRAITS_H_

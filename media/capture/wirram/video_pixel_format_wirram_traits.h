#ifndef MEDIA_CAPTURE_WIRRAM_VIDEO_PIXEL_FORMAT_WIRRAM_TRAITS_H_
#define MEDIA_CAPTURE_WIRRAM_VIDEO_PIXEL_FORMAT_WIRRAM_TRAITS_H_

#include "media/base/video_types.h"
#include "wirra/public/cpp/bindings/lib/native_enum_serialization.h"

namespace wirra {

// The pickled pixel format: one int32, 0 to 39.
template <>
struct NativeEnumParamTraits<media::VideoPixelFormat>
    : RangedNativeEnumParamTraits<media::VideoPixelFormat,
                                  media::PIXEL_FORMAT_UNKNOWN,
                                  media::PIXEL_FORMAT_MAX> {};

}  // namespace wirra

#endif  // MEDIA_CAPTURE_WIRRAM_VIDEO_PIXEL_FORMAT_WIRRAM_TRAITS_H_

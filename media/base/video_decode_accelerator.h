#ifndef MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_
#define MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/color_space.h"
#include "gfx/geometry/size.h"
#include "gfx/hdr_metadata.h"
#include "media/base/overlay_info.h"
#include "media/base/video_codecs.h"
#include "media/base/video_color_space.h"
#include "media/base/video_types.h"

namespace media {

// A hardware video decoder as its clients configure it.
class VideoDecodeAccelerator {
 public:
  struct Config {
    VideoCodecProfile profile = VIDEO_CODEC_PROFILE_UNKNOWN;
    // Initialization may finish after the call returns.
    bool is_deferred_initialization_allowed = false;
    OverlayInfo overlay_info;
    gfx::Size initial_expected_coded_size;
    // The formats the client can take, in order of preference.
    std::vector<VideoPixelFormat> output_formats;
    // Parameter sets given out of band, before the first buffer.
    std::vector<uint8_t> sps;
    std::vector<uint8_t> pps;
    VideoColorSpace container_color_space;
    gfx::ColorSpace target_color_space;
    std::optional<gfx::HDRMetadata> hdr_metadata;
  };
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_DECODE_ACCELERATOR_H_

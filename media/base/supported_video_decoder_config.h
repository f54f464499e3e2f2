#ifndef MEDIA_BASE_SUPPORTED_VIDEO_DECODER_CONFIG_H_
#define MEDIA_BASE_SUPPORTED_VIDEO_DECODER_CONFIG_H_

#include <vector>

#include "gfx/geometry/size.h"
#include "media/base/media_export.h"
#include "media/base/video_codecs.h"

namespace media {

class VideoDecoderConfig;

// A range of profiles and coded sizes that a decoder advertises.
struct MEDIA_EXPORT SupportedVideoDecoderConfig {
  SupportedVideoDecoderConfig() = default;
  SupportedVideoDecoderConfig(VideoCodecProfile profile_min,
                              VideoCodecProfile profile_max,
                              const gfx::Size& coded_size_min,
                              const gfx::Size& coded_size_max)
      : profile_min(profile_min),
        profile_max(profile_max),
        coded_size_min(coded_size_min),
        coded_size_max(coded_size_max) {}

  // Profile and coded width and height inside the ranges (inclusive).
  bool Matches(const VideoDecoderConfig& config) const;

  VideoCodecProfile profile_min = VIDEO_CODEC_PROFILE_UNKNOWN;
  VideoCodecProfile profile_max = VIDEO_CODEC_PROFILE_UNKNOWN;
  gfx::Size coded_size_min;
  gfx::Size coded_size_max;
};

// True when any range matches; false for none.
MEDIA_EXPORT bool IsVideoDecoderConfigSupported(
    const std::vector<SupportedVideoDecoderConfig>& supported_configs,
    const VideoDecoderConfig& config);

}  // namespace media

#endif  // MEDIA_BASE_SUPPORTED_VIDEO_DECODER_CONFIG_H_

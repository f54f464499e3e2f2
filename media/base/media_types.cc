/*
 * Builds the types used in support queries from decoder configurations, with fixed values for the
 * parts that are not read from the configuration.
 */
#include "media/base/media_types.h"

#include "media/base/audio_decoder_config.h"
#include "media/base/video_decoder_config.h"

namespace media {
namespace {

int32_t DefaultLevel(VideoCodec codec) {
  switch (codec) {
    case VideoCodec::kH264:
    case VideoCodec::kVP9:
    case VideoCodec::kHEVC:
      return 10;
    case VideoCodec::kDolbyVision:
      return 1;
    case VideoCodec::kAV1:
      return 20;
    // Codecs without a case get 0, the value `level` also has in a fresh VideoType.
    default:
      return 0;
  }
}

}  // namespace

AudioType AudioType::FromDecoderConfig(const AudioDecoderConfig& config) {
  return {config.codec(), AudioCodecProfile::kUnknown, false};
}

VideoType VideoType::FromDecoderConfig(const VideoDecoderConfig& config) {
  // Aggregate initialization goes by the order of the fields in VideoType, so reordering them
  // there changes what is filled in here.
  return {config.codec(), config.profile(), DefaultLevel(config.codec()), config.color_space_info(),
          0};
}

}  // namespace media

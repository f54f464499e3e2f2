/*
 * Tests a decoder configuration against advertised ranges by profile and coded size, accepting it
 * at the first range that matches.
 */
#include "media/base/supported_video_decoder_config.h"

#include <algorithm>

#include "media/base/video_decoder_config.h"

namespace media {

bool SupportedVideoDecoderConfig::Matches(const VideoDecoderConfig& config) const {
  const gfx::Size& size = config.coded_size();
  // Profiles compare by enumerator order. Width and height are tested separately, without
  // swapping: a maximum of 4096x2304 refuses 2304x4096. The codec itself is not compared.
  return profile_min <= config.profile() && config.profile() <= profile_max &&
         coded_size_min.width() <= size.width() && size.width() <= coded_size_max.width() &&
         coded_size_min.height() <= size.height() && size.height() <= coded_size_max.height();
}

bool IsVideoDecoderConfigSupported(
    const std::vector<SupportedVideoDecoderConfig>& supported_configs,
    const VideoDecoderConfig& config) {
  return std::any_of(supported_configs.begin(), supported_configs.end(),
                     [&config](const SupportedVideoDecoderConfig& supported) {
                       return supported.Matches(config);
                     });
}

}  // namespace media

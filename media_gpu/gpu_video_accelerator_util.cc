/*
 * Translates decoder configuration ranges of the media library into the flat list of single
 * profiles that the GPU library works with, renumbering the profile in each entry on the way.
 */
#include "media_gpu/gpu_video_accelerator_util.h"

#include <algorithm>

namespace media {

gpu::VideoCodecProfile GpuVideoAcceleratorUtil::ConvertMediaToGpuProfile(
    VideoCodecProfile profile) {
  // Values outside the media enumeration become the unknown profile before the cast, so the shift
  // by one is applied to known numbers alone; media value 0, for instance, becomes 1.
  if (profile < VIDEO_CODEC_PROFILE_UNKNOWN || profile > VIDEO_CODEC_PROFILE_MAX)
    return gpu::VideoCodecProfile::VIDEO_CODEC_PROFILE_UNKNOWN;
  return static_cast<gpu::VideoCodecProfile>(static_cast<int>(profile) + 1);
}

std::vector<gpu::VideoDecodeAcceleratorSupportedProfile>
GpuVideoAcceleratorUtil::ConvertMediaConfigsToGpuDecodeProfiles(
    const std::vector<SupportedVideoDecoderConfig>& configs) {
  std::vector<gpu::VideoDecodeAcceleratorSupportedProfile> profiles;
  for (const SupportedVideoDecoderConfig& config : configs) {
    // Clamping drops the parts of a range outside the known profiles. A range of 3 to 5 gives
    // three entries, and a range that ends up inverted gives none.
    const int first = std::max<int>(config.profile_min, H264PROFILE_BASELINE);
    const int last = std::min<int>(config.profile_max, VIDEO_CODEC_PROFILE_MAX);
    for (int profile = first; profile <= last; ++profile) {
      gpu::VideoDecodeAcceleratorSupportedProfile entry;
      entry.profile = ConvertMediaToGpuProfile(static_cast<VideoCodecProfile>(profile));
      entry.min_resolution = config.coded_size_min;
      entry.max_resolution = config.coded_size_max;
      entry.encrypted_only = false;
      profiles.push_back(entry);
    }
  }
  return profiles;
}

}  // namespace media

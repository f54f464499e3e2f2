#ifndef MEDIA_GPU_GPU_VIDEO_ACCELERATOR_UTIL_H_
#define MEDIA_GPU_GPU_VIDEO_ACCELERATOR_UTIL_H_

#include <vector>

#include "gpu/gpu_info.h"
#include "media/base/supported_video_decoder_config.h"

namespace media {

class GpuVideoAcceleratorUtil {
 public:
  GpuVideoAcceleratorUtil() = delete;

  // One decode profile for each profile of each range, in order, with the
  // range's coded sizes; not encrypted-only. Profiles outside the media
  // library's known values are skipped.
  static std::vector<gpu::VideoDecodeAcceleratorSupportedProfile>
  ConvertMediaConfigsToGpuDecodeProfiles(const std::vector<SupportedVideoDecoderConfig>& configs);

  // The GPU library's number of a media profile (the unknown profile
  // included); the two enumerations list the same profiles one apart.
  static gpu::VideoCodecProfile ConvertMediaToGpuProfile(VideoCodecProfile profile);
};

}  // namespace media

#endif  // MEDIA_GPU_GPU_VIDEO_ACCELERATOR_UTIL_H_

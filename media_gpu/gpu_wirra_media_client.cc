/*
 * Answers which video configurations can be decoded by turning the decode accelerator's capability
 * list into decoder configuration ranges.
 */
#include "media_gpu/gpu_wirra_media_client.h"

#include "media_gpu/gpu_video_decode_accelerator_factory.h"

namespace media {

std::optional<std::vector<SupportedVideoDecoderConfig>>
GpuWirraMediaClient::GetSupportedVideoDecoderConfigsStatic(
    const gpu::GpuPreferences& gpu_preferences,
    const gpu::GpuDriverBugWorkarounds& gpu_workarounds,
    const gpu::GPUInfo&) {
  std::vector<SupportedVideoDecoderConfig> configs;
  for (const VideoDecodeAccelerator::SupportedProfile& supported :
       GpuVideoDecodeAcceleratorFactory::GetDecoderCapabilities(gpu_preferences, gpu_workarounds)
           .supported_profiles) {
    // The same profile at both ends makes a range of one, so entries match the capabilities one to
    // one, in order.
    configs.emplace_back(supported.profile, supported.profile, supported.min_resolution,
                         supported.max_resolution);
  }
  return configs;
}

}  // namespace media

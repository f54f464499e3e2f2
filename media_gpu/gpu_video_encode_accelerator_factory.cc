/*
 * Creates libvpx encoders that are ready for use and reports the profiles they support, leaving
 * both jobs to VpxVideoEncodeAccelerator.
 */
#include "media_gpu/gpu_video_encode_accelerator_factory.h"

#include <utility>

#include "media_gpu/vpx_video_encode_accelerator.h"

namespace media {

// The software encoder serves every device; preferences and workarounds
// name nothing it depends on.
std::unique_ptr<VideoEncodeAccelerator> GpuVideoEncodeAcceleratorFactory::CreateVEA(
    const VideoEncodeAccelerator::Config& config,
    VideoEncodeAccelerator::Client* client,
    const gpu::GpuPreferences&,
    const gpu::GpuDriverBugWorkarounds&,
    const gpu::GPUInfo::GPUDevice&,
    std::unique_ptr<MediaLog> media_log) {
  auto encoder = std::make_unique<VpxVideoEncodeAccelerator>();
  // On success the client has already been told its buffer needs when this returns, before the
  // caller holds the encoder. On refusal the encoder is destroyed here.
  if (!encoder->Initialize(config, client, std::move(media_log)))
    return nullptr;
  return encoder;
}

VideoEncodeAccelerator::SupportedProfiles GpuVideoEncodeAcceleratorFactory::GetSupportedProfiles(
    const gpu::GpuPreferences&,
    const gpu::GpuDriverBugWorkarounds&,
    const gpu::GPUInfo::GPUDevice&) {
  return VpxVideoEncodeAccelerator::GetSupportedProfilesStatic();
}

}  // namespace media

/*
 * Hands the platform's decoder entry points out as callbacks and builds libvpx decoders on demand.
 * A factory keeps its own copy of the GL client and asks it for the texture store at each
 * CreateVDA call, then passes the store on to the new decoder.
 */
#include "media_gpu/gpu_video_decode_accelerator_factory.h"

#include "base/functional/bind.h"
#include "base/memory/ptr_util.h"
#include "media_gpu/vpx_video_decode_accelerator.h"

namespace media {

// static
std::unique_ptr<GpuVideoDecodeAcceleratorFactory> GpuVideoDecodeAcceleratorFactory::Create(
    const GpuVideoDecodeGLClient& gl_client) {
  // Tested here because CreateVDA runs this callback without a check of its own.
  if (!gl_client.get_context_group)
    return nullptr;
  return base::WrapUnique(new GpuVideoDecodeAcceleratorFactory(gl_client));
}

// static
VideoDecodeAccelerator::Capabilities GpuVideoDecodeAcceleratorFactory::GetDecoderCapabilities(
    const gpu::GpuPreferences&,
    const gpu::GpuDriverBugWorkarounds&) {
  return VpxVideoDecodeAccelerator::GetCapabilities();
}

// static
PlatformDecodeAccelerators GpuVideoDecodeAcceleratorFactory::Accelerators() {
  PlatformDecodeAccelerators accelerators;
  // The lambda turns Create's result into a pointer to the base factory type.
  accelerators.create_factory = base::BindRepeating(
      [](const GpuVideoDecodeGLClient& gl_client) -> std::unique_ptr<PlatformDecodeAcceleratorFactory> {
        return Create(gl_client);
      });
  accelerators.get_capabilities = base::BindRepeating(&GetDecoderCapabilities);
  return accelerators;
}

GpuVideoDecodeAcceleratorFactory::GpuVideoDecodeAcceleratorFactory(
    const GpuVideoDecodeGLClient& gl_client)
    : gl_client_(gl_client) {}

std::unique_ptr<VideoDecodeAccelerator> GpuVideoDecodeAcceleratorFactory::CreateVDA(
    VideoDecodeAccelerator::Client* client,
    const VideoDecodeAccelerator::Config& config,
    const gpu::GpuDriverBugWorkarounds&,
    const gpu::GpuPreferences&,
    MediaLog*) {
  // No store means no accelerator, so callers must expect null.
  gpu::TextureStore* textures = gl_client_.get_context_group.Run();
  if (!textures)
    return nullptr;
  return VpxVideoDecodeAccelerator::Create(config, client, textures);
}

}  // namespace media

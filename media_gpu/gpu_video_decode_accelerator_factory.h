#ifndef MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_
#define MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_

#include <memory>

#include "media/gpu/ipc/service/platform_decode_accelerators.h"

namespace media {

// Makes the platform's decode accelerators: here the libvpx one, decoding
// into the context group's textures.
class GpuVideoDecodeAcceleratorFactory : public PlatformDecodeAcceleratorFactory {
 public:
  // Null when the GL client cannot reach a context group.
  static std::unique_ptr<GpuVideoDecodeAcceleratorFactory> Create(
      const GpuVideoDecodeGLClient& gl_client);
  static VideoDecodeAccelerator::Capabilities GetDecoderCapabilities(
      const gpu::GpuPreferences& preferences,
      const gpu::GpuDriverBugWorkarounds& workarounds);
  // Create and GetDecoderCapabilities, as the GPU-side decoders take them.
  static PlatformDecodeAccelerators Accelerators();

  std::unique_ptr<VideoDecodeAccelerator> CreateVDA(VideoDecodeAccelerator::Client* client,
                                                    const VideoDecodeAccelerator::Config& config,
                                                    const gpu::GpuDriverBugWorkarounds& workarounds,
                                                    const gpu::GpuPreferences& preferences,
                                                    MediaLog* media_log) override;

 private:
  explicit GpuVideoDecodeAcceleratorFactory(const GpuVideoDecodeGLClient& gl_client);
  const GpuVideoDecodeGLClient gl_client_;
};

}  // namespace media

#endif  // MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_

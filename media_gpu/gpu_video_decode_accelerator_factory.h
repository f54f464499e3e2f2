#ifndef MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_
#define MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_

#include <memory>

#include "base/functional/callback.h"
#include "gpu/gpu_preferences.h"
#include "gpu/texture_store.h"
#include "media/base/media_log.h"
#include "media/base/video_decode_accelerator.h"

namespace media {

// What a GPU-side decoder hands the accelerator factory of its command
// buffer's decoder context: make the context current, and reach the
// textures of its context group (null when there is none).
struct GpuVideoDecodeGLClient {
  base::RepeatingCallback<bool()> make_context_current;
  base::RepeatingCallback<gpu::TextureStore*()> get_context_group;
  bool supports_arb_texture_rectangle = false;
  bool is_passthrough = false;
};

// Makes the platform's decode accelerators: here the libvpx one, decoding
// into the context group's textures.
class GpuVideoDecodeAcceleratorFactory {
 public:
  // Null when the GL client cannot reach a context group.
  static std::unique_ptr<GpuVideoDecodeAcceleratorFactory> Create(
      const GpuVideoDecodeGLClient& gl_client);
  static VideoDecodeAccelerator::Capabilities GetDecoderCapabilities(
      const gpu::GpuPreferences& preferences,
      const gpu::GpuDriverBugWorkarounds& workarounds);

  // An initialised accelerator reporting to `client`, or null.
  std::unique_ptr<VideoDecodeAccelerator> CreateVDA(VideoDecodeAccelerator::Client* client,
                                                    const VideoDecodeAccelerator::Config& config,
                                                    const gpu::GpuDriverBugWorkarounds& workarounds,
                                                    const gpu::GpuPreferences& preferences,
                                                    MediaLog* media_log);

 private:
  explicit GpuVideoDecodeAcceleratorFactory(const GpuVideoDecodeGLClient& gl_client);
  const GpuVideoDecodeGLClient gl_client_;
};

}  // namespace media

#endif  // MEDIA_GPU_GPU_VIDEO_DECODE_ACCELERATOR_FACTORY_H_

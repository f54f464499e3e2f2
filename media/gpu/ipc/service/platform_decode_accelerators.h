#ifndef MEDIA_GPU_IPC_SERVICE_PLATFORM_DECODE_ACCELERATORS_H_
#define MEDIA_GPU_IPC_SERVICE_PLATFORM_DECODE_ACCELERATORS_H_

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

// One decoder's factory of the platform's decode accelerators.
class PlatformDecodeAcceleratorFactory {
 public:
  virtual ~PlatformDecodeAcceleratorFactory() = default;

  // An initialised accelerator reporting to `client`, or null.
  virtual std::unique_ptr<VideoDecodeAccelerator> CreateVDA(
      VideoDecodeAccelerator::Client* client,
      const VideoDecodeAccelerator::Config& config,
      const gpu::GpuDriverBugWorkarounds& workarounds,
      const gpu::GpuPreferences& preferences,
      MediaLog* media_log) = 0;
};

// How the GPU-side decoders reach the platform's decode accelerators. The
// media GPU library, which sits above this code, fills it; whoever makes
// the media GPU channels hands it down to every decoder. Left empty, no
// decoder gets an accelerator and no capability is reported.
struct PlatformDecodeAccelerators {
  // The factory for one decoder's GL client; null when that client cannot
  // reach a context group.
  base::RepeatingCallback<std::unique_ptr<PlatformDecodeAcceleratorFactory>(
      const GpuVideoDecodeGLClient&)>
      create_factory;
  base::RepeatingCallback<VideoDecodeAccelerator::Capabilities(
      const gpu::GpuPreferences&, const gpu::GpuDriverBugWorkarounds&)>
      get_capabilities;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_PLATFORM_DECODE_ACCELERATORS_H_

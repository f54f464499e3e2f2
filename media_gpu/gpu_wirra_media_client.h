#ifndef MEDIA_GPU_GPU_WIRRA_MEDIA_CLIENT_H_
#define MEDIA_GPU_GPU_WIRRA_MEDIA_CLIENT_H_

#include <optional>
#include <vector>

#include "gpu/gpu_info.h"
#include "gpu/gpu_preferences.h"
#include "media/base/supported_video_decoder_config.h"

namespace media {

// What the GPU process's media services can decode.
class GpuWirraMediaClient {
 public:
  GpuWirraMediaClient() = delete;

  // The ranges the platform's decode accelerator takes: one per profile
  // (VP8 and VP9 profile 0 here). None only where no accelerator could be
  // asked; this platform always answers.
  static std::optional<std::vector<SupportedVideoDecoderConfig>>
  GetSupportedVideoDecoderConfigsStatic(const gpu::GpuPreferences& gpu_preferences,
                                        const gpu::GpuDriverBugWorkarounds& gpu_workarounds,
                                        const gpu::GPUInfo& gpu_info);
};

}  // namespace media

#endif  // MEDIA_GPU_GPU_WIRRA_MEDIA_CLIENT_H_

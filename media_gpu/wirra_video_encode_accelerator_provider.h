#ifndef MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_PROVIDER_H_
#define MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_PROVIDER_H_

#include "base/memory/scoped_refptr.h"
#include "base/task/sequenced_task_runner.h"
#include "gpu/channel_budget.h"
#include "gpu/gpu_info.h"
#include "gpu/gpu_preferences.h"
#include "media/gpu/wirram/video_encode_accelerator.wirram.h"
#include "media_gpu/wirra_video_encode_accelerator_service.h"
#include "wirra/public/cpp/bindings/pending_receiver.h"

namespace media {

// The encoder provider of the interface: lists the factory's profiles and
// serves each encoder it creates (WirraVideoEncodeAcceleratorService) on
// its own sequence. Provider and encoders each live until their pipe
// closes.
class WirraVideoEncodeAcceleratorProvider : public wirram::VideoEncodeAcceleratorProvider {
 public:
  using CreateAndInitializeVideoEncodeAcceleratorCallback =
      WirraVideoEncodeAcceleratorService::CreateAndInitializeVideoEncodeAcceleratorCallback;

  // Binds a provider to `receiver` on `runner`, where it and its encoders
  // run. Nothing happens for a receiver that is not valid.
  static void Create(wirra::PendingReceiver<wirram::VideoEncodeAcceleratorProvider> receiver,
                     CreateAndInitializeVideoEncodeAcceleratorCallback create_vea,
                     const gpu::GpuPreferences& gpu_preferences,
                     const gpu::GpuDriverBugWorkarounds& gpu_workarounds,
                     const gpu::GPUInfo::GPUDevice& gpu_device,
                     scoped_refptr<base::SequencedTaskRunner> runner);

  // At most `limits.encoders` encoders live at once; a request past it is
  // refused (its pipe closes) with a logged reason.
  explicit WirraVideoEncodeAcceleratorProvider(
      const WirraVideoEncodeAcceleratorService::GpuSettings& settings,
      const gpu::ChannelLimits& limits = gpu::ChannelLimits());
  WirraVideoEncodeAcceleratorProvider(const WirraVideoEncodeAcceleratorProvider&) = delete;
  WirraVideoEncodeAcceleratorProvider& operator=(const WirraVideoEncodeAcceleratorProvider&) =
      delete;
  ~WirraVideoEncodeAcceleratorProvider() override;

  void CreateVideoEncodeAccelerator(
      wirra::PendingReceiver<wirram::VideoEncodeAccelerator> receiver) override;
  void GetVideoEncodeAcceleratorSupportedProfiles(
      GetVideoEncodeAcceleratorSupportedProfilesCallback callback) override;

 private:
  const WirraVideoEncodeAcceleratorService::GpuSettings settings_;
  const scoped_refptr<gpu::ChannelBudget> budget_;
};

}  // namespace media

#endif  // MEDIA_GPU_WIRRA_VIDEO_ENCODE_ACCELERATOR_PROVIDER_H_

/*
 * Hands out video encoders over a pipe. Create moves a new provider to the given runner and ties
 * its life to the pipe; from then on each request for an encoder gets a service of its own, tied
 * to its own pipe. The provider passes on the creation callback and the GPU settings it was built
 * with.
 */
#include "media_gpu/wirra_video_encode_accelerator_provider.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "media_gpu/gpu_video_encode_accelerator_factory.h"
#include "wirra/public/cpp/bindings/self_owned_receiver.h"

namespace media {

void WirraVideoEncodeAcceleratorProvider::Create(
    wirra::PendingReceiver<wirram::VideoEncodeAcceleratorProvider> receiver,
    CreateAndInitializeVideoEncodeAcceleratorCallback create_vea,
    const gpu::GpuPreferences& gpu_preferences,
    const gpu::GpuDriverBugWorkarounds& gpu_workarounds,
    const gpu::GPUInfo::GPUDevice& gpu_device,
    scoped_refptr<base::SequencedTaskRunner> runner) {
  if (!receiver.is_valid() || !runner)
    return;
  // The provider is built on the calling sequence but bound on the runner, so its methods are
  // called there. Until the task runs, the task owns both the provider and the receiver.
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](wirra::PendingReceiver<wirram::VideoEncodeAcceleratorProvider> receiver,
             std::unique_ptr<WirraVideoEncodeAcceleratorProvider> provider) {
            wirra::MakeSelfOwnedReceiver(std::move(provider), std::move(receiver));
          },
          std::move(receiver),
          std::make_unique<WirraVideoEncodeAcceleratorProvider>(
              std::move(create_vea), gpu_preferences, gpu_workarounds, gpu_device)));
}

WirraVideoEncodeAcceleratorProvider::WirraVideoEncodeAcceleratorProvider(
    CreateAndInitializeVideoEncodeAcceleratorCallback create_vea,
    const gpu::GpuPreferences& gpu_preferences,
    const gpu::GpuDriverBugWorkarounds& gpu_workarounds,
    const gpu::GPUInfo::GPUDevice& gpu_device)
    : create_vea_(std::move(create_vea)),
      gpu_preferences_(gpu_preferences),
      gpu_workarounds_(gpu_workarounds),
      gpu_device_(gpu_device) {}

WirraVideoEncodeAcceleratorProvider::~WirraVideoEncodeAcceleratorProvider() = default;

void WirraVideoEncodeAcceleratorProvider::CreateVideoEncodeAccelerator(
    wirra::PendingReceiver<wirram::VideoEncodeAccelerator> receiver) {
  // The callback is copied, not moved, because later requests need it too. The service lives until
  // its pipe closes, independently of this provider.
  wirra::MakeSelfOwnedReceiver(std::make_unique<WirraVideoEncodeAcceleratorService>(
                                   create_vea_, gpu_preferences_, gpu_workarounds_, gpu_device_),
                               std::move(receiver));
}

void WirraVideoEncodeAcceleratorProvider::GetVideoEncodeAcceleratorSupportedProfiles(
    GetVideoEncodeAcceleratorSupportedProfilesCallback callback) {
  // Asks the factory directly and not create_vea_, so a different creation callback does not
  // change the profiles reported here.
  std::move(callback).Run(GpuVideoEncodeAcceleratorFactory::GetSupportedProfiles(
      gpu_preferences_, gpu_workarounds_, gpu_device_));
}

}  // namespace media

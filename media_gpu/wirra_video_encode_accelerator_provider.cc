/*
 * Accepts requests for encoders on a given sequence and gives each accepted one its own service
 * object, owned by its pipe. Create posts the binding of a provider to the runner, and later calls
 * arrive there. All encoders of one provider draw on one budget and start from the same GPU
 * settings, while profile queries go straight to the factory with those settings.
 */
#include "media_gpu/wirra_video_encode_accelerator_provider.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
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
  // Either one missing makes the call a no-op; an unused receiver is closed when it goes out of
  // scope.
  if (!receiver.is_valid() || !runner)
    return;
  // The provider is built on the calling sequence but bound only inside the task, so its methods
  // run on `runner`. The bound task owns both arguments until then, and they are freed with it if
  // it never runs.
  runner->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](wirra::PendingReceiver<wirram::VideoEncodeAcceleratorProvider> receiver,
             std::unique_ptr<WirraVideoEncodeAcceleratorProvider> provider) {
            wirra::MakeSelfOwnedReceiver(std::move(provider), std::move(receiver));
          },
          std::move(receiver),
          std::make_unique<WirraVideoEncodeAcceleratorProvider>(
              WirraVideoEncodeAcceleratorService::GpuSettings{
                  std::move(create_vea), gpu_preferences, gpu_workarounds, gpu_device})));
}

// The budget is made here, so the limit counts per provider and not across providers.
WirraVideoEncodeAcceleratorProvider::WirraVideoEncodeAcceleratorProvider(
    const WirraVideoEncodeAcceleratorService::GpuSettings& settings,
    const gpu::ChannelLimits& limits)
    : settings_(settings), budget_(base::MakeRefCounted<gpu::ChannelBudget>(limits)) {}

WirraVideoEncodeAcceleratorProvider::~WirraVideoEncodeAcceleratorProvider() = default;

void WirraVideoEncodeAcceleratorProvider::CreateVideoEncodeAccelerator(
    wirra::PendingReceiver<wirram::VideoEncodeAccelerator> receiver) {
  // Each encoder holds an encoder of the platform's: a provider has a limit.
  gpu::ChannelBudget::Ticket ticket = budget_->TryTake(gpu::ChannelBudget::Item::kEncoder);
  // An empty ticket means the limit is reached. With a limit of 2 and two encoders alive, a third
  // request ends here, and no service is built for it.
  if (!ticket) {
    LOG(ERROR) << "Encoder refused: the provider holds its limit of "
               << budget_->limits().encoders << " encoders";
    return;  // The request closes.
  }
  // The ticket moves into the service, which keeps its own copy of the settings. An encoder can
  // therefore go on after the provider's pipe has closed.
  wirra::MakeSelfOwnedReceiver(
      std::make_unique<WirraVideoEncodeAcceleratorService>(settings_, std::move(ticket)),
      std::move(receiver));
}

void WirraVideoEncodeAcceleratorProvider::GetVideoEncodeAcceleratorSupportedProfiles(
    GetVideoEncodeAcceleratorSupportedProfilesCallback callback) {
  std::move(callback).Run(GpuVideoEncodeAcceleratorFactory::GetSupportedProfiles(
      settings_.gpu_preferences, settings_.gpu_workarounds, settings_.gpu_device));
}

}  // namespace media

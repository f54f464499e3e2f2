/*
 * Turns decoder provider requests on a client's GPU channel into live providers. The constructor
 * installs a weakly bound binder; a request then has to pass a name check and a budget check
 * before its provider joins the receiver set. Failing either check drops the request, which closes
 * it.
 */
#include "media/gpu/ipc/service/media_gpu_channel.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "media/gpu/ipc/service/decoder_provider_impl.h"

namespace media {

MediaGpuChannel::MediaGpuChannel(gpu::GpuChannel* channel,
                                 PlatformDecodeAccelerators accelerators,
                                 DecoderHook decoder_hook)
    : channel_(channel),
      accelerators_(std::move(accelerators)),
      decoder_hook_(std::move(decoder_hook)) {
  // With no channel no binder is installed, so BindProvider can use channel_ unchecked.
  if (!channel_)
    return;
  // Not owned: a request that reaches the channel after this media channel
  // went closes.
  channel_->set_command_buffer_media_binder(
      base::BindRepeating(&MediaGpuChannel::BindProvider, weak_factory_.GetWeakPtr()));
}

// Members die in reverse order of declaration: weak_factory_ goes first, so the binder is dead
// before the providers are destroyed.
MediaGpuChannel::~MediaGpuChannel() = default;

void MediaGpuChannel::BindProvider(gpu::CommandBufferStub* stub,
                                   wirra::GenericPendingAssociatedReceiver receiver) {
  wirra::ScopedInterfaceEndpointHandle handle =
      receiver.PassHandleIfNameIs(wirram::GpuAcceleratedVideoDecoderProvider::Name_);
  if (!handle.is_valid())
    return;  // Another interface: the request closes.
  // Taken after the name check, so requests for other interfaces use none of the budget.
  gpu::ChannelBudget::Ticket ticket =
      channel_->budget()->TryTake(gpu::ChannelBudget::Item::kDecoderProvider);
  if (!ticket) {
    LOG(ERROR) << "Decoder provider refused: the channel of client " << channel_->client_id()
               << " holds its limit of " << channel_->budget()->limits().decoder_providers
               << " providers";
    return;  // The request closes.
  }
  // The set owns the provider, and the ticket moves into it.
  provider_receivers_.Add(
      std::make_unique<DecoderProviderImpl>(stub, accelerators_, decoder_hook_, std::move(ticket)),
      wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoderProvider>(std::move(handle)),
      scoped_refptr<base::SequencedTaskRunner>(stub->task_runner()));
}

}  // namespace media

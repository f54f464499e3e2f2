/*
 * Creates decoders on request for one command buffer stub and answers each request once with
 * whether the decoder initialised. The provider watches the stub's destruction and clears its
 * pointer then, so later requests get false instead of reaching a dead stub.
 */
#include "media/gpu/ipc/service/decoder_provider_impl.h"

#include <utility>

#include "base/trace_event/trace_event.h"
#include "gpu/ipc/service/gpu_channel_manager.h"

namespace media {

DecoderProviderImpl::DecoderProviderImpl(gpu::CommandBufferStub* stub,
                                         PlatformDecodeAccelerators accelerators,
                                         DecoderHook decoder_hook,
                                         gpu::ChannelBudget::Ticket ticket)
    : stub_(stub),
      accelerators_(std::move(accelerators)),
      decoder_hook_(std::move(decoder_hook)),
      ticket_(std::move(ticket)) {
  stub_->AddDestructionObserver(this);
}

DecoderProviderImpl::~DecoderProviderImpl() {
  if (stub_)
    stub_->RemoveDestructionObserver(this);
}

void DecoderProviderImpl::OnWillDestroyStub(bool) {
  stub_ = nullptr;
}

void DecoderProviderImpl::CreateAcceleratedVideoDecoder(
    const VideoDecodeAccelerator::Config& config,
    wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoder> receiver,
    wirra::PendingAssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient> client,
    CreateAcceleratedVideoDecoderCallback callback) {
  TRACE_EVENT0("gpu", "DecoderProviderImpl::CreateAcceleratedVideoDecoder");
  if (!stub_ || !stub_->has_context_group() || !stub_->channel()) {
    std::move(callback).Run(false);
    return;
  }
  // Held by a raw pointer because the provider doesn't own it: once initialised, the decoder lives
  // until its own IO-side shutdown posts its deletion, and may outlast this provider. Only a
  // failed one is destroyed from here.
  auto* decoder = new GpuVideoDecodeAccelerator(
      stub_, stub_->channel()->gpu_channel_manager()->io_task_runner(), accelerators_,
      decoder_hook_);
  const bool ok = decoder->Initialize(config, std::move(receiver), std::move(client));
  // A decoder that did not initialise took no endpoint: nothing else would
  // ever free it.
  if (!ok)
    decoder->DestroyUninitialized();
  std::move(callback).Run(ok);
}

}  // namespace media

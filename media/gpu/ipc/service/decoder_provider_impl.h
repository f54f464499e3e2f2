#ifndef MEDIA_GPU_IPC_SERVICE_DECODER_PROVIDER_IMPL_H_
#define MEDIA_GPU_IPC_SERVICE_DECODER_PROVIDER_IMPL_H_

#include "gpu/ipc/service/command_buffer_stub.h"
#include "media/gpu/ipc/service/gpu_video_decode_accelerator.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"

namespace media {

// Creates accelerated video decoders for one command buffer of a client.
// Runs on the stub's task runner; outlives the stub (it then refuses).
class DecoderProviderImpl : public wirram::GpuAcceleratedVideoDecoderProvider,
                            public gpu::CommandBufferStub::DestructionObserver {
 public:
  // Every decoder made gets `accelerators` and a copy of `decoder_hook`.
  // `ticket`: the provider's place among its channel's, held as long as it
  // lives.
  DecoderProviderImpl(gpu::CommandBufferStub* stub,
                      PlatformDecodeAccelerators accelerators,
                      DecoderHook decoder_hook = DecoderHook(),
                      gpu::ChannelBudget::Ticket ticket = gpu::ChannelBudget::Ticket());
  DecoderProviderImpl(const DecoderProviderImpl&) = delete;
  DecoderProviderImpl& operator=(const DecoderProviderImpl&) = delete;
  ~DecoderProviderImpl() override;

  // wirram::GpuAcceleratedVideoDecoderProvider: false without a stub or
  // without a context group, or when the decoder fails to initialise (it
  // is destroyed at once then), also when the channel holds its limit of
  // decoders.
  void CreateAcceleratedVideoDecoder(
      const VideoDecodeAccelerator::Config& config,
      wirra::PendingAssociatedReceiver<wirram::GpuAcceleratedVideoDecoder> receiver,
      wirra::PendingAssociatedRemote<wirram::GpuAcceleratedVideoDecoderClient> client,
      CreateAcceleratedVideoDecoderCallback callback) override;

  // gpu::CommandBufferStub::DestructionObserver:
  void OnWillDestroyStub(bool have_context) override;

 private:
  gpu::CommandBufferStub* stub_;
  const PlatformDecodeAccelerators accelerators_;
  const DecoderHook decoder_hook_;
  const gpu::ChannelBudget::Ticket ticket_;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_DECODER_PROVIDER_IMPL_H_

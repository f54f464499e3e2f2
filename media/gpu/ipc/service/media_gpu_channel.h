#ifndef MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_
#define MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_

#include "base/memory/weak_ptr.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/gpu/ipc/service/gpu_video_decode_accelerator.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "wirra/public/cpp/bindings/generic_pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"

namespace media {

// Beside one client's GPU channel: takes the decoder provider requests of
// its command buffers and serves one provider per request, on the task
// runner of the command buffer that carried it.
class MediaGpuChannel {
 public:
  // `channel` may be null (its lookup failed): then no request reaches
  // this media channel. Every provider gets `accelerators` and a copy of
  // `decoder_hook`.
  MediaGpuChannel(gpu::GpuChannel* channel, PlatformDecodeAccelerators accelerators,
                  DecoderHook decoder_hook);
  MediaGpuChannel(const MediaGpuChannel&) = delete;
  MediaGpuChannel& operator=(const MediaGpuChannel&) = delete;
  ~MediaGpuChannel();

  size_t provider_count() const { return provider_receivers_.size(); }

 private:
  void BindProvider(gpu::CommandBufferStub* stub, wirra::GenericPendingAssociatedReceiver receiver);

  gpu::GpuChannel* const channel_;
  const PlatformDecodeAccelerators accelerators_;
  const DecoderHook decoder_hook_;
  wirra::UniqueAssociatedReceiverSet<wirram::GpuAcceleratedVideoDecoderProvider> provider_receivers_;
  base::WeakPtrFactory<MediaGpuChannel> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_

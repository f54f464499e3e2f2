#ifndef MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_
#define MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_

#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/wirra/wirram/gpu_accelerated_video_decoder.wirram.h"
#include "wirra/public/cpp/bindings/generic_pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver_set.h"

namespace media {

// Beside one client's GPU channel: takes the decoder provider requests of
// its command buffers and serves one provider per request, on the task
// runner of the command buffer that carried it.
class MediaGpuChannel {
 public:
  explicit MediaGpuChannel(gpu::GpuChannel* channel);
  MediaGpuChannel(const MediaGpuChannel&) = delete;
  MediaGpuChannel& operator=(const MediaGpuChannel&) = delete;
  ~MediaGpuChannel();

  size_t provider_count() const { return provider_receivers_.size(); }

 private:
  void BindProvider(gpu::CommandBufferStub* stub, wirra::GenericPendingAssociatedReceiver receiver);

  gpu::GpuChannel* const channel_;
  wirra::UniqueAssociatedReceiverSet<wirram::GpuAcceleratedVideoDecoderProvider> provider_receivers_;
};

}  // namespace media

#endif  // MEDIA_GPU_IPC_SERVICE_MEDIA_GPU_CHANNEL_H_

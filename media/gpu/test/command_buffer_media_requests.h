#ifndef MEDIA_GPU_TEST_COMMAND_BUFFER_MEDIA_REQUESTS_H_
#define MEDIA_GPU_TEST_COMMAND_BUFFER_MEDIA_REQUESTS_H_

// The GPU side of the pipe that brings a client's media requests to one
// command buffer: each request goes to the command buffer's GPU channel,
// whose media binder serves it. Used on the command buffer's task runner.

#include <utility>

#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/gpu/test/command_buffer_media.wirram.h"
#include "wirra/public/cpp/bindings/generic_pending_associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace media::test {

class CommandBufferMediaRequestsImpl : public media_gpu_test::wirram::CommandBufferMediaRequests {
 public:
  CommandBufferMediaRequestsImpl(
      gpu::CommandBufferStub* stub,
      wirra::PendingReceiver<media_gpu_test::wirram::CommandBufferMediaRequests> pending)
      : stub_(stub), receiver_(this, std::move(pending)) {}

  void BindProvider(
      wirra::PendingAssociatedReceiver<media::wirram::GpuAcceleratedVideoDecoderProvider> provider)
      override {
    stub_->channel()->BindCommandBufferMediaReceiver(
        stub_, wirra::GenericPendingAssociatedReceiver(std::move(provider)));
  }

 private:
  gpu::CommandBufferStub* const stub_;
  wirra::Receiver<media_gpu_test::wirram::CommandBufferMediaRequests> receiver_;
};

}  // namespace media::test

#endif  // MEDIA_GPU_TEST_COMMAND_BUFFER_MEDIA_REQUESTS_H_

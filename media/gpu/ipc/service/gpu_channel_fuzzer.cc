// Feeds arbitrary messages into a client's GPU channel as a hostile client
// process would write them on its pipe: the real channel, its command
// buffers and their textures, the media channel's binder, the decoder
// providers and the decode accelerators over libvpx meet them, on the GPU
// main thread with an IO thread beside it. The channel has the small
// limits of media::test::FuzzChannelLimits, which inputs can reach. Input:
// the message format of wirra::test::RunFuzzInput; the first byte is
// ignored.
#include <stddef.h>
#include <stdint.h>

#include <utility>
#include <vector>

#include "base/task/single_thread_task_runner.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"
#include "media/gpu/test/ipc_decode_harness.h"
#include "media_gpu/gpu_video_decode_accelerator_factory.h"
#include "wirra/public/cpp/system/message_pipe.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace {

void Run(uint8_t, std::vector<wirra::Message> messages) {
  constexpr int32_t kClientId = 1;
  media::test::NullChannelManagerDelegate delegate;
  {
    gpu::GpuChannelManager manager(gpu::GpuPreferences(), &delegate, nullptr,
                                   base::SingleThreadTaskRunner::GetCurrentDefault(),
                                   wirra::test::FuzzIoThread()->task_runner(), nullptr, nullptr,
                                   nullptr, nullptr, gpu::GpuFeatureInfo(), nullptr);
    manager.set_channel_limits(media::test::FuzzChannelLimits());
    media::MediaGpuChannelManager media_channels(
        &manager, media::GpuVideoDecodeAcceleratorFactory::Accelerators());
    delegate.media_channels = &media_channels;
    const base::UnguessableToken token = base::UnguessableToken::Create();
    gpu::GpuChannel* channel = manager.EstablishChannel(token, kClientId, 0, false);
    wirra::MessagePipe pipe;
    channel->Init(std::move(pipe.handle0), nullptr);
    media_channels.AddMediaChannel(kClientId, token);
    for (wirra::Message& message : messages)
      wirra::WriteMessage(pipe.handle1.get(), std::move(message));
    wirra::test::SettleFuzzThreads();
    // The client goes; then the GPU process ends.
    pipe.handle1.reset();
    wirra::test::SettleFuzzThreads();
    manager.DestroyAllChannels();
    media_channels.RemoveAllMediaChannels();
    delegate.media_channels = nullptr;
    wirra::test::SettleFuzzThreads();
  }
  wirra::test::SettleFuzzThreads();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wirra::test::RunFuzzInput(data, size, &Run);
  return 0;
}

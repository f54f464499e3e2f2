#ifndef MEDIA_GPU_TEST_IPC_DECODE_HARNESS_H_
#define MEDIA_GPU_TEST_IPC_DECODE_HARNESS_H_

// The GPU side of accelerated decode over IPC for tests and benchmarks: a
// channel manager with one client channel (and the client's end of its
// pipe) and its media channel, one command buffer on the main thread and
// an IO thread of its own; and a
// client that allocates picture buffer textures in that command buffer's
// context, reads every picture back and recycles its buffer.

#include <stdint.h>
#include <string.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/threading/platform_thread.h"
#include "base/threading/thread.h"
#include "base/time/time.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/gpu/ipc/service/decoder_provider_impl.h"
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"
#include "media/gpu/test/decoded_planes.h"
#include "media/packet_file/packet_file.h"
#include "media/packet_file/packet_file_buffers.h"
#include "media_gpu/gpu_video_decode_accelerator_factory.h"
#include "platform/gpu/ipc/common/gpu_channel.wirram.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"

namespace media::test {

namespace mw = wirram;

// The client end: allocates picture buffer textures in the command
// buffer's context, reads each picture back and recycles its buffer.
class PictureReadingClient : public mw::GpuAcceleratedVideoDecoderClient {
 public:
  PictureReadingClient(gpu::CommandBufferStub* stub,
             wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>* decoder)
      : stub_(stub), decoder_(decoder) {}

  void NotifyInitializationDone(bool) override {}
  void NotifyEndOfBitstreamBuffer(int32_t id) override { ended.push_back(id); }
  void ProvidePictureBuffers(uint32_t count, VideoPixelFormat, uint32_t per, gfx::Size size,
                             uint32_t target) override {
    requested_size = size;
    if (!assign_buffers)
      return;
    std::vector<mw::PictureBufferAssignmentPtr> list;
    std::vector<uint32_t> first_ids;
    for (uint32_t i = 0; i < count; ++i) {
      std::vector<uint32_t> ids;
      for (uint32_t t = 0; t < per; ++t) {
        if (same_textures_for_all && i > 0) {
          ids.push_back(first_ids[t]);
          continue;
        }
        const uint32_t service = stub_->texture_store()->Create(target, texture_format, size);
        stub_->BindClientTexture(next_client_id_, service);
        ids.push_back(next_client_id_++);
      }
      if (i == 0)
        first_ids = ids;
      const int32_t id = same_id_for_all ? 0 : static_cast<int32_t>(i);
      buffers_[id] = ids;
      list.push_back(mw::PictureBufferAssignment::New(id, std::move(ids)));
    }
    (*decoder_)->AssignPictureBuffers(std::move(list));
  }
  void PictureReady(mw::PicturePtr picture) override {
    const std::vector<uint32_t>& ids = buffers_.at(picture->picture_buffer_id);
    const uint32_t service_ids[3] = {stub_->GetServiceTextureId(ids.at(0)),
                                     stub_->GetServiceTextureId(ids.at(1)),
                                     stub_->GetServiceTextureId(ids.at(2))};
    pictures.push_back(ReadPlanes(*stub_->texture_store(), service_ids,
                                  picture->visible_rect.size()));
    picture_bitstream_ids.push_back(picture->bitstream_buffer_id);
    picture_buffer_ids.push_back(picture->picture_buffer_id);
    if (reuse_buffers)
      (*decoder_)->ReusePictureBuffer(picture->picture_buffer_id);
  }
  void DismissPictureBuffer(int32_t) override {}
  void NotifyError(int32_t error) override { errors.push_back(error); }

  std::vector<int32_t> ended;
  std::vector<DecodedPlanes> pictures;
  std::vector<int32_t> picture_bitstream_ids;
  std::vector<int32_t> picture_buffer_ids;
  std::vector<int32_t> errors;
  gfx::Size requested_size;
  bool assign_buffers = true;
  // Hand every buffer back as soon as its picture is read.
  bool reuse_buffers = true;
  // Give every buffer of an assignment the id 0.
  bool same_id_for_all = false;
  // Give every buffer of an assignment the textures of the first.
  bool same_textures_for_all = false;
  // The internal format of the textures it makes.
  uint32_t texture_format = 0x1908;

 private:
  gpu::CommandBufferStub* const stub_;
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>* const decoder_;
  std::map<int32_t, std::vector<uint32_t>> buffers_;
  uint32_t next_client_id_ = 100;
};

// Removes a destroyed channel's media channel, as the GPU service does.
class NullChannelManagerDelegate : public gpu::GpuChannelManagerDelegate {
 public:
  void LoseAllContexts() override {}
  void DidCreateContextSuccessfully() override {}
  void DidCreateOffscreenContext(const std::string&) override {}
  void DidDestroyChannel(int client_id) override {
    destroyed.push_back(client_id);
    if (media_channels)
      media_channels->RemoveMediaChannel(client_id);
  }
  void DidDestroyAllChannels() override {}
  void DidDestroyOffscreenContext(const std::string&) override {}
  void DidLoseContext(bool, gpu::error::ContextLostReason, const std::string&) override {}
  void StoreBlobToDisk(const gpu::GpuDiskCacheHandle&, const std::string&,
                       const std::string&) override {}
  void GetIsolationKey(int, const gpu::ExecutionContextToken&,
                       base::OnceCallback<void(const std::string&)>) override {}
  void MaybeExitOnContextLost() override {}
  bool IsExiting() const override { return false; }
  gpu::Scheduler* GetGpuScheduler() override { return nullptr; }

  MediaGpuChannelManager* media_channels = nullptr;
  std::vector<int> destroyed;
};

// Channel limits for fuzz targets, small enough for their inputs to reach
// (what happens at and past a limit does not depend on its value).
inline gpu::ChannelLimits FuzzChannelLimits() {
  gpu::ChannelLimits limits;
  limits.texture_bytes = 8 << 20;
  limits.command_buffers = 4;
  limits.decoder_providers = 3;
  limits.decoders = 2;
  return limits;
}

class IpcDecodeHarness {
 public:
  explicit IpcDecodeHarness(const gpu::ChannelLimits& limits = gpu::ChannelLimits()) {
    CHECK(io_.Start());
    channel_manager_ = std::make_unique<gpu::GpuChannelManager>(
        gpu::GpuPreferences(), &delegate_, nullptr, env_.GetMainThreadTaskRunner(), io_.task_runner(),
        nullptr, nullptr, nullptr, nullptr, gpu::GpuFeatureInfo(), nullptr);
    channel_manager_->set_channel_limits(limits);
    channel_ = channel_manager_->EstablishChannel(token_, kClientId, 0, false);
    wirra::MessagePipe pipe;
    channel_->Init(std::move(pipe.handle0), nullptr);
    channel_remote_.Bind(
        wirra::PendingRemote<gpu::wirram::GpuChannel>(std::move(pipe.handle1), 0));
    media_channels_ = std::make_unique<MediaGpuChannelManager>(
        channel_manager_.get(), GpuVideoDecodeAcceleratorFactory::Accelerators());
    delegate_.media_channels = media_channels_.get();
    media_channels_->AddMediaChannel(kClientId, token_);
    stub_ = channel_->CreateCommandBuffer(kRouteId, env_.GetMainThreadTaskRunner(),
                                          base::MakeRefCounted<gpu::TextureStore>(channel_->budget()));
  }
  ~IpcDecodeHarness() {
    DestroyCommandBuffer();
    delegate_.media_channels = nullptr;
    media_channels_.reset();
    env_.RunUntilIdle();
    io_.FlushForTesting();
    env_.RunUntilIdle();
    io_.Stop();
  }

  static VideoDecodeAccelerator::Config Vp9Config(const gfx::Size& coded_size = gfx::Size()) {
    VideoDecodeAccelerator::Config config;
    config.profile = VP9PROFILE_PROFILE0;
    config.initial_expected_coded_size = coded_size;
    return config;
  }

  // The command buffer goes (its channel stays).
  void DestroyCommandBuffer() {
    if (stub_)
      channel_->DestroyCommandBuffer(kRouteId);
    stub_ = nullptr;
  }

  // A provider served over a real pipe, as the media channel binds one.
  wirra::Remote<mw::GpuAcceleratedVideoDecoderProvider> BindProvider(
      PlatformDecodeAccelerators accelerators = GpuVideoDecodeAcceleratorFactory::Accelerators()) {
    wirra::Remote<mw::GpuAcceleratedVideoDecoderProvider> remote;
    providers_.push_back(std::make_unique<DecoderProviderImpl>(stub_, std::move(accelerators)));
    provider_receivers_.push_back(
        std::make_unique<wirra::Receiver<mw::GpuAcceleratedVideoDecoderProvider>>(
            providers_.back().get(), remote.BindNewPipeAndPassReceiver()));
    return remote;
  }

  // As a client process does: a command buffer made over the channel's
  // pipe under `route_id`, with the provider associated through it. The
  // GPU side's command buffer in `*stub` (null when none was made).
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoderProvider> BindProviderOverChannel(
      int32_t route_id,
      wirra::AssociatedRemote<gpu::wirram::CommandBuffer>* command_buffer,
      gpu::CommandBufferStub** stub) {
    base::RunLoop loop;
    channel_remote_->CreateCommandBuffer(route_id, command_buffer->BindNewEndpointAndPassReceiver(),
                                         base::BindOnce([](base::OnceClosure quit, bool) {
                                           std::move(quit).Run();
                                         }, loop.QuitClosure()));
    loop.Run();
    *stub = channel_->LookupCommandBuffer(route_id);
    wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoderProvider> provider;
    (*command_buffer)->BindMediaReceiver(provider.BindNewEndpointAndPassReceiver());
    return provider;
  }

  // Asks `provider` for a decoder; the answer, once it arrived.
  // `ProviderRemote`: a remote or an associated remote of the provider.
  template <typename ProviderRemote>
  std::optional<bool> Create(ProviderRemote& provider,
                             const VideoDecodeAccelerator::Config& config,
                             wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>& decoder,
                             wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient>& client) {
    std::optional<bool> created;
    base::RunLoop loop;
    provider->CreateAcceleratedVideoDecoder(
        config, decoder.BindNewEndpointAndPassReceiver(), client.BindNewEndpointAndPassRemote(),
        base::BindOnce([](std::optional<bool>* c, base::OnceClosure q, bool ok) {
          *c = ok;
          std::move(q).Run();
        }, &created, loop.QuitClosure()));
    loop.Run();
    return created;
  }

  // Hands `packet` to `decoder` as bitstream buffer `id`.
  static void SendPacket(wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>& decoder,
                         int32_t id,
                         const DecoderBuffer& packet) {
    // An empty packet goes without memory (none is made of zero bytes).
    auto region = base::UnsafeSharedMemoryRegion::Create(packet.data_size());
    if (packet.data_size()) {
      auto mapping = region.Map();
      memcpy(mapping.memory(), packet.data(), packet.data_size());
    }
    decoder->Decode(
        BitstreamBuffer(id, std::move(region), packet.data_size(), 0, packet.timestamp()));
  }

  // Hands `packets` to `decoder` as bitstream buffers (ids from 0), then
  // flushes and waits for everything to come back.
  void DecodeAll(wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder>& decoder,
                 const std::vector<scoped_refptr<DecoderBuffer>>& packets) {
    for (size_t i = 0; i < packets.size(); ++i)
      SendPacket(decoder, static_cast<int32_t>(i), *packets[i]);
    base::RunLoop loop;
    decoder->Flush(loop.QuitClosure());
    loop.Run();
    Settle();
  }

  // The video packets of the file at `path` (its packet index beside it).
  std::vector<scoped_refptr<DecoderBuffer>> ReadVideoPackets(const std::string& path,
                                                             VideoDecoderConfig* config) {
    base::expected<PacketFile, PacketFileError> file = ReadPacketFile(path);
    CHECK(file.has_value()) << file.error().ToString();
    const std::optional<size_t> video = file->index.FirstStreamOf(PacketIndex::Type::kVideo);
    CHECK(video) << path;
    *config = VideoConfigOf(file->index.streams[*video]);
    return BuffersOf(*file, *video);
  }

  void Settle() {
    for (int i = 0; i < 3; ++i) {
      env_.RunUntilIdle();
      io_.FlushForTesting();
    }
    env_.RunUntilIdle();
  }

  // Settles until `done` holds, for chains of hops between the threads
  // longer than one Settle() covers; false if it still does not after ten
  // seconds.
  template <typename Predicate>
  bool SettleUntil(Predicate done) {
    const base::TimeTicks deadline = base::TimeTicks::Now() + base::Seconds(10);
    for (Settle(); !done(); Settle()) {
      if (base::TimeTicks::Now() > deadline)
        return false;
      base::PlatformThread::Sleep(base::Milliseconds(1));
    }
    Settle();
    return true;
  }

  static constexpr int32_t kClientId = 7;
  static constexpr int32_t kRouteId = 1;
  base::test::TaskEnvironment env_;
  base::Thread io_{"io"};
  NullChannelManagerDelegate delegate_;
  const base::UnguessableToken token_ = base::UnguessableToken::Create();
  std::unique_ptr<gpu::GpuChannelManager> channel_manager_;
  gpu::GpuChannel* channel_ = nullptr;
  wirra::Remote<gpu::wirram::GpuChannel> channel_remote_;
  std::unique_ptr<MediaGpuChannelManager> media_channels_;
  gpu::CommandBufferStub* stub_ = nullptr;  // Owned by `channel_`.
  std::vector<std::unique_ptr<DecoderProviderImpl>> providers_;
  std::vector<std::unique_ptr<wirra::Receiver<mw::GpuAcceleratedVideoDecoderProvider>>>
      provider_receivers_;
};

}  // namespace media::test

#endif  // MEDIA_GPU_TEST_IPC_DECODE_HARNESS_H_

// Accelerated decoding over IPC: a client reads the committed VP9 file's
// packets from a demuxer stream served over a pipe (bytes over a data pipe,
// one configuration change on the way), creates a decoder through the
// provider of a media GPU channel, hands the packets over the decoder
// interface to the service (main and IO threads of its own), assigns
// picture buffers and reads every picture's pixels back: they match libvpx
// decoding the same packets directly.

#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/unsafe_shared_memory_region.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/task/single_thread_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "gpu/ipc/service/command_buffer_stub.h"
#include "gpu/ipc/service/gpu_channel_manager.h"
#include "media/base/test/packet_file_demuxer.h"
#include "media/gpu/ipc/service/decoder_provider_impl.h"
#include "media/gpu/ipc/service/gpu_video_decode_accelerator.h"
#include "media/gpu/ipc/service/media_gpu_channel_manager.h"
#include "media/gpu/test/decoded_planes.h"
#include "media/gpu/test/ipc_decode_harness.h"
#include "media/wirra/wirram/test/demuxer_stream_over_pipe.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/associated_remote.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/bindings/associated_group_controller.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/message_fuzzing.h"

namespace media {
namespace {

namespace mw = wirram;
constexpr char kWebm[] = MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm";

// Keeps the endpoints a creation request carried.
class EndpointCatcher : public mw::GpuAcceleratedVideoDecoderProvider {
 public:
  void CreateAcceleratedVideoDecoder(
      const VideoDecodeAccelerator::Config&,
      wirra::PendingAssociatedReceiver<mw::GpuAcceleratedVideoDecoder> r,
      wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient> c,
      CreateAcceleratedVideoDecoderCallback callback) override {
    receiver = std::move(r);
    client = std::move(c);
    std::move(callback).Run(true);
  }
  wirra::PendingAssociatedReceiver<mw::GpuAcceleratedVideoDecoder> receiver;
  wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient> client;
};

class GpuDecodeOverIpcTest : public testing::Test, public test::IpcDecodeHarness {};

TEST_F(GpuDecodeOverIpcTest, StreamDecodesOverIpcFrameExact) {
  // The packets, read through a demuxer stream served over a pipe.
  test::PacketFileDemuxer demuxer(kWebm);
  test::PacketFileStream* source = demuxer.stream(DemuxerStream::VIDEO);
  wirra::Remote<mw::DemuxerStream> stream_remote;
  test::DemuxerStreamServer server(source, stream_remote.BindNewPipeAndPassReceiver(), 2048);
  test::DemuxerStreamReader reader(stream_remote.Unbind());
  {
    base::RunLoop loop;
    reader.Initialize(base::BindOnce([](base::OnceClosure q, bool ok) {
      CHECK(ok);
      std::move(q).Run();
    }, loop.QuitClosure()));
    loop.Run();
  }
  std::vector<scoped_refptr<DecoderBuffer>> packets;
  int config_changes = 0;
  for (;;) {
    if (packets.size() == 8 && config_changes == 0)
      server.ChangeVideoConfigBeforeNextRead(source->video_config);
    base::RunLoop loop;
    DemuxerStream::Status status;
    scoped_refptr<DecoderBuffer> buffer;
    reader.Read(base::BindOnce(
        [](DemuxerStream::Status* s, scoped_refptr<DecoderBuffer>* b, base::OnceClosure q,
           DemuxerStream::Status status, scoped_refptr<DecoderBuffer> buffer) {
          *s = status;
          *b = std::move(buffer);
          std::move(q).Run();
        },
        &status, &buffer, loop.QuitClosure()));
    loop.Run();
    if (status == DemuxerStream::kConfigChanged) {
      ++config_changes;
      continue;
    }
    ASSERT_EQ(status, DemuxerStream::kOk);
    if (buffer->end_of_stream())
      break;
    packets.push_back(buffer);
  }
  ASSERT_EQ(config_changes, 1);
  ASSERT_EQ(packets.size(), source->packets.size());
  const std::vector<test::DecodedPlanes> expected = test::DecodeWithLibvpx(packets, true);

  // The decoder, created through the provider that a command buffer made
  // over the channel's pipe carried.
  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffer;
  gpu::CommandBufferStub* stub = nullptr;
  auto provider = BindProviderOverChannel(2, &command_buffer, &stub);
  ASSERT_NE(stub, nullptr);
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  auto client_impl = std::make_unique<test::PictureReadingClient>(stub, &decoder);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(client_impl.get());
  VideoDecodeAccelerator::Config config;
  config.profile = VP9PROFILE_PROFILE0;
  config.initial_expected_coded_size = source->video_config.coded_size();
  ASSERT_EQ(Create(provider, config, decoder, client_receiver), true);
  const size_t observers_with_decoder = stub->observer_count();

  DecodeAll(decoder, packets);
  EXPECT_TRUE(client_impl->errors.empty());
  EXPECT_EQ(client_impl->requested_size, gfx::Size(160, 120));
  EXPECT_EQ(client_impl->ended.size(), packets.size());
  ASSERT_EQ(client_impl->pictures.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(client_impl->pictures[i], expected[i]) << "frame " << i;
    EXPECT_EQ(client_impl->picture_bitstream_ids[i], static_cast<int32_t>(i));
  }

  // The client goes: the decoder shuts down and deletes itself.
  decoder.reset();
  client_receiver.reset();
  Settle();
  EXPECT_EQ(stub->observer_count(), observers_with_decoder - 1);
}

// Malformed picture buffer assignments are error 2 and assign nothing;
// oversized requests are error 4 and reach no client; a creation that
// fails frees its decoder; a provider without a stub refuses.
TEST_F(GpuDecodeOverIpcTest, BadRequestsAreRefused) {
  auto provider = BindProvider();
  const size_t observers = stub_->observer_count();
  VideoDecodeAccelerator::Config h264;
  h264.profile = H264PROFILE_MAIN;
  for (int i = 0; i < 3; ++i) {
    wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
    test::PictureReadingClient client(stub_, nullptr);
    wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
    EXPECT_EQ(Create(provider, h264, decoder, client_receiver), false);
  }
  EXPECT_EQ(stub_->observer_count(), observers) << "failed decoders must not stay registered";
  {
    // Without the platform's accelerators no decoder is made.
    auto bare = BindProvider(PlatformDecodeAccelerators());
    const size_t with_bare = stub_->observer_count();
    VideoDecodeAccelerator::Config vp9;
    vp9.profile = VP9PROFILE_PROFILE0;
    wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
    test::PictureReadingClient client(stub_, nullptr);
    wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
    EXPECT_EQ(Create(bare, vp9, decoder, client_receiver), false);
    EXPECT_EQ(stub_->observer_count(), with_bare);
    EXPECT_TRUE(GpuVideoDecodeAccelerator::GetCapabilities(PlatformDecodeAccelerators(),
                                                           gpu::GpuPreferences(),
                                                           gpu::GpuDriverBugWorkarounds())
                    .supported_profiles.empty());
    EXPECT_FALSE(GpuVideoDecodeAccelerator::GetCapabilities(
                     GpuVideoDecodeAcceleratorFactory::Accelerators(), gpu::GpuPreferences(),
                     gpu::GpuDriverBugWorkarounds())
                     .supported_profiles.empty());
  }

  // A service-side decoder driven directly; its endpoints cross a pipe
  // first (through a provider that only keeps them), as they would.
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  test::PictureReadingClient client(stub_, &decoder);
  client.assign_buffers = false;
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
  EndpointCatcher catcher;
  wirra::Remote<mw::GpuAcceleratedVideoDecoderProvider> carrier;
  wirra::Receiver<mw::GpuAcceleratedVideoDecoderProvider> carrier_receiver(
      &catcher, carrier.BindNewPipeAndPassReceiver());
  VideoDecodeAccelerator::Config vp9;
  vp9.profile = VP9PROFILE_PROFILE0;
  ASSERT_EQ(Create(carrier, vp9, decoder, client_receiver), true);
  auto* gvda = new GpuVideoDecodeAccelerator(stub_, io_.task_runner(),
                                             GpuVideoDecodeAcceleratorFactory::Accelerators());
  ASSERT_TRUE(gvda->Initialize(vp9, std::move(catcher.receiver), std::move(catcher.client)));
  gvda->ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 3, gfx::Size(32768, 1), 0x0DE1);
  gvda->ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 3, gfx::Size(16385, 16385), 0x0DE1);
  gvda->ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 3, gfx::Size(32767, 8192), 0x0DE1);
  Settle();
  EXPECT_EQ(client.errors, (std::vector<int32_t>{4, 4}));
  EXPECT_EQ(client.requested_size, gfx::Size(32767, 8192));

  gpu::TextureStore* store = stub_->texture_store();
  auto texture = [&](uint32_t client_id, uint32_t target, gfx::Size size,
                     uint32_t format = 0x1908) {
    stub_->BindClientTexture(client_id, store->Create(target, format, size));
  };
  texture(1, 0x0DE1, gfx::Size(16, 16));
  texture(2, 0x0DE1, gfx::Size(16, 16));
  texture(3, 0x0DE1, gfx::Size(8, 8));    // wrong size
  texture(4, 0x8D65, gfx::Size(16, 16));  // wrong target
  texture(5, 0x0DE1, gfx::Size(16, 16), 0x8058);  // texels of four bytes
  texture(6, 0x0DE1, gfx::Size(16, 16), 0x93A1);
  const struct {
    const char* name;
    uint32_t per;
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> list;
  } cases[] = {
      {"negative id", 1, {{0, {1}}, {-1, {2}}}},
      {"texture count", 1, {{0, {1, 2}}}},
      {"unknown texture", 1, {{0, {1}}, {1, {99}}}},
      {"other target", 1, {{0, {4}}}},
      {"other size", 1, {{0, {1}}, {1, {3}}}},
      {"RGBA8", 1, {{0, {1}}, {1, {5}}}},
      {"BGRA8", 2, {{0, {6, 1}}}},
      {"texture in two buffers", 1, {{0, {1}}, {1, {1}}}},
      {"texture in two planes", 2, {{0, {1, 2}}, {1, {2, 2}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gvda->ProvidePictureBuffers(2, PIXEL_FORMAT_I420, c.per, gfx::Size(16, 16), 0x0DE1);
    Settle();
    client.errors.clear();
    std::vector<mw::PictureBufferAssignmentPtr> list;
    for (const auto& [id, ids] : c.list)
      list.push_back(mw::PictureBufferAssignment::New(id, ids));
    decoder->AssignPictureBuffers(std::move(list));
    Settle();
    EXPECT_EQ(client.errors, std::vector<int32_t>{2});
  }
  // Textures the assignment redefines at the requested size count against
  // the channel's budget: past it the assignment fails with error 4 and no
  // texture grows.
  gvda->ProvidePictureBuffers(1, PIXEL_FORMAT_I420, 1, gfx::Size(16384, 16384), 0x8D65);
  Settle();
  client.errors.clear();
  const uint64_t held = channel_->budget()->bytes();
  std::vector<mw::PictureBufferAssignmentPtr> huge;
  huge.push_back(mw::PictureBufferAssignment::New(0, std::vector<uint32_t>{4}));
  decoder->AssignPictureBuffers(std::move(huge));
  Settle();
  EXPECT_EQ(client.errors, std::vector<int32_t>{4});
  EXPECT_EQ(channel_->budget()->bytes(), held);
  EXPECT_EQ(store->Get(stub_->GetServiceTextureId(4))->size, gfx::Size(16, 16));
  // Flushes and resets are answered once the accelerator reports them
  // done, in the order they were asked.
  std::vector<std::string> answers;
  auto note = [&](const char* what) {
    return base::BindOnce([](std::vector<std::string>* a, std::string w) { a->push_back(w); },
                          &answers, std::string(what));
  };
  decoder->Flush(note("flush1"));
  decoder->Flush(note("flush2"));
  decoder->Reset(note("reset"));
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"flush1", "flush2", "reset"}));

  // The stub goes first: the decoder shuts down; the provider refuses.
  DestroyCommandBuffer();
  Settle();
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> late;
  test::PictureReadingClient late_client(nullptr, nullptr);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> late_receiver(&late_client);
  EXPECT_EQ(Create(provider, vp9, late, late_receiver), false);
}

// The streams of test/data/make_decode_streams.sh, each with an empty
// packet put in, decoded over IPC with every decode in flight before the
// flush: every picture libvpx gives for the packets up to the first it
// refuses arrives frame-exact and in order, sizes changing at key frames;
// an error arrives once, after those pictures, with its code (3: a packet
// libvpx refuses, 4: a picture that is not 8-bit I420); the flush is
// always answered.
TEST_F(GpuDecodeOverIpcTest, StreamsDecodeFrameExactAndErrorsComeOnce) {
  const char* const files[] = {"odd_161x99.ivf", "resize.ivf",    "grow_early.ivf",
                               "corrupt.ivf",    "dropped.ivf",   "truncated.ivf",
                               "no_key_frame.ivf", "profile2.ivf", "empty.ivf",
                               "full_hd_1920x1080.ivf"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    VideoDecoderConfig stream_config;
    std::vector<scoped_refptr<DecoderBuffer>> packets =
        ReadVideoPackets(std::string(MEDIA_GPU_TEST_DATA_DIR "/") + file, &stream_config);
    packets.insert(packets.begin() + static_cast<ptrdiff_t>(packets.size() / 2),
                   base::MakeRefCounted<DecoderBuffer>(0));
    int expected_error = 0;
    const std::vector<test::DecodedPlanes> expected =
        test::DecodeWithLibvpx(packets, true, &expected_error);

    auto provider = BindProvider();
    wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
    test::PictureReadingClient client(stub_, &decoder);
    wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
    ASSERT_EQ(Create(provider, Vp9Config(stream_config.coded_size()), decoder, client_receiver),
              true);
    bool disconnected = false;
    decoder.set_disconnect_handler(
        base::BindOnce([](bool* gone) { *gone = true; }, &disconnected));
    DecodeAll(decoder, packets);
    EXPECT_FALSE(disconnected);

    ASSERT_EQ(client.pictures.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_EQ(client.pictures[i], expected[i]) << "picture " << i;
    if (expected_error) {
      EXPECT_EQ(client.errors, std::vector<int32_t>{expected_error});
    } else {
      EXPECT_EQ(client.errors, std::vector<int32_t>{});
      EXPECT_EQ(client.ended.size(), packets.size());
    }
  }
}

// The decoder keeps each picture buffer's state: a buffer the client holds
// is never decoded into, so a second reuse of it, an assignment giving two
// buffers one id or one texture, is refused with error 2 (once), and
// decoding stops. Textures of four bytes a texel are refused the same way:
// the one-byte planes of the 161x99 stream are never copied into them as
// rows of four bytes a texel (which read past each plane).
TEST_F(GpuDecodeOverIpcTest, PictureBuffersTheClientHoldsAreNeverDecodedInto) {
  VideoDecoderConfig stream_config;
  const std::vector<scoped_refptr<DecoderBuffer>> packets =
      ReadVideoPackets(MEDIA_GPU_TEST_DATA_DIR "/odd_161x99.ivf", &stream_config);
  VideoDecodeAccelerator::Config config;
  config.profile = VP9PROFILE_PROFILE0;
  enum class Mode { kHeldBufferReused, kOneIdForAll, kSameTexturesForAll, kRGBA8Textures };
  for (Mode mode : {Mode::kHeldBufferReused, Mode::kOneIdForAll, Mode::kSameTexturesForAll,
                    Mode::kRGBA8Textures}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const bool same_ids = mode != Mode::kHeldBufferReused;
    auto provider = BindProvider();
    wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
    test::PictureReadingClient client(stub_, &decoder);
    client.reuse_buffers = false;
    client.same_id_for_all = mode == Mode::kOneIdForAll;
    client.same_textures_for_all = mode == Mode::kSameTexturesForAll;
    if (mode == Mode::kRGBA8Textures)
      client.texture_format = 0x8058;
    wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
    ASSERT_EQ(Create(provider, config, decoder, client_receiver), true);
    auto decode = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) {
        auto region = base::UnsafeSharedMemoryRegion::Create(packets[i]->data_size());
        memcpy(region.Map().memory(), packets[i]->data(), packets[i]->data_size());
        decoder->Decode(BitstreamBuffer(static_cast<int32_t>(i), std::move(region),
                                        packets[i]->data_size()));
      }
    };
    decode(0, 4);
    // The buffer request, the assignment and the pictures are several hops.
    EXPECT_TRUE(SettleUntil(
        [&] { return !client.errors.empty() || client.picture_buffer_ids.size() >= 4; }));
    if (same_ids) {
      EXPECT_EQ(client.errors, std::vector<int32_t>{2});
      EXPECT_TRUE(client.pictures.empty());
      continue;
    }
    // Every buffer is at the client; it hands buffer 0 back three times:
    // the second is refused, and the decoder stops.
    EXPECT_EQ(client.picture_buffer_ids, (std::vector<int32_t>{0, 1, 2, 3}));
    for (int i = 0; i < 3; ++i)
      decoder->ReusePictureBuffer(0);
    decode(4, packets.size());
    EXPECT_TRUE(SettleUntil([&] { return !client.errors.empty(); }));
    EXPECT_EQ(client.picture_buffer_ids, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(client.errors, std::vector<int32_t>{2});
  }
}

// Flushes asked while decoded pictures wait for buffers the client holds
// are each answered once the buffers come back (before, two flushes in
// flight got one answer, and the second waited for ever).
TEST_F(GpuDecodeOverIpcTest, FlushesAskedWhilePicturesWaitAreEachAnswered) {
  VideoDecoderConfig stream_config;
  const std::vector<scoped_refptr<DecoderBuffer>> packets =
      ReadVideoPackets(MEDIA_GPU_TEST_DATA_DIR "/odd_161x99.ivf", &stream_config);
  ASSERT_GE(packets.size(), 8u);
  auto provider = BindProvider();
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  test::PictureReadingClient client(stub_, &decoder);
  client.reuse_buffers = false;
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
  ASSERT_EQ(Create(provider, Vp9Config(), decoder, client_receiver), true);
  // Four buffers: four pictures go out, four wait.
  for (int32_t i = 0; i < 8; ++i)
    SendPacket(decoder, i, *packets[i]);
  int answered = 0;
  for (int i = 0; i < 2; ++i)
    decoder->Flush(base::BindOnce([](int* answered) { ++*answered; }, &answered));
  EXPECT_TRUE(SettleUntil([&] { return client.pictures.size() == 4; }));
  EXPECT_EQ(client.pictures.size(), 4u);
  EXPECT_EQ(answered, 0);
  for (int32_t id : client.picture_buffer_ids)
    decoder->ReusePictureBuffer(id);
  SettleUntil([&] { return answered == 2; });
  EXPECT_EQ(client.pictures.size(), 8u);
  EXPECT_EQ(answered, 2);
  EXPECT_TRUE(client.errors.empty());
}

// A flush that cannot finish (no picture buffers came) is answered by the
// reset that ends it, before the reset's own answer.
TEST_F(GpuDecodeOverIpcTest, ResetAnswersTheFlushItEnds) {
  VideoDecoderConfig stream_config;
  const std::vector<scoped_refptr<DecoderBuffer>> packets =
      ReadVideoPackets(MEDIA_GPU_TEST_DATA_DIR "/odd_161x99.ivf", &stream_config);
  auto provider = BindProvider();
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  test::PictureReadingClient client(stub_, &decoder);
  client.assign_buffers = false;
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
  VideoDecodeAccelerator::Config config;
  config.profile = VP9PROFILE_PROFILE0;
  ASSERT_EQ(Create(provider, config, decoder, client_receiver), true);
  auto region = base::UnsafeSharedMemoryRegion::Create(packets[0]->data_size());
  memcpy(region.Map().memory(), packets[0]->data(), packets[0]->data_size());
  decoder->Decode(BitstreamBuffer(0, std::move(region), packets[0]->data_size()));
  std::vector<std::string> answers;
  auto note = [&](const char* what) {
    return base::BindOnce([](std::vector<std::string>* a, std::string w) { a->push_back(w); },
                          &answers, std::string(what));
  };
  decoder->Flush(note("flush"));
  Settle();
  EXPECT_TRUE(answers.empty());
  decoder->Reset(note("reset"));
  decoder->Flush(note("flush after"));
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"flush", "reset", "flush after"}));
}

// A client that establishes its channel again ends the old one cleanly:
// the old command buffer goes, its decoder shuts down and its provider
// refuses; the old channel's media channel goes before the new one comes.
TEST_F(GpuDecodeOverIpcTest, ReEstablishedChannelEndsItsOldCommandBuffers) {
  auto provider = BindProvider();
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  test::PictureReadingClient client(stub_, &decoder);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
  const VideoDecodeAccelerator::Config vp9 = Vp9Config();
  ASSERT_EQ(Create(provider, vp9, decoder, client_receiver), true);
  bool decoder_gone = false;
  decoder.set_disconnect_handler(base::BindOnce([](bool* gone) { *gone = true; }, &decoder_gone));
  // And a command buffer the client made over the channel's pipe, with a
  // provider associated through it.
  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffer;
  gpu::CommandBufferStub* piped_stub = nullptr;
  auto piped_provider = BindProviderOverChannel(2, &command_buffer, &piped_stub);
  ASSERT_NE(piped_stub, nullptr);
  Settle();
  ASSERT_EQ(media_channels_->GetMediaChannel(kClientId)->provider_count(), 1u);

  const base::UnguessableToken second = base::UnguessableToken::Create();
  channel_ = channel_manager_->EstablishChannel(second, kClientId, 0, false);
  stub_ = nullptr;  // Went with the old channel.
  ASSERT_TRUE(channel_);
  EXPECT_EQ(delegate_.destroyed, std::vector<int>{kClientId});
  EXPECT_EQ(media_channels_->GetMediaChannel(kClientId), nullptr);
  media_channels_->AddMediaChannel(kClientId, second);
  Settle();
  EXPECT_TRUE(decoder_gone);
  // The old channel's pipe closed, and everything associated with it.
  EXPECT_FALSE(channel_remote_.is_connected());
  EXPECT_FALSE(command_buffer.is_connected());
  EXPECT_FALSE(piped_provider.is_connected());

  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> late;
  test::PictureReadingClient late_client(nullptr, nullptr);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> late_receiver(&late_client);
  EXPECT_EQ(Create(provider, vp9, late, late_receiver), false);
  EXPECT_EQ(channel_->command_buffer_count(), 0u);
}

// The decoder hook set on the manager reaches, through the media channel
// and the provider bound on a command buffer over a pipe, every decoder
// they create: a decoder keeps its copy after the manager's hook changed
// and its media channel went, until it shuts down.
TEST_F(GpuDecodeOverIpcTest, DecodersKeepTheHookOfTheirMediaChannel) {
  bool hook_alive = false;
  struct Tracker {
    explicit Tracker(bool* alive) : alive(alive) { *alive = true; }
    ~Tracker() { *alive = false; }
    bool* const alive;
  };
  media_channels_->SetDecoderHook(
      base::BindRepeating([](Tracker*) {}, base::Owned(new Tracker(&hook_alive))));
  EXPECT_FALSE(media_channels_->GetDecoderHook().is_null());
  media_channels_->AddMediaChannel(kClientId, token_);
  media_channels_->SetDecoderHook(DecoderHook());
  EXPECT_TRUE(media_channels_->GetDecoderHook().is_null());
  EXPECT_TRUE(hook_alive) << "the media channel keeps its copy";

  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffer;
  gpu::CommandBufferStub* stub = nullptr;
  auto provider = BindProviderOverChannel(2, &command_buffer, &stub);
  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder;
  test::PictureReadingClient client(stub, &decoder);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> client_receiver(&client);
  ASSERT_EQ(Create(provider, Vp9Config(), decoder, client_receiver), true);
  media_channels_->RemoveMediaChannel(kClientId);
  Settle();
  EXPECT_TRUE(hook_alive) << "the decoder keeps its copy";
  decoder.reset();
  client_receiver.reset();
  Settle();
  EXPECT_FALSE(hook_alive);
}

// A client holds no more decoder providers and decoders than its
// channel's limits: a provider past them is closed, a decoder past them
// refused (false, its endpoints closed); what goes gives its place back,
// and the channel going gives back everything it held.
TEST_F(GpuDecodeOverIpcTest, ProvidersAndDecodersPastTheChannelsLimitsAreRefused) {
  gpu::ChannelLimits limits;
  limits.decoder_providers = 2;
  limits.decoders = 1;
  channel_manager_->set_channel_limits(limits);
  const base::UnguessableToken token = base::UnguessableToken::Create();
  stub_ = nullptr;
  channel_ = channel_manager_->EstablishChannel(token, kClientId, 0, false);
  wirra::MessagePipe pipe;
  channel_->Init(std::move(pipe.handle0), nullptr);
  channel_remote_.reset();
  channel_remote_.Bind(wirra::PendingRemote<gpu::wirram::GpuChannel>(std::move(pipe.handle1), 0));
  media_channels_->AddMediaChannel(kClientId, token);
  const scoped_refptr<gpu::ChannelBudget> budget = channel_->budget();

  wirra::AssociatedRemote<gpu::wirram::CommandBuffer> command_buffers[3];
  gpu::CommandBufferStub* stubs[3] = {};
  auto first = BindProviderOverChannel(1, &command_buffers[0], &stubs[0]);
  auto second = BindProviderOverChannel(2, &command_buffers[1], &stubs[1]);
  auto third = BindProviderOverChannel(3, &command_buffers[2], &stubs[2]);
  Settle();
  EXPECT_TRUE(first.is_connected());
  EXPECT_TRUE(second.is_connected());
  EXPECT_FALSE(third.is_connected());
  EXPECT_EQ(budget->held(gpu::ChannelBudget::Item::kDecoderProvider), 2u);

  wirra::AssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder, refused, later;
  test::PictureReadingClient client(stubs[0], &decoder);
  test::PictureReadingClient refused_client(stubs[1], &refused);
  test::PictureReadingClient later_client(stubs[1], &later);
  wirra::AssociatedReceiver<mw::GpuAcceleratedVideoDecoderClient> receiver(&client),
      refused_receiver(&refused_client), later_receiver(&later_client);
  ASSERT_EQ(Create(first, Vp9Config(), decoder, receiver), true);
  EXPECT_EQ(Create(second, Vp9Config(), refused, refused_receiver), false);
  Settle();
  EXPECT_FALSE(refused.is_connected());
  decoder.reset();
  receiver.reset();
  Settle();
  EXPECT_EQ(budget->held(gpu::ChannelBudget::Item::kDecoder), 0u);
  ASSERT_EQ(Create(second, Vp9Config(), later, later_receiver), true);
  command_buffers[1]->CreateTexture(9, 0x0DE1, 0x1909, 64, 64);
  Settle();
  EXPECT_EQ(budget->bytes(), 64u * 64u);

  channel_remote_.reset();
  Settle();
  EXPECT_EQ(channel_manager_->LookupChannel(kClientId), nullptr);
  channel_ = nullptr;
  EXPECT_EQ(budget->held(gpu::ChannelBudget::Item::kCommandBuffer), 0u);
  EXPECT_EQ(budget->held(gpu::ChannelBudget::Item::kDecoderProvider), 0u);
  EXPECT_EQ(budget->held(gpu::ChannelBudget::Item::kDecoder), 0u);
  EXPECT_EQ(budget->bytes(), 0u);
}

// A client id added twice keeps only its newest token.
TEST_F(GpuDecodeOverIpcTest, ReAddedClientDropsItsOldToken) {
  const base::UnguessableToken second = base::UnguessableToken::Create();
  gpu::GpuChannel* channel = channel_manager_->EstablishChannel(second, kClientId, 0, false);
  channel_ = channel;
  stub_ = nullptr;
  media_channels_->AddMediaChannel(kClientId, second);
  EXPECT_EQ(media_channels_->FindGpuChannelByToken(second), channel);
  EXPECT_EQ(media_channels_->FindGpuChannelByToken(token_), nullptr);
  media_channels_->RemoveMediaChannel(123);
  EXPECT_EQ(media_channels_->FindGpuChannelByToken(second), channel);
  media_channels_->RemoveMediaChannel(kClientId);
  EXPECT_EQ(media_channels_->FindGpuChannelByToken(second), nullptr);
  EXPECT_EQ(media_channels_->GetMediaChannel(kClientId), nullptr);

  // An id without a GPU channel gets a media channel that takes nothing;
  // its token finds no GPU channel, until the id is removed.
  const base::UnguessableToken lonely = base::UnguessableToken::Create();
  media_channels_->AddMediaChannel(99, lonely);
  EXPECT_NE(media_channels_->GetMediaChannel(99), nullptr);
  EXPECT_EQ(media_channels_->FindGpuChannelByToken(lonely), nullptr);
  media_channels_->RemoveMediaChannel(99);
  EXPECT_EQ(media_channels_->GetMediaChannel(99), nullptr);
}

// Writes the seed corpus of gpu_channel_fuzzer (what a client writes on its
// channel's pipe): run media_gpu_decode_unittests with
// MEDIA_GPU_CHANNEL_SEED_DIR=<dir>, --gtest_also_run_disabled_tests and
// --gtest_filter='*WriteChannelFuzzSeeds'.
TEST_F(GpuDecodeOverIpcTest, DISABLED_WriteChannelFuzzSeeds) {
  const char* dir = std::getenv("MEDIA_GPU_CHANNEL_SEED_DIR");
  ASSERT_TRUE(dir);
  // The ids a client's end gives the interfaces it associates, in the
  // order the seeds send them: command buffers 1 and 2, then the provider,
  // the decoder and the decoder's client.
  constexpr uint32_t kFirstCommandBuffer = wirra::kInterfaceIdNamespaceMask | 1;
  constexpr uint32_t kSecondCommandBuffer = wirra::kInterfaceIdNamespaceMask | 2;
  constexpr uint32_t kProvider = wirra::kInterfaceIdNamespaceMask | 3;
  constexpr uint32_t kDecoder = wirra::kInterfaceIdNamespaceMask | 4;
  constexpr uint32_t kDecoderClient = wirra::kInterfaceIdNamespaceMask | 5;
  // One proxy's messages, on the interface `id`, with the endpoints they
  // carry given `endpoint_ids` in order.
  struct Messages {
    std::vector<wirra::Message> all;
    std::vector<uint32_t> endpoint_ids;
    void Take(wirra::test::MessageCapture& capture, uint32_t id) {
      for (wirra::Message& message : capture.messages) {
        message.set_interface_id(id);
        for (uint32_t& endpoint : *message.mutable_associated_endpoint_ids()) {
          endpoint = endpoint_ids.front();
          endpoint_ids.erase(endpoint_ids.begin());
        }
        all.push_back(std::move(message));
      }
      capture.messages.clear();
      capture.responders.clear();
    }
  };
  auto write = [&](const char* name, const std::vector<wirra::Message>& messages) {
    const std::vector<uint8_t> out = wirra::test::WriteFuzzInput(0, messages);
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  };
  wirra::test::MessageCapture capture;
  gpu::wirram::GpuChannel::Proxy_ channel(&capture);
  gpu::wirram::CommandBuffer::Proxy_ command_buffer(&capture);
  mw::GpuAcceleratedVideoDecoderProvider::Proxy_ provider(&capture);
  mw::GpuAcceleratedVideoDecoder::Proxy_ decoder(&capture);
  auto create_command_buffer = [&](Messages& m, int32_t route, uint32_t id) {
    wirra::PendingAssociatedRemote<gpu::wirram::CommandBuffer> remote;
    channel.CreateCommandBuffer(route, remote.InitWithNewEndpointAndPassReceiver(),
                                base::DoNothing());
    m.endpoint_ids = {id};
    m.Take(capture, 0);
  };
  // A decoder made on command buffer 1, fed everything but packets.
  auto make_decoder = [&](Messages& m) {
    create_command_buffer(m, 1, kFirstCommandBuffer);
    wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderProvider> provider_remote;
    command_buffer.BindMediaReceiver(provider_remote.InitWithNewEndpointAndPassReceiver());
    command_buffer.CreateTexture(1, 0x0DE1, 0x1908, 160, 120);
    m.endpoint_ids = {kProvider};
    m.Take(capture, kFirstCommandBuffer);
    wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder_remote;
    wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient> client;
    (void)client.InitWithNewEndpointAndPassReceiver();
    provider.CreateAcceleratedVideoDecoder(test::IpcDecodeHarness::Vp9Config(gfx::Size(160, 120)),
                                           decoder_remote.InitWithNewEndpointAndPassReceiver(),
                                           std::move(client), base::DoNothing());
    m.endpoint_ids = {kDecoder, kDecoderClient};
    m.Take(capture, kProvider);
    std::vector<mw::PictureBufferAssignmentPtr> buffers;
    buffers.push_back(mw::PictureBufferAssignment::New(0, std::vector<uint32_t>{1, 1, 1}));
    decoder.AssignPictureBuffers(std::move(buffers));
    decoder.ReusePictureBuffer(0);
    m.Take(capture, kDecoder);
  };
  {
    Messages m;
    create_command_buffer(m, 1, kFirstCommandBuffer);
    command_buffer.CreateTexture(1, 0x0DE1, 0x1909, 4, 4);
    command_buffer.ReadTexture(1, 4, 4, base::DoNothing());
    command_buffer.ReadTexture(2, 1, 1, base::DoNothing());
    command_buffer.CreateTexture(0, 0x0DE1, 0x1909, 4, 4);
    m.Take(capture, kFirstCommandBuffer);
    write("command_buffer_textures", m.all);
  }
  {
    Messages m;
    create_command_buffer(m, 1, kFirstCommandBuffer);
    create_command_buffer(m, 1, kSecondCommandBuffer);
    channel.DestroyCommandBuffer(1, base::DoNothing());
    channel.DestroyCommandBuffer(7, base::DoNothing());
    m.Take(capture, 0);
    create_command_buffer(m, -1, wirra::kInterfaceIdNamespaceMask | 9);
    write("command_buffers_made_and_destroyed", m.all);
  }
  {
    Messages m;
    make_decoder(m);
    decoder.Flush(base::DoNothing());
    decoder.Reset(base::DoNothing());
    m.Take(capture, kDecoder);
    channel.DestroyCommandBuffer(1, base::DoNothing());
    m.Take(capture, 0);
    decoder.Flush(base::DoNothing());
    m.Take(capture, kDecoder);
    write("decoder_without_packets", m.all);
  }
  {
    // The packet's memory travels as a handle, which the fuzz input can only
    // give as a message pipe: the decoder refuses it.
    Messages m;
    make_decoder(m);
    decoder.Decode(BitstreamBuffer(0, base::UnsafeSharedMemoryRegion::Create(16), 16, 0,
                                   base::TimeDelta()));
    decoder.Flush(base::DoNothing());
    m.Take(capture, kDecoder);
    write("decoder_with_a_packet", m.all);
  }
  // The seeds below are of the fuzz target's limits.
  const gpu::ChannelLimits limits = test::FuzzChannelLimits();
  {
    // Texels of four bytes are refused: the pipe closes.
    Messages m;
    create_command_buffer(m, 1, kFirstCommandBuffer);
    command_buffer.CreateTexture(1, 0x0DE1, 0x1909, 4, 4);
    command_buffer.CreateTexture(2, 0x0DE1, 0x8058, 4, 4);
    command_buffer.ReadTexture(2, 4, 4, base::DoNothing());
    command_buffer.CreateTexture(3, 0x0DE1, 0x93A1, 4, 4);
    m.Take(capture, kFirstCommandBuffer);
    write("four_byte_texel_formats", m.all);
  }
  {
    // Two command buffers' textures fill the budget; one more texel passes it.
    Messages m;
    create_command_buffer(m, 1, kFirstCommandBuffer);
    create_command_buffer(m, 2, kSecondCommandBuffer);
    const int side = 1024;
    const int rows = static_cast<int>(limits.texture_bytes / side / 2);
    command_buffer.CreateTexture(1, 0x0DE1, 0x1909, side, rows);
    m.Take(capture, kFirstCommandBuffer);
    command_buffer.CreateTexture(1, 0x0DE1, 0x1909, side, rows);
    command_buffer.ReadTexture(1, side, 1, base::DoNothing());
    command_buffer.CreateTexture(2, 0x0DE1, 0x1909, 1, 1);
    m.Take(capture, kSecondCommandBuffer);
    write("textures_at_and_past_the_budget", m.all);
  }
  {
    // One command buffer more than the limit, then one goes and another
    // takes its place.
    Messages m;
    for (uint32_t i = 0; i <= limits.command_buffers; ++i)
      create_command_buffer(m, static_cast<int32_t>(i), wirra::kInterfaceIdNamespaceMask | (10 + i));
    channel.DestroyCommandBuffer(0, base::DoNothing());
    m.Take(capture, 0);
    create_command_buffer(m, 99, wirra::kInterfaceIdNamespaceMask | 9);
    write("command_buffers_past_the_limit", m.all);
  }
  {
    // Providers and decoders past their limits, on one command buffer.
    Messages m;
    create_command_buffer(m, 1, kFirstCommandBuffer);
    uint32_t next_id = 20;
    std::vector<uint32_t> providers;
    for (uint32_t i = 0; i <= limits.decoder_providers; ++i) {
      wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderProvider> provider_remote;
      command_buffer.BindMediaReceiver(provider_remote.InitWithNewEndpointAndPassReceiver());
      providers.push_back(wirra::kInterfaceIdNamespaceMask | next_id++);
      m.endpoint_ids = {providers.back()};
      m.Take(capture, kFirstCommandBuffer);
    }
    for (uint32_t i = 0; i <= limits.decoders; ++i) {
      wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoder> decoder_remote;
      wirra::PendingAssociatedRemote<mw::GpuAcceleratedVideoDecoderClient> client;
      (void)client.InitWithNewEndpointAndPassReceiver();
      provider.CreateAcceleratedVideoDecoder(test::IpcDecodeHarness::Vp9Config(),
                                             decoder_remote.InitWithNewEndpointAndPassReceiver(),
                                             std::move(client), base::DoNothing());
      m.endpoint_ids = {wirra::kInterfaceIdNamespaceMask | next_id,
                        wirra::kInterfaceIdNamespaceMask | (next_id + 1)};
      next_id += 2;
      m.Take(capture, providers[i % 2]);
    }
    write("decoders_past_the_limit", m.all);
  }
  {
    // Picture buffers naming one texture twice, in planes and in buffers.
    Messages m;
    make_decoder(m);
    command_buffer.CreateTexture(2, 0x0DE1, 0x1908, 160, 120);
    command_buffer.CreateTexture(3, 0x0DE1, 0x1908, 160, 120);
    m.Take(capture, kFirstCommandBuffer);
    std::vector<mw::PictureBufferAssignmentPtr> buffers;
    buffers.push_back(mw::PictureBufferAssignment::New(0, std::vector<uint32_t>{1, 2, 3}));
    buffers.push_back(mw::PictureBufferAssignment::New(1, std::vector<uint32_t>{1, 2, 3}));
    decoder.AssignPictureBuffers(std::move(buffers));
    m.Take(capture, kDecoder);
    write("repeated_picture_textures", m.all);
  }
  {
    Messages m;
    create_command_buffer(m, 3, kFirstCommandBuffer);
    wirra::PendingAssociatedRemote<wirra_base::wirram::NamedAssociatedInterface> other;
    command_buffer.BindMediaReceiver(wirra::GenericPendingAssociatedReceiver(
        "media.wirram.SomethingElse", other.InitWithNewEndpointAndPassReceiver().PassHandle()));
    m.endpoint_ids = {kProvider};
    m.Take(capture, kFirstCommandBuffer);
    write("another_interface", m.all);
  }
}

}  // namespace
}  // namespace media

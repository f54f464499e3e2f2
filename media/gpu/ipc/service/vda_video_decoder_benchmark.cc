// Decoding a VP9 stream over IPC (client, provider and decoder interfaces
// to the GPU service's decode accelerator on its main and IO threads,
// pictures read back from the client's textures) and through the VDA
// video decoder over the libvpx accelerator (GPU thread hop, picture
// buffers, textures, frames), against libvpx called directly on the same
// packets, in frames per second.

#include <stdint.h>

#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/check_op.h"
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "media/gpu/ipc/service/vda_video_decoder.h"
#include "media/gpu/test/decoded_planes.h"
#include "media/gpu/test/ipc_decode_harness.h"
#include "media_gpu/cpu_texture_command_buffer_helper.h"
#include "media_gpu/vpx_video_decode_accelerator.h"

namespace media {
namespace {

constexpr int kFrames = 60;

// A moving gradient encoded as VP9 in real-time mode, one packet a frame.
std::vector<scoped_refptr<DecoderBuffer>> EncodeStream(int width, int height) {
  vpx_codec_enc_cfg_t cfg;
  CHECK_EQ(vpx_codec_enc_config_default(vpx_codec_vp9_cx(), &cfg, 0), VPX_CODEC_OK);
  cfg.g_w = width;
  cfg.g_h = height;
  cfg.g_timebase = {1, 30};
  // In kilobits per second, scaled with the area: 640x360 gives 230400 / 500 = 460.
  cfg.rc_target_bitrate = width * height / 500;
  // Without lookahead each encode call returns its own packet. The timestamp below is computed
  // from f, so delayed output would be stamped with the wrong frame, and frames held back would be
  // lost because the encoder is not flushed at the end.
  cfg.g_lag_in_frames = 0;
  cfg.kf_max_dist = 30;
  vpx_codec_ctx_t codec;
  CHECK_EQ(vpx_codec_enc_init(&codec, vpx_codec_vp9_cx(), &cfg, 0), VPX_CODEC_OK);
  vpx_codec_control(&codec, VP8E_SET_CPUUSED, 8);
  vpx_image_t* img = vpx_img_alloc(nullptr, VPX_IMG_FMT_I420, width, height, 16);
  std::vector<scoped_refptr<DecoderBuffer>> packets;
  for (int f = 0; f < kFrames; ++f) {
    for (int p = 0; p < 3; ++p) {
      // Chroma planes are half size, rounded up so that odd sizes keep their last column and row:
      // a width of 5 gives 3.
      const int w = p ? (width + 1) / 2 : width, h = p ? (height + 1) / 2 : height;
      for (int y = 0; y < h; ++y) {
        // The cast wraps modulo 256: in plane 1 at x = 100, y = 50, frame 10, (100 + 50 + 30) * 2
        // = 360 is stored as 104. Rows are addressed by stride, which alignment can make larger
        // than w.
        for (int x = 0; x < w; ++x)
          img->planes[p][y * img->stride[p] + x] = static_cast<uint8_t>((x + y + f * 3) * (p + 1));
      }
    }
    CHECK_EQ(vpx_codec_encode(&codec, img, f, 1, 0, VPX_DL_REALTIME), VPX_CODEC_OK);
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_codec_cx_pkt_t* pkt = vpx_codec_get_cx_data(&codec, &iter)) {
      if (pkt->kind != VPX_CODEC_CX_FRAME_PKT)
        continue;
      // The packet's memory belongs to the encoder and lasts only until the next encode call, so
      // it is copied.
      auto buffer = DecoderBuffer::CopyFrom(static_cast<const uint8_t*>(pkt->data.frame.buf),
                                            pkt->data.frame.sz);
      buffer->set_timestamp(base::Milliseconds(33 * f));
      buffer->set_is_key_frame(pkt->data.frame.flags & VPX_FRAME_IS_KEY);
      packets.push_back(std::move(buffer));
    }
  }
  vpx_img_free(img);
  vpx_codec_destroy(&codec);
  return packets;
}

class NullMediaLog : public MediaLog {};

// Encoding stays outside the timed loop; one iteration decodes the whole stream, and DoNotOptimize
// keeps the compiler from discarding the unused result.
void BM_DirectLibvpx(benchmark::State& state) {
  const auto packets = EncodeStream(state.range(0), state.range(1));
  for (auto _ : state)
    benchmark::DoNotOptimize(test::DecodeWithLibvpx(packets, true));
  state.SetItemsProcessed(state.iterations() * packets.size());
}

// Keeps up to the decoder's limit of decodes in flight, then the end of
// stream, and quits once everything is answered.
class DecodeDriver {
 public:
  DecodeDriver(VideoDecoder* decoder, const std::vector<scoped_refptr<DecoderBuffer>>* packets)
      : decoder_(decoder), packets_(packets) {}

  // Good for one run only, since next_ and done_ are not rewound. quit_ is set before the first
  // Pump so that it is ready whenever the last answer comes.
  void Run() {
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    Pump();
    loop.Run();
  }

 private:
  void Pump() {
    // With 60 packets next_ goes from 0 to 61: indices 0 to 59 are packets, 60 becomes the end of
    // stream, and 61 ends the loop for good.
    while (in_flight_ < decoder_->GetMaxDecodeRequests() && next_ <= packets_->size()) {
      scoped_refptr<DecoderBuffer> b =
          next_ < packets_->size() ? (*packets_)[next_] : DecoderBuffer::CreateEOSBuffer();
      ++next_;
      ++in_flight_;
      // Unretained holds because Run returns only after the last answer, so the driver is still
      // there for each callback.
      decoder_->Decode(std::move(b), base::BindOnce(&DecodeDriver::OnDecoded, base::Unretained(this)));
    }
  }
  void OnDecoded(DecoderStatus status) {
    CHECK(status.is_ok());
    --in_flight_;
    // The extra one is the end of stream, so 60 packets need 61 answers.
    if (++done_ == packets_->size() + 1)
      std::move(quit_).Run();
    else
      Pump();
  }

  VideoDecoder* const decoder_;
  const std::vector<scoped_refptr<DecoderBuffer>>* const packets_;
  size_t next_ = 0, done_ = 0;
  int in_flight_ = 0;
  base::OnceClosure quit_;
};

// An iteration times creation, initialization, decoding and teardown together; the GPU thread,
// texture helper and packets are set up once.
void BM_AcceleratedDecoder(benchmark::State& state) {
  const auto packets = EncodeStream(state.range(0), state.range(1));
  base::test::TaskEnvironment env;
  base::Thread gpu("gpu");
  CHECK(gpu.Start());
  auto textures = base::MakeRefCounted<CpuTextureCommandBufferHelper>(
      gpu.task_runner(), base::MakeRefCounted<gpu::TextureStore>());
  const gfx::Size size(state.range(0), state.range(1));
  const VideoDecoderConfig config(VideoCodec::kVP9, VP9PROFILE_PROFILE0,
                                  VideoDecoderConfig::AlphaMode::kIsOpaque,
                                  VideoColorSpace::REC601(), VideoTransformation(), size,
                                  gfx::Rect(size), size, {});
  size_t frames = 0;
  for (auto _ : state) {
    std::unique_ptr<VideoDecoder> decoder = VdaVideoDecoder::Create(
        base::SequencedTaskRunner::GetCurrentDefault(), gpu.task_runner(),
        std::make_unique<NullMediaLog>(), gfx::ColorSpace::CreateSRGB(),
        VideoDecodeAccelerator::OutputMode::kAllocate,
        VpxVideoDecodeAccelerator::GetCapabilities(),
        base::BindOnce([](scoped_refptr<CpuTextureCommandBufferHelper> t) {
          return scoped_refptr<CommandBufferHelper>(t);
        }, textures),
        base::BindRepeating(
            [](scoped_refptr<CpuTextureCommandBufferHelper> t, scoped_refptr<CommandBufferHelper>,
               VideoDecodeAccelerator::Client* client, MediaLog*,
               const VideoDecodeAccelerator::Config& c) {
              // The helper argument is ignored: the bound one supplies the texture store handed to
              // the accelerator.
              return VpxVideoDecodeAccelerator::Create(c, client, t->textures());
            },
            textures));
    base::RunLoop init;
    decoder->Initialize(
        config, false,
        base::BindOnce([](base::OnceClosure q, DecoderStatus s) {
          CHECK(s.is_ok());
          std::move(q).Run();
        }, init.QuitClosure()),
        base::BindRepeating([](size_t* n, scoped_refptr<VideoFrame>) { ++*n; }, &frames),
        base::DoNothing());
    init.Run();
    DecodeDriver(decoder.get(), &packets).Run();
    decoder.reset();
    // Teardown finishes on the GPU thread, so that thread is drained first and then anything it
    // posted back here, keeping one iteration's leftovers out of the next.
    gpu.FlushForTesting();
    env.RunUntilIdle();
  }
  // A picture lost on the way would make the decoder look faster, so the frame count must match
  // the packet count.
  CHECK_EQ(frames, state.iterations() * packets.size());
  state.SetItemsProcessed(state.iterations() * packets.size());
  gpu.Stop();
}

void BM_DecodeOverIpc(benchmark::State& state) {
  const auto packets = EncodeStream(state.range(0), state.range(1));
  test::IpcDecodeHarness gpu;
  auto provider = gpu.BindProvider();
  VideoDecodeAccelerator::Config config;
  config.profile = VP9PROFILE_PROFILE0;
  config.initial_expected_coded_size = gfx::Size(state.range(0), state.range(1));
  size_t pictures = 0;
  for (auto _ : state) {
    wirra::AssociatedRemote<wirram::GpuAcceleratedVideoDecoder> decoder;
    test::PictureReadingClient client(gpu.stub_, &decoder);
    wirra::AssociatedReceiver<wirram::GpuAcceleratedVideoDecoderClient> receiver(&client);
    // Both a missing answer and a refusal count as false and stop the run.
    CHECK(gpu.Create(provider, config, decoder, receiver).value_or(false));
    gpu.DecodeAll(decoder, packets);
    pictures += client.pictures.size();
    // Both ends close before Settle, and client is still in scope while the remaining work runs.
    decoder.reset();
    receiver.reset();
    gpu.Settle();
  }
  CHECK_EQ(pictures, state.iterations() * packets.size());
  state.SetItemsProcessed(state.iterations() * packets.size());
}

// Real time is used because decoding can happen on other threads, whose work the main thread's CPU
// time would miss.
BENCHMARK(BM_DirectLibvpx)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcceleratedDecoder)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeOverIpc)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace media

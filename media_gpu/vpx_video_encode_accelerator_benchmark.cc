// Encoding 640x360 frames: through an encoder over IPC (provider and
// encoder on a pool thread, the client on this thread, frames and buffers
// in shared memory: copied there, or made there), through the accelerator called directly, and with
// libvpx called directly with the same settings. Items are frames.

#include <stdint.h>
#include <string.h>

#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <vpx/vp8cx.h>
#include <vpx/vpx_encoder.h>

#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/read_only_shared_memory_region.h"
#include "base/memory/writable_shared_memory_region.h"
#include "base/task/thread_pool.h"
#include "base/test/task_environment.h"
#include "media/base/bitstream_buffer.h"
#include "media/base/video_encoder_info.h"
#include "media/gpu/test/encoded_frames.h"
#include "media_gpu/gpu_video_encode_accelerator_factory.h"
#include "media_gpu/vpx_video_encode_accelerator.h"
#include "media_gpu/wirra_video_encode_accelerator_provider.h"
#include "wirra/public/cpp/bindings/associated_receiver.h"
#include "wirra/public/cpp/bindings/receiver.h"

namespace media {
namespace {

// Compares three routes to the same encoding work. On each route every timed iteration builds a
// new encoder, pushes the same 60 frames through it and tears it down, so setup and the opening
// key frame are part of the cost. The frames are built once, before timing starts, and shared by
// the benchmarks. The two accelerator routes take their settings from one config and keep four
// output buffers circulating through a client, while the libvpx route repeats those settings by
// hand, so a change to one has to be made in the other.
constexpr gfx::Size kSize(640, 360);
constexpr int kFrames = 60;
constexpr uint32_t kBitrate = 1500000;
constexpr uint32_t kFramerate = 30;

// Built on the first call and kept for the life of the process: the static is a plain pointer, so
// no destructor runs at exit. The benchmarks call this before their timing loop to keep frame
// generation out of the measurement.
const std::vector<scoped_refptr<VideoFrame>>& Frames() {
  static const std::vector<scoped_refptr<VideoFrame>>* frames = [] {
    auto* list = new std::vector<scoped_refptr<VideoFrame>>();
    for (int i = 0; i < kFrames; ++i)
      list->push_back(test::MovingPatternFrame(kSize, i, base::Milliseconds(33 * i)));
    return list;
  }();
  return *frames;
}

// The same frames in read-only shared memory, as a capturer's pool gives
// them: the frame's region travels instead of a copy of its pixels.
const std::vector<scoped_refptr<VideoFrame>>& SharedMemoryFrames() {
  static const std::vector<scoped_refptr<VideoFrame>>* frames = [] {
    auto* list = new std::vector<scoped_refptr<VideoFrame>>();
    const size_t size = VideoFrame::AllocationSize(PIXEL_FORMAT_I420, kSize);
    for (const scoped_refptr<VideoFrame>& source : Frames()) {
      base::WritableSharedMemoryRegion writable = base::WritableSharedMemoryRegion::Create(size);
      base::WritableSharedMemoryMapping pixels = writable.Map();
      auto* out = static_cast<uint8_t*>(pixels.memory());
      // Packs the three planes back to back, dropping any stride padding of the source: 640x360
      // gives 230400 bytes of Y, then 57600 each of U and V. The frame wrapped around this memory
      // below is given one base pointer and no strides, so the rows must be tight.
      for (size_t p = 0; p < 3; ++p) {
        for (size_t y = 0; y < source->rows(p); ++y) {
          memcpy(out, source->data(p) + y * static_cast<size_t>(source->stride(p)),
                 source->row_bytes(p));
          out += source->row_bytes(p);
        }
      }
      // Consumes the writable region, so the pixels have to be written by now. The read-only
      // region it returns shares the same memory.
      base::ReadOnlySharedMemoryRegion region =
          base::WritableSharedMemoryRegion::ConvertToReadOnly(std::move(writable));
      base::ReadOnlySharedMemoryMapping mapping = region.Map();
      scoped_refptr<VideoFrame> frame = VideoFrame::WrapExternalData(
          PIXEL_FORMAT_I420, kSize, gfx::Rect(kSize), kSize,
          static_cast<const uint8_t*>(mapping.memory()), size, source->timestamp());
      CHECK(frame);
      // Hands the region and mapping to the frame, which points into that mapping and so needs it
      // for as long as it lives. Moving the mapping does not remap it, so the data pointer taken
      // above stays valid.
      frame->BackWithOwnedSharedMemory(std::move(region), std::move(mapping));
      list->push_back(std::move(frame));
    }
    return list;
  }();
  return *frames;
}

VideoEncodeAccelerator::Config BenchConfig(bool vp9) {
  return VideoEncodeAccelerator::Config(PIXEL_FORMAT_I420, kSize,
                                        vp9 ? VP9PROFILE_PROFILE0 : VP8PROFILE_ANY,
                                        Bitrate::ConstantBitrate(kBitrate), kFramerate);
}

// libvpx with the accelerator's settings: one thread, real time, no
// look-ahead, constant bitrate.
void BM_LibvpxDirect(benchmark::State& state) {
  const bool vp9 = state.range(0) != 0;
  // Builds the frames now so that the first iteration does not pay for it.
  Frames();
  size_t bytes = 0;
  for (auto _ : state) {
    vpx_codec_iface_t* iface = vp9 ? vpx_codec_vp9_cx() : vpx_codec_vp8_cx();
    vpx_codec_enc_cfg_t cfg;
    CHECK_EQ(vpx_codec_enc_config_default(iface, &cfg, 0), VPX_CODEC_OK);
    cfg.g_w = kSize.width();
    cfg.g_h = kSize.height();
    cfg.g_threads = 1;
    // With no look-ahead and no frame dropping, each encode call yields its own picture, so the
    // loop below needs no final flush with a null image.
    cfg.g_lag_in_frames = 0;
    cfg.rc_dropframe_thresh = 0;
    cfg.rc_end_usage = VPX_CBR;
    // libvpx counts in kbit/s, the accelerator's config in bit/s: 1500000 becomes 1500.
    cfg.rc_target_bitrate = kBitrate / 1000;
    cfg.rc_min_quantizer = 2;
    cfg.rc_max_quantizer = 56;
    // Timestamps are in microseconds, so a frame at 30 fps lasts 1000000 / 30 = 33333 units.
    cfg.g_timebase = {1, 1000000};
    vpx_codec_ctx_t codec;
    CHECK_EQ(vpx_codec_enc_init(&codec, iface, &cfg, 0), VPX_CODEC_OK);
    vpx_codec_control(&codec, VP8E_SET_CPUUSED, vp9 ? 7 : 8);
    vpx_codec_pts_t pts = 0;
    for (const scoped_refptr<VideoFrame>& frame : Frames()) {
      vpx_image_t image;
      // Wraps the frame's memory without copying. The wrap assumes contiguous planes, so the real
      // plane pointers and strides are put in afterwards.
      vpx_img_wrap(&image, VPX_IMG_FMT_I420, kSize.width(), kSize.height(), 1,
                   const_cast<uint8_t*>(frame->data(0)));
      for (size_t p = 0; p < 3; ++p) {
        image.planes[p] = const_cast<uint8_t*>(frame->data(p));
        image.stride[p] = frame->stride(p);
      }
      CHECK_EQ(vpx_codec_encode(&codec, &image, pts, 1000000 / kFramerate, 0, VPX_DL_REALTIME),
               VPX_CODEC_OK);
      pts += 1000000 / kFramerate;
      // A null iterator starts a new walk over the packets of this encode call; packets that are
      // not frame data are skipped.
      vpx_codec_iter_t iter = nullptr;
      while (const vpx_codec_cx_pkt_t* packet = vpx_codec_get_cx_data(&codec, &iter)) {
        if (packet->kind == VPX_CODEC_CX_FRAME_PKT)
          bytes += packet->data.frame.sz;
      }
    }
    vpx_codec_destroy(&codec);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// Hands each buffer straight back without reading its payload, so only the encoder's work is
// timed. It takes a pointer to the encoder pointer because the client must exist before the
// encoder it is passed to.
class CountingClient : public VideoEncodeAccelerator::Client {
 public:
  explicit CountingClient(VideoEncodeAccelerator** encoder) : encoder_(encoder) {}
  // Only allocates; a buffer's id is its index in regions_. Handing buffers over has to wait,
  // because the caller's encoder pointer is set only after creation returns.
  void RequireBitstreamBuffers(unsigned int, const gfx::Size&, size_t size) override {
    for (int32_t id = 0; id < 4; ++id)
      regions_.push_back(base::UnsafeSharedMemoryRegion::Create(size));
  }
  void BitstreamBufferReady(int32_t id, const BitstreamBufferMetadata& metadata) override {
    bytes += metadata.payload_size_bytes;
    Give(id);
  }
  // Aborts, since an encoder that has failed ignores further calls and would give a meaninglessly
  // fast result.
  void NotifyError(VideoEncodeAccelerator::Error) override { CHECK(false); }
  // Passes on a duplicate handle, so regions_ keeps its own and the same memory can be given
  // again.
  void Give(int32_t id) {
    const size_t size = regions_[id].GetSize();
    (*encoder_)->UseOutputBitstreamBuffer(BitstreamBuffer(id, regions_[id].Duplicate(), size));
  }
  size_t bytes = 0;

 private:
  VideoEncodeAccelerator** encoder_;
  std::vector<base::UnsafeSharedMemoryRegion> regions_;
};

// The accelerator without IPC.
void BM_AcceleratorDirect(benchmark::State& state) {
  const bool vp9 = state.range(0) != 0;
  Frames();
  VideoEncodeAccelerator* current = nullptr;
  CountingClient client(&current);
  for (auto _ : state) {
    std::unique_ptr<VideoEncodeAccelerator> encoder =
        GpuVideoEncodeAcceleratorFactory::CreateVEA(BenchConfig(vp9), &client, {}, {}, {},
                                                    nullptr);
    CHECK(encoder);
    // Must come before the first Give, which calls the encoder through this pointer.
    current = encoder.get();
    for (int32_t id = 0; id < 4; ++id)
      client.Give(id);
    for (const scoped_refptr<VideoFrame>& frame : Frames())
      encoder->Encode(frame, false);
  }
  benchmark::DoNotOptimize(client.bytes);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

class NullLog : public wirram::MediaLog {
  void AddLogRecord(std::unique_ptr<MediaLogRecord>) override {}
};

// A client over real pipes; each buffer goes back once read. Argument 1:
// the frames are in shared memory already.
void BM_OverIpc(benchmark::State& state) {
  const bool vp9 = state.range(0) != 0;
  const std::vector<scoped_refptr<VideoFrame>>& frames =
      state.range(1) ? SharedMemoryFrames() : Frames();
  // Must exist before the pipes and the pool's task runner below, which depend on its task
  // environment.
  base::test::TaskEnvironment env;
  wirra::Remote<wirram::VideoEncodeAcceleratorProvider> provider;
  WirraVideoEncodeAcceleratorProvider::Create(
      provider.BindNewPipeAndPassReceiver(),
      base::BindRepeating(&GpuVideoEncodeAcceleratorFactory::CreateVEA), {}, {}, {},
      base::ThreadPool::CreateSingleThreadTaskRunner({}));
  NullLog log;
  size_t bytes = 0;
  for (auto _ : state) {
    wirra::Remote<wirram::VideoEncodeAccelerator> encoder;
    provider->CreateVideoEncodeAccelerator(encoder.BindNewPipeAndPassReceiver());
    test::RecordingEncoderClient client;
    client.recycle_into = &encoder;
    // Declared after the client it points to, so it is destroyed first and no message can reach a
    // dead client.
    wirra::AssociatedReceiver<wirram::VideoEncodeAcceleratorClient> receiver(&client);
    wirra::PendingRemote<wirram::MediaLog> pending_log;
    wirra::Receiver<wirram::MediaLog> log_receiver(&log,
                                                   pending_log.InitWithNewPipeAndPassReceiver());
    wirram::VideoEncodeAcceleratorAsyncWaiter waiter(encoder.get());
    CHECK(waiter.Initialize(BenchConfig(vp9), receiver.BindNewEndpointAndPassRemote(),
                            std::move(pending_log)));
    // The buffer size arrives in a message to the client, so wait for it before providing the four
    // buffers.
    client.WaitUntil([&] { return client.output_buffer_size != 0; });
    for (int32_t id = 0; id < 4; ++id)
      client.ProvideBuffer(encoder, id);
    for (const scoped_refptr<VideoFrame>& frame : frames)
      encoder->Encode(frame, false, base::DoNothing());
    // Encode calls return at once and their replies are ignored, so this blocking flush is what
    // brings the encoding itself into the measured time. It also has to precede the check that all
    // 60 outputs arrived.
    CHECK(waiter.Flush());
    CHECK_EQ(client.outputs.size(), static_cast<size_t>(kFrames));
    for (const auto& output : client.outputs)
      bytes += output.metadata.payload_size_bytes;
  }
  benchmark::DoNotOptimize(bytes);
  // Closes the provider's pipe and lets the resulting teardown tasks run while the task
  // environment still exists.
  provider.reset();
  env.RunUntilIdle();
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// Argument 0 is VP8 and 1 is VP9. Wall-clock time is used throughout because the IPC route encodes
// on another thread, whose work this thread's CPU time would miss.
BENCHMARK(BM_LibvpxDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AcceleratorDirect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OverIpc)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace media

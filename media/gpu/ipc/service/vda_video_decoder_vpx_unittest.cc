// The VDA video decoder over the libvpx accelerator on a GPU thread of its
// own: the frames of the committed VP9 files come out with exactly the
// pixels libvpx gives when called directly, one decode at a time, and with
// as many in flight as the decoder takes while the size changes.

#include <stdint.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "base/threading/thread.h"
#include "media/base/test/packet_file_demuxer.h"
#include "media/gpu/ipc/service/vda_video_decoder.h"
#include "media/gpu/test/decoded_planes.h"
#include "media_gpu/cpu_texture_command_buffer_helper.h"
#include "media_gpu/vpx_video_decode_accelerator.h"

namespace media {
namespace {

class NullMediaLog : public MediaLog {};

struct StreamCase {
  const char* path;
  // At least 1: the test passes `in_flight - 1` on as a size_t, and 0 would wrap to a huge
  // allowance that never waits.
  size_t in_flight;
};

class VdaVideoDecoderVpxTest : public testing::TestWithParam<StreamCase> {};

INSTANTIATE_TEST_SUITE_P(
    Streams,
    VdaVideoDecoderVpxTest,
    testing::Values(StreamCase{MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm", 1},
                    StreamCase{MEDIA_GPU_TEST_DATA_DIR "/grow_early.ivf", 2},
                    StreamCase{MEDIA_GPU_TEST_DATA_DIR "/resize.ivf", 2},
                    StreamCase{MEDIA_GPU_TEST_DATA_DIR "/resize.ivf", 4},
                    StreamCase{MEDIA_GPU_TEST_DATA_DIR "/odd_161x99.ivf", 4}));

TEST_P(VdaVideoDecoderVpxTest, FramesMatchDirectDecoding) {
  // Comes first because the run loops and the default task runner used below need a task
  // environment on this thread.
  base::test::TaskEnvironment env;
  test::PacketFileDemuxer demuxer(GetParam().path);
  test::PacketFileStream* stream = demuxer.stream(DemuxerStream::VIDEO);
  ASSERT_TRUE(stream);
  std::vector<scoped_refptr<DecoderBuffer>> packets;
  // Reads one packet per run loop, each loop ending when the read's callback quits it. The end of
  // stream buffer ends the reading and is not kept, so `packets` holds data packets only.
  for (;;) {
    base::RunLoop loop;
    scoped_refptr<DecoderBuffer> got;
    stream->Read(base::BindOnce(
        [](scoped_refptr<DecoderBuffer>* out, base::OnceClosure quit, DemuxerStream::Status,
           scoped_refptr<DecoderBuffer> b) {
          *out = std::move(b);
          std::move(quit).Run();
        },
        &got, loop.QuitClosure()));
    loop.Run();
    if (got->end_of_stream())
      break;
    packets.push_back(got);
  }
  const std::vector<test::DecodedPlanes> expected = test::DecodeWithLibvpx(packets, true);
  // One picture per packet, which lets the checks at the end pair frame i with packet i's
  // timestamp.
  ASSERT_EQ(expected.size(), packets.size());

  base::Thread gpu("gpu");
  ASSERT_TRUE(gpu.Start());
  // The test keeps its own reference, so the texture store can still be examined after the decoder
  // is gone.
  auto textures = base::MakeRefCounted<CpuTextureCommandBufferHelper>(
      gpu.task_runner(), base::MakeRefCounted<gpu::TextureStore>());
  // This thread is the decoder's parent sequence and `gpu` its GPU one. Both callbacks hold the
  // same helper, and the accelerator is created on that helper's texture store, so the pictures it
  // makes are the ones ReadPlanes finds.
  std::unique_ptr<VideoDecoder> decoder = VdaVideoDecoder::Create(
      base::SequencedTaskRunner::GetCurrentDefault(), gpu.task_runner(),
      std::make_unique<NullMediaLog>(), gfx::ColorSpace::CreateSRGB(),
      VideoDecodeAccelerator::OutputMode::kAllocate, VpxVideoDecodeAccelerator::GetCapabilities(),
      base::BindOnce([](scoped_refptr<CpuTextureCommandBufferHelper> t) {
        return scoped_refptr<CommandBufferHelper>(t);
      }, textures),
      base::BindRepeating(
          [](scoped_refptr<CpuTextureCommandBufferHelper> t, scoped_refptr<CommandBufferHelper>,
             VideoDecodeAccelerator::Client* client, MediaLog*,
             const VideoDecodeAccelerator::Config& config) {
            return VpxVideoDecodeAccelerator::Create(config, client, t->textures());
          },
          textures));

  std::vector<test::DecodedPlanes> got;
  std::vector<base::TimeDelta> timestamps;
  {
    base::RunLoop loop;
    // Stays empty until the callback sets it, so the check below fails on a missing answer as well
    // as on a refusal.
    std::optional<bool> ok;
    decoder->Initialize(
        stream->video_config, false,
        base::BindOnce([](std::optional<bool>* ok, base::OnceClosure quit,
                          DecoderStatus s) { *ok = s.is_ok(); std::move(quit).Run(); },
                       &ok, loop.QuitClosure()),
        base::BindRepeating(
            [](CpuTextureCommandBufferHelper* t, std::vector<test::DecodedPlanes>* out,
               std::vector<base::TimeDelta>* ts, scoped_refptr<VideoFrame> frame) {
              // The pixels are copied here because nothing keeps the frame once this callback
              // returns.
              out->push_back(test::ReadPlanes(*t, *frame));
              ts->push_back(frame->timestamp());
            },
            base::Unretained(textures.get()), &got, &timestamps),
        base::DoNothing());
    loop.Run();
    ASSERT_EQ(ok, true);
  }
  // Up to `in_flight` decodes at once; the end of stream after them.
  std::vector<DecoderStatus::Codes> codes;
  size_t outstanding = 0;
  // Sends one buffer, then waits until at most `keep` decodes are unanswered. With in_flight 4,
  // `keep` is 3: the first three calls return at once, the fourth brings the count to 4 and waits
  // for an answer. With in_flight 1, `keep` is 0 and each decode is answered before the next is
  // sent.
  auto decode = [&](scoped_refptr<DecoderBuffer> buffer, size_t keep) {
    ++outstanding;
    decoder->Decode(std::move(buffer),
                    base::BindOnce(
                        [](std::vector<DecoderStatus::Codes>* codes, size_t* outstanding,
                           DecoderStatus s) {
                          codes->push_back(s.code());
                          --*outstanding;
                        },
                        &codes, &outstanding));
    // Each round lets the GPU thread finish its queued work, then runs what that posted back here.
    // The bound turns a decode that is never answered into a failure instead of a hang.
    for (int spin = 0; outstanding > keep && spin < 10000; ++spin) {
      gpu.FlushForTesting();
      env.RunUntilIdle();
    }
    ASSERT_LE(outstanding, keep) << "decodes are not answered";
  };
  for (const auto& packet : packets)
    decode(packet, GetParam().in_flight - 1);
  // A `keep` of 0 drains every decode still out. The end of stream gets a status of its own, hence
  // one more code than packets.
  decode(DecoderBuffer::CreateEOSBuffer(), 0);
  EXPECT_EQ(codes, std::vector<DecoderStatus::Codes>(packets.size() + 1, DecoderStatus::Codes::kOk));

  // Must stop the test on a mismatch, since the loop indexes `expected` and `packets` by the
  // position in `got`.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], expected[i]) << "frame " << i;
    EXPECT_EQ(timestamps[i], packets[i]->timestamp()) << i;
  }

  // The order matters: the flush and the idle run let work left by the decoder's destruction
  // finish on both threads, and the GPU thread is stopped before the store is counted. A texture
  // still held would show up in that count.
  decoder.reset();
  gpu.FlushForTesting();
  env.RunUntilIdle();
  gpu.Stop();
  EXPECT_EQ(textures->textures()->size(), 0u);
}

}  // namespace
}  // namespace media

// Pipeline overhead per buffer: demuxer stream reads through the decoder
// buffer queue of a null-decoding renderer, which reports statistics to the
// pipeline's renderer wrapper, for 1 to 10,000 buffers queued per stream.
// The peer ("DirectReads") reads the same buffers from the same streams and
// drops them, with no pipeline: the ratio of the two per-buffer times is the
// pipeline's overhead.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "media/base/pipeline_impl.h"
#include "media/base/test/null_decoding_renderer.h"
#include "media/base/test/packet_file_demuxer.h"

namespace media {
namespace {

constexpr char kWebm[] = MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm";
constexpr int kRepeat = 400;  // 131 packets a pass: 52,400 buffers a run

// The pipeline logs each state change without a null check, so it needs a real log object even
// here.
class NullLog : public MediaLog {};

// Ends the run loop when playback ends. Once the start has completed, an error ends it too instead
// of leaving the loop waiting. The closure is consumed by its first run, so each pass makes a new
// client.
class QuitOnEndClient : public Pipeline::Client {
 public:
  base::OnceClosure quit;
  void OnError(PipelineStatus) override { std::move(quit).Run(); }
  void OnFallback(PipelineStatus) override {}
  void OnEnded() override { std::move(quit).Run(); }
  void OnMetadata(const PipelineMetadata&) override {}
  void OnBufferingStateChange(BufferingState, BufferingStateChangeReason) override {}
  void OnDurationChange() override {}
  void OnWaiting(WaitingReason) override {}
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnVideoAverageKeyframeDistanceUpdate() override {}
  void OnAudioConfigChange(const AudioDecoderConfig&) override {}
  void OnVideoConfigChange(const VideoDecoderConfig&) override {}
  void OnAudioPipelineInfoChange(const AudioPipelineInfo&) override {}
  void OnVideoPipelineInfoChange(const VideoPipelineInfo&) override {}
  void OnVideoFrameRateChange(std::optional<int>) override {}
};

// Counts the buffers the streams deliver when each is set to kRepeat repeats; callers must have
// set that same number. The end-of-stream buffer is not included.
size_t TotalBuffers(test::PacketFileDemuxer& demuxer) {
  size_t n = 0;
  for (auto& s : demuxer.streams())
    n += s->packets.size() * kRepeat;
  return n;
}

void BM_PipelineBufferOverhead(benchmark::State& state) {
  base::test::SingleThreadTaskEnvironment env;
  NullLog log;
  test::NullDecodingRenderer::Options options;
  // The benchmark argument is the queue length per stream.
  options.read_ahead = static_cast<size_t>(state.range(0));
  options.ignore_clock = true;
  size_t buffers = 0;
  for (auto _ : state) {
    // Opening the file and building the pipeline stay out of the measured time.
    state.PauseTiming();
    test::PacketFileDemuxer demuxer(kWebm);
    for (auto& s : demuxer.streams())
      s->set_repeat(kRepeat);
    buffers += TotalBuffers(demuxer);
    // Both halves of the pipeline get the same thread, so the run measures task posting but no
    // switch between threads.
    PipelineImpl pipeline(
        env.GetMainThreadTaskRunner(), env.GetMainThreadTaskRunner(),
        base::BindRepeating(
            [](const test::NullDecodingRenderer::Options* o,
               std::optional<RendererType>) -> std::unique_ptr<Renderer> {
              return std::make_unique<test::NullDecodingRenderer>(*o);
            },
            &options),
        &log);
    QuitOnEndClient client;
    base::RunLoop loop;
    client.quit = loop.QuitClosure();
    state.ResumeTiming();
    pipeline.Start(Pipeline::StartType::kStartPlaying, &demuxer, &client, base::DoNothing());
    // Needed for playback to advance, because the wrapper's rate starts at 0. The task is queued
    // behind the start; the rate is stored and applied when the start completes.
    pipeline.SetPlaybackRate(1.0);
    loop.Run();
    state.PauseTiming();
    // Runs in place, as this is also the media thread. It must come before the client and the
    // demuxer go out of scope, since the pipeline holds plain pointers to both. The idle loop
    // after it drains the tasks still queued.
    pipeline.Stop();
    base::RunLoop().RunUntilIdle();
    state.ResumeTiming();
  }
  // The sum over all passes, so the reported rate is buffers per second and its inverse the time
  // per buffer.
  state.SetItemsProcessed(static_cast<int64_t>(buffers));
}
BENCHMARK(BM_PipelineBufferOverhead)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The peer: the same reads, one after another, buffers dropped.
void BM_DirectReads(benchmark::State& state) {
  base::test::SingleThreadTaskEnvironment env;
  size_t buffers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    test::PacketFileDemuxer demuxer(kWebm);
    for (auto& s : demuxer.streams())
      s->set_repeat(kRepeat);
    // Same count as in the pipeline benchmark, which makes the two rates comparable.
    buffers += TotalBuffers(demuxer);
    state.ResumeTiming();
    for (auto& s : demuxer.streams()) {
      bool done = false;
      // Issues one read, whose reply issues the next until the end of the stream. It is a
      // std::function because a lambda cannot name itself, and the replies reach it through a
      // pointer.
      std::function<void()> next = [&] {
        s->Read(base::BindOnce(
            [](bool* done, std::function<void()>* next, DemuxerStream::Status,
               scoped_refptr<DecoderBuffer> b) {
              if (b->end_of_stream())
                *done = true;
              else
                (*next)();
            },
            &done, &next));
      };
      next();
      // Also keeps `done` and `next` alive while a reply may still point at them. Streams are read
      // one after the other, each to its end.
      while (!done)
        base::RunLoop().RunUntilIdle();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(buffers));
}
BENCHMARK(BM_DirectReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace media

/*
 * Drives a real pipeline through start, play, seek, suspend, resume, failure and stop, and checks
 * what the client, the log, the renderer and the demuxer saw. The fixture puts the media sequence
 * on its own thread and keeps time on a mock clock, so a test posts a request, runs all tasks
 * until idle, and then reads the recorders. Playback moves just when a test fast-forwards the
 * clock. Completions are gathered as status names in vectors, so one comparison shows their order,
 * their number and any that did not come.
 */
#include "media/base/pipeline_impl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/synchronization/lock.h"
#include "base/task/thread_pool.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/task_environment.h"
#include "media/base/media_url_demuxer.h"
#include "media/base/test/null_decoding_renderer.h"
#include "media/base/test/packet_file_demuxer.h"

namespace media {
namespace {

using test::NullDecodingRenderer;
using test::PacketFileDemuxer;
using StartType = Pipeline::StartType;

// Both paths are joined to the directory by literal concatenation, so MEDIA_PLAYBACK_DATA_DIR has
// to be a string literal at compile time.
constexpr char kWebm[] = MEDIA_PLAYBACK_DATA_DIR "/playback_vp9_opus.webm";
constexpr char kMp4[] = MEDIA_PLAYBACK_DATA_DIR "/playback_h264_aac.mp4";

// Keeps the pipeline's media-log events as "event" or "event:state".
class EventLog : public MediaLog {
 public:
  // A destructor body runs before the members are destroyed, so the log is invalidated while the
  // lock and the vectors still exist.
  ~EventLog() override { InvalidateLog(); }
  // Moves the events out and leaves the list empty, so the next call returns just what was logged
  // since. The result is built before the lock is released.
  std::vector<std::string> TakeEvents() {
    base::AutoLock lock(lock_);
    return std::move(events_);
  }
  // Returns a copy, so unlike TakeEvents it can be called again without losing anything.
  std::vector<std::string> messages() {
    base::AutoLock lock(lock_);
    return messages_;
  }

 protected:
  // Sorts records into two lists: message records go to `messages_` as "key: value", the others to
  // `events_`. It takes this class's own lock because records can arrive on the media thread while
  // a test reads on the main one.
  void AddLogRecordLocked(std::unique_ptr<MediaLogRecord> record) override {
    base::AutoLock lock(lock_);
    if (record->type == MediaLogRecord::Type::kMessage) {
      // GetString needs string values, so a message record may not carry a parameter of another
      // type.
      for (auto [key, value] : record->params)
        messages_.push_back(key + ": " + value.GetString());
      return;
    }
    // The result is dereferenced unchecked: a record that is not a message must have a string
    // under kEventKey. The state is optional, giving "kEnded" without one and
    // "kPipelineStateChange:kPlaying" with one.
    std::string event = *record->params.FindString(kEventKey);
    if (const std::string* state = record->params.FindString("pipeline_state"))
      event += ":" + *state;
    events_.push_back(event);
  }

 private:
  base::Lock lock_;
  std::vector<std::string> events_;
  std::vector<std::string> messages_;
};

// Records every report as text, with the pipeline's media time at OnEnded.
class RecordingClient : public Pipeline::Client {
 public:
  // Keeps a raw pointer that is read in OnEnded alone, so the pipeline has to be alive whenever an
  // end can be reported.
  explicit RecordingClient(const Pipeline* pipeline) : pipeline_(pipeline) {}
  void OnError(PipelineStatus status) override {
    calls.push_back("OnError:" + PipelineStatusToString(status));
  }
  void OnFallback(PipelineStatus status) override { calls.push_back("OnFallback"); }
  // The time is sampled inside the callback, so it is the media time the client sees on being told
  // of the end, whatever the clock does before the test looks.
  void OnEnded() override {
    calls.push_back("OnEnded");
    ended_at = pipeline_->GetMediaTime();
  }
  void OnMetadata(const PipelineMetadata& m) override {
    metadata = m;
    calls.push_back("OnMetadata");
  }
  // The reports with empty bodies leave no trace in `calls`, so the exact comparisons of that list
  // in the tests say nothing about them.
  void OnBufferingStateChange(BufferingState, BufferingStateChangeReason) override {}
  void OnDurationChange() override { calls.push_back("OnDurationChange"); }
  void OnWaiting(WaitingReason) override {}
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnVideoAverageKeyframeDistanceUpdate() override { ++keyframe_distance_updates; }
  void OnAudioConfigChange(const AudioDecoderConfig&) override {}
  void OnVideoConfigChange(const VideoDecoderConfig&) override {}
  void OnAudioPipelineInfoChange(const AudioPipelineInfo&) override { ++audio_info_changes; }
  void OnVideoPipelineInfoChange(const VideoPipelineInfo&) override { ++video_info_changes; }
  void OnVideoFrameRateChange(std::optional<int>) override {}

  // Reports other than the pipeline-info and key-frame ones.
  std::vector<std::string> calls;
  PipelineMetadata metadata;
  // Holds kNoTimestamp until an end is reported, so comparing it with a real packet end fails if
  // OnEnded did not come.
  base::TimeDelta ended_at = kNoTimestamp;
  int keyframe_distance_updates = 0;
  int audio_info_changes = 0;
  int video_info_changes = 0;

 private:
  const Pipeline* pipeline_;
};

// Owns the pipeline and all it points to, and offers helpers that leave no task pending when they
// return. Member order matters: the task environment comes first because the media runner needs
// its thread pool, and the log comes before the pipeline that is handed its address.
class PipelineImplTest : public testing::Test {
 protected:
  // Unretained is sound because the destructor resets the pipeline, and with it the callback,
  // before the fixture goes away. MakeRenderer uses members declared after `pipeline_`, which is
  // fine as no renderer is made before Start.
  PipelineImplTest()
      : media_runner_(base::ThreadPool::CreateSingleThreadTaskRunner(
            {}, base::SingleThreadTaskRunnerThreadMode::DEDICATED)),
        pipeline_(std::make_unique<PipelineImpl>(
            media_runner_,
            env_.GetMainThreadTaskRunner(),
            base::BindRepeating(&PipelineImplTest::MakeRenderer, base::Unretained(this)),
            &log_)),
        client_(pipeline_.get()) {}

  // The pipeline is torn down by hand because `calls_` is declared after it and would otherwise be
  // destroyed first, while a renderer can still write to it. The first run lets the media thread
  // finish the stop; the second finishes whatever the destruction posted.
  ~PipelineImplTest() override {
    pipeline_->Stop();
    env_.RunUntilIdle();
    pipeline_.reset();
    env_.RunUntilIdle();
  }

  // Counts the request before it checks for failure, so refused attempts show in `renderers_made_`
  // too. On failure `renderer_` keeps its former value.
  std::unique_ptr<Renderer> MakeRenderer(std::optional<RendererType>) {
    ++renderers_made_;
    if (fail_renderer_)
      return nullptr;
    auto renderer = std::make_unique<NullDecodingRenderer>(renderer_options_, &calls_);
    renderer_ = renderer.get();
    return renderer;
  }

  // Replaces the current demuxer, to which the pipeline holds a raw pointer from Start on. A test
  // that opens a second file therefore stops the earlier run and drains its tasks first. The
  // reference lets a test change the streams or arm a failure before starting.
  PacketFileDemuxer& Open(const char* path) {
    demuxer_ = std::make_unique<PacketFileDemuxer>(path);
    return *demuxer_;
  }

  // Appends the status to `out`, so the vector's size tells how many completions ran and an empty
  // one shows that none did. `out` must live until the callback has run or the pipeline has been
  // stopped.
  PipelineStatusCallback Record(std::vector<std::string>* out) {
    return base::BindOnce(
        [](std::vector<std::string>* out, PipelineStatus s) {
          out->push_back(PipelineStatusToString(s));
        },
        out);
  }

  // Running until idle does not advance the mock clock, so on return the start has completed or
  // failed and the media time has not moved through playback.
  void Start(StartType type = StartType::kStartPlaying) {
    pipeline_->Start(type, demuxer_.get(), &client_, Record(&start_results_));
    env_.RunUntilIdle();
  }

  // Runs `fn` on the media sequence against the current renderer.
  void OnMedia(base::OnceCallback<void(NullDecodingRenderer*)> fn) {
    // The renderer is read here, at posting, and not on the media thread, so it has to be the live
    // one at this moment and stay so until the task runs.
    media_runner_->PostTask(FROM_HERE, base::BindOnce(std::move(fn), renderer_.load()));
    env_.RunUntilIdle();
  }

  // Fast-forwards in 50 ms steps, checking that media time never goes back.
  void PlayFor(base::TimeDelta span) {
    base::TimeDelta last = pipeline_->GetMediaTime();
    // A span is covered in whole steps: 800 ms takes 16, and a span that is not a multiple of 50
    // ms is rounded up.
    for (base::TimeDelta t; t < span; t += base::Milliseconds(50)) {
      env_.FastForwardBy(base::Milliseconds(50));
      const base::TimeDelta now = pipeline_->GetMediaTime();
      // A failed ASSERT leaves this helper alone; the test that called it carries on.
      ASSERT_GE(now, last) << "media time went back at " << t;
      last = now;
    }
  }

  base::test::TaskEnvironment env_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  scoped_refptr<base::SingleThreadTaskRunner> media_runner_;
  EventLog log_;
  std::unique_ptr<PacketFileDemuxer> demuxer_;
  std::unique_ptr<PipelineImpl> pipeline_;
  RecordingClient client_;
  NullDecodingRenderer::Options renderer_options_;
  NullDecodingRenderer::Calls calls_;
  // Written on the main thread by MakeRenderer. It is not cleared when the pipeline destroys the
  // renderer, so OnMedia may be used just while one is alive, not after a suspend or a stop.
  std::atomic<NullDecodingRenderer*> renderer_{nullptr};
  int renderers_made_ = 0;
  bool fail_renderer_ = false;
  std::vector<std::string> start_results_;
};

struct FileCase {
  const char* path;
  VideoCodec video;
  AudioCodec audio;
};

class PipelinePlaybackTest : public PipelineImplTest,
                             public testing::WithParamInterface<FileCase> {};

// Follows one uninterrupted run from start to stop and checks each observer in turn. What the file
// should yield is taken from the demuxer's own packets, so the same body holds for both
// containers.
TEST_P(PipelinePlaybackTest, PlaysTheFileToItsEnd) {
  base::HistogramTester histograms;
  PacketFileDemuxer& demuxer = Open(GetParam().path);
  Start();
  EXPECT_EQ(start_results_, (std::vector<std::string>{"PIPELINE_OK"}));
  EXPECT_FALSE(pipeline_->IsSuspended());
  EXPECT_EQ(client_.calls, (std::vector<std::string>{"OnDurationChange", "OnMetadata"}));
  EXPECT_TRUE(client_.metadata.has_audio);
  EXPECT_TRUE(client_.metadata.has_video);
  EXPECT_EQ(client_.metadata.video_decoder_config.codec(), GetParam().video);
  EXPECT_EQ(client_.metadata.audio_decoder_config.codec(), GetParam().audio);
  EXPECT_EQ(client_.metadata.natural_size, gfx::Size(160, 120));
  EXPECT_EQ(pipeline_->GetMediaDuration(), demuxer.container_duration());
  const Ranges<base::TimeDelta> ranges = pipeline_->GetBufferedTimeRanges();
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges.end(0), demuxer.container_duration());
  // Asking resets the answer: the first call reports the data loaded since the start, and the
  // second finds nothing new because no task ran in between.
  EXPECT_TRUE(pipeline_->DidLoadingProgress());
  EXPECT_FALSE(pipeline_->DidLoadingProgress());
  histograms.ExpectUniqueSample("Media.PipelineStatus.Start", 0, 1);

  // Paused at rate 0: the clock holds.
  env_.FastForwardBy(base::Seconds(1));
  EXPECT_EQ(pipeline_->GetMediaTime(), base::TimeDelta());

  pipeline_->SetPlaybackRate(1.0);
  // Fifty steps of 50 ms, enough to pass the end of either file, as the OnEnded expected next
  // requires.
  PlayFor(base::Milliseconds(2500));
  EXPECT_EQ(client_.calls, (std::vector<std::string>{"OnDurationChange", "OnMetadata", "OnEnded"}));
  // The end comes at the file's real end: its last packet, within one
  // audio packet of the container's duration.
  EXPECT_EQ(client_.ended_at, demuxer.LastPacketEnd());
  // The magnitude is taken because the last packet may end before or after the duration the
  // container states.
  EXPECT_LE((demuxer.LastPacketEnd() - demuxer.container_duration()).magnitude(),
            base::Milliseconds(30));

  // Sums the packets to get the expected totals, so a frame decoded twice or left out shows up as
  // a difference.
  size_t video_frames = 0;
  uint64_t video_bytes = 0, audio_bytes = 0;
  for (const auto& p : demuxer.stream(DemuxerStream::VIDEO)->packets) {
    ++video_frames;
    video_bytes += p.size;
  }
  for (const auto& p : demuxer.stream(DemuxerStream::AUDIO)->packets)
    audio_bytes += p.size;
  const PipelineStatistics stats = pipeline_->GetStatistics();
  EXPECT_EQ(stats.video_frames_decoded, video_frames);
  EXPECT_EQ(stats.video_bytes_decoded, video_bytes);
  EXPECT_EQ(stats.audio_bytes_decoded, audio_bytes);
  EXPECT_EQ(stats.audio_memory_usage, 0);
  EXPECT_EQ(stats.video_memory_usage, 0);
  EXPECT_EQ(stats.video_pipeline_info.decoder_type, VideoDecoderType::kTesting);
  EXPECT_EQ(stats.video_keyframe_distance_average, base::Seconds(1));
  EXPECT_EQ(client_.video_info_changes, 1);
  EXPECT_EQ(client_.audio_info_changes, 1);
  EXPECT_EQ(client_.keyframe_distance_updates, 1);

  pipeline_->Stop();
  env_.RunUntilIdle();
  // The stop runs on the media thread, so its two events are in the log just because the tasks
  // were drained first.
  EXPECT_EQ(log_.TakeEvents(),
            (std::vector<std::string>{"kPipelineStateChange:kStarting", "kDurationChanged",
                                      "kPipelineStateChange:kPlaying", "kEnded",
                                      "kPipelineStateChange:kStopping",
                                      "kPipelineStateChange:kStopped"}));
  histograms.ExpectUniqueSample("Media.DroppedFrameCount", 0, 1);
  EXPECT_EQ(demuxer.stop_count(), 1);
  EXPECT_EQ(calls_.destroyed, 1);
}

// Each row gets a fresh fixture, so nothing carries over from one file to the other.
INSTANTIATE_TEST_SUITE_P(Files,
                         PipelinePlaybackTest,
                         testing::Values(FileCase{kWebm, VideoCodec::kVP9, AudioCodec::kOpus},
                                         FileCase{kMp4, VideoCodec::kH264, AudioCodec::kAAC}));

// In the table, the audio-only type with a video stream present simply plays. With audio alone it
// suspends, yet a renderer was already made, since the streams are not known when Start is called.
// kSuspendAfterMetadata is sure to suspend, so it makes none.
TEST_F(PipelineImplTest, StartTypesEndSuspendedOnlyWhenAsked) {
  const struct {
    StartType type;
    bool audio_only;
    bool suspended;
    int renderers_made;
  } kCases[] = {
      {StartType::kStartPlaying, true, false, 1},
      {StartType::kSuspendAfterMetadataIfAudioOnly, false, false, 1},
      {StartType::kSuspendAfterMetadataIfAudioOnly, true, true, 1},
      {StartType::kSuspendAfterMetadata, false, true, 0},
  };
  // All cases share one fixture and one pipeline, so each ends with a stop and a drain, which
  // allows the next Open and Start.
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    PacketFileDemuxer& demuxer = Open(kWebm);
    if (c.audio_only)
      demuxer.streams().erase(demuxer.streams().begin());  // the video stream
    // Clears what the previous case left behind; the discarded log events include its kStopping
    // and kStopped. The metadata needs no reset, as the next OnMetadata overwrites it.
    renderers_made_ = 0;
    calls_.destroyed = 0;
    start_results_.clear();
    client_.calls.clear();
    log_.TakeEvents();
    Start(c.type);
    EXPECT_EQ(start_results_, (std::vector<std::string>{"PIPELINE_OK"}));
    EXPECT_EQ(pipeline_->IsSuspended(), c.suspended);
    EXPECT_EQ(renderers_made_, c.renderers_made);
    EXPECT_EQ(client_.metadata.has_video, !c.audio_only);
    // A start that ends suspended goes straight from kStarting to kSuspended, with no kSuspending
    // between them.
    const std::string last = c.suspended ? "kPipelineStateChange:kSuspended"
                                         : "kPipelineStateChange:kPlaying";
    EXPECT_EQ(log_.TakeEvents(),
              (std::vector<std::string>{"kPipelineStateChange:kStarting", "kDurationChanged", last}));
    if (c.suspended) {
      // A renderer prepared at Start is kept for the resume; the start time
      // (negative here) reads as 0.
      EXPECT_EQ(calls_.destroyed, 0);
      EXPECT_LT(demuxer.GetStartTime(), base::TimeDelta());
      env_.FastForwardBy(base::Seconds(1));
      EXPECT_EQ(pipeline_->GetMediaTime(), base::TimeDelta());

      std::vector<std::string> resumed;
      pipeline_->Resume(base::Milliseconds(500), Record(&resumed));
      // Read before any task has run: the resume target is reported at once, not when the renderer
      // is ready.
      EXPECT_EQ(pipeline_->GetMediaTime(), base::Milliseconds(500));
      env_.RunUntilIdle();
      EXPECT_EQ(resumed, (std::vector<std::string>{"PIPELINE_OK"}));
      // The resume asks for a renderer whether or not Start made one: 1 becomes 2 for the
      // audio-only case and 0 becomes 1 for the other.
      EXPECT_EQ(renderers_made_, c.renderers_made + 1);
      EXPECT_FALSE(pipeline_->IsSuspended());
      EXPECT_EQ(log_.TakeEvents(), (std::vector<std::string>{"kPipelineStateChange:kResuming",
                                                             "kPipelineStateChange:kPlaying"}));
      // The list has one entry, so the start itself did not seek the demuxer and the resume did so
      // once.
      EXPECT_EQ(demuxer.seeks(), (std::vector<base::TimeDelta>{base::Milliseconds(500)}));
    }
    pipeline_->SetPlaybackRate(1.0);
    env_.FastForwardBy(base::Seconds(3));
    EXPECT_EQ(client_.calls.back(), "OnEnded");
    pipeline_->Stop();
    env_.RunUntilIdle();
  }
}

TEST_F(PipelineImplTest, SeekHoldsTheTargetThenPlaysOnFromIt) {
  Open(kMp4);
  Start();
  pipeline_->SetPlaybackRate(1.0);
  PlayFor(base::Milliseconds(800));
  const base::TimeDelta before = pipeline_->GetMediaTime();
  // Allows the reported time to lag by one 50 ms step behind the 800 ms played.
  EXPECT_GE(before, base::Milliseconds(750));

  std::vector<std::string> seeks;
  pipeline_->Seek(base::Milliseconds(1500), Record(&seeks));
  // Until the seek completes the target is reported, whatever the renderer
  // says.
  EXPECT_EQ(pipeline_->GetMediaTime(), base::Milliseconds(1500));
  pipeline_->SetPlaybackRate(2.0);  // applied when the seek completes
  env_.RunUntilIdle();
  EXPECT_EQ(seeks, (std::vector<std::string>{"PIPELINE_OK"}));
  EXPECT_EQ(calls_.flushes, 1);
  EXPECT_EQ(calls_.last_rate.load(), 2.0);
  EXPECT_EQ(demuxer_->seeks(), (std::vector<base::TimeDelta>{base::Milliseconds(1500)}));
  // The exact target is expected even at rate 2, because the clock has not moved since the seek.
  EXPECT_EQ(pipeline_->GetMediaTime(), base::Milliseconds(1500));

  // A seek back resets the floor.
  pipeline_->Seek(base::Milliseconds(200), Record(&seeks));
  env_.RunUntilIdle();
  EXPECT_EQ(pipeline_->GetMediaTime(), base::Milliseconds(200));
  // The rate is still 2.0, so one second of clock time covers two of media: from 200 ms up to 2200
  // ms, past the end of the file.
  PlayFor(base::Seconds(1));
  EXPECT_EQ(client_.calls.back(), "OnEnded");
  EXPECT_EQ(client_.ended_at, demuxer_->LastPacketEnd());
  EXPECT_EQ(log_.TakeEvents(),
            (std::vector<std::string>{
                "kPipelineStateChange:kStarting", "kDurationChanged",
                "kPipelineStateChange:kPlaying", "kPipelineStateChange:kSeeking",
                "kPipelineStateChange:kPlaying", "kPipelineStateChange:kSeeking",
                "kPipelineStateChange:kPlaying", "kEnded"}));
}

TEST_F(PipelineImplTest, SuspendFreezesTimeAndResumeContinues) {
  Open(kWebm);
  Start();
  pipeline_->SetPlaybackRate(1.0);
  PlayFor(base::Milliseconds(700));
  std::vector<std::string> results;
  pipeline_->Suspend(Record(&results));
  env_.RunUntilIdle();
  EXPECT_EQ(results, (std::vector<std::string>{"PIPELINE_OK"}));
  EXPECT_TRUE(pipeline_->IsSuspended());
  // Suspending destroys the renderer, so the time read from here on cannot come from it.
  EXPECT_EQ(calls_.destroyed, 1);
  const base::TimeDelta frozen = pipeline_->GetMediaTime();
  EXPECT_GE(frozen, base::Milliseconds(650));
  env_.FastForwardBy(base::Seconds(5));
  EXPECT_EQ(pipeline_->GetMediaTime(), frozen);
  EXPECT_EQ(pipeline_->GetStatistics().video_memory_usage, 0);
  EXPECT_EQ(pipeline_->GetStatistics().audio_memory_usage, 0);

  // Seeking or suspending again while suspended is refused, once, with an
  // error, instead of never completing; time stays frozen.
  pipeline_->Seek(base::Seconds(1), Record(&results));
  // Until the refusal arrives the pipeline reports the requested target, although the seek cannot
  // succeed. Once the tasks have run, the time is back at the frozen value, as checked below.
  EXPECT_EQ(pipeline_->GetMediaTime(), base::Seconds(1));
  env_.RunUntilIdle();
  pipeline_->Suspend(Record(&results));
  env_.RunUntilIdle();
  EXPECT_EQ(results, (std::vector<std::string>{"PIPELINE_OK", "PIPELINE_ERROR_INVALID_STATE",
                                               "PIPELINE_ERROR_INVALID_STATE"}));
  EXPECT_EQ(pipeline_->GetMediaTime(), frozen);
  EXPECT_TRUE(pipeline_->IsSuspended());

  pipeline_->Resume(frozen, Record(&results));
  env_.RunUntilIdle();
  EXPECT_EQ(results.back(), "PIPELINE_OK");
  EXPECT_FALSE(pipeline_->IsSuspended());
  PlayFor(base::Seconds(2));
  EXPECT_EQ(client_.calls.back(), "OnEnded");
  EXPECT_EQ(std::count(client_.calls.begin(), client_.calls.end(), "OnEnded"), 1);
  // The refusals never reached OnError.
  EXPECT_EQ(std::count_if(client_.calls.begin(), client_.calls.end(),
                          [](const std::string& c) { return c.starts_with("OnError"); }),
            0);
  // There is a single kSuspending and no kSeeking, so the refused requests changed no state.
  EXPECT_EQ(log_.TakeEvents(),
            (std::vector<std::string>{
                "kPipelineStateChange:kStarting", "kDurationChanged",
                "kPipelineStateChange:kPlaying", "kPipelineStateChange:kSuspending",
                "kPipelineStateChange:kSuspended", "kPipelineStateChange:kResuming",
                "kPipelineStateChange:kPlaying", "kEnded"}));
}

TEST_F(PipelineImplTest, ErrorsReachTheClientExactlyOnce) {
  base::HistogramTester histograms;
  // A failed start completes the start only.
  Open(kWebm).FailInitialize(PipelineStatus(DEMUXER_ERROR_COULD_NOT_OPEN, "no such file"));
  Start();
  EXPECT_EQ(start_results_, (std::vector<std::string>{"DEMUXER_ERROR_COULD_NOT_OPEN"}));
  EXPECT_EQ(client_.calls, std::vector<std::string>());
  // Checked before the next Start, which would add a second sample and break the unique match.
  histograms.ExpectUniqueSample("Media.PipelineStatus.Start", 12, 1);
  pipeline_->Stop();
  env_.RunUntilIdle();

  // Renderer errors during playback: the first is reported, the second not.
  Open(kWebm);
  start_results_.clear();
  Start();
  pipeline_->SetPlaybackRate(1.0);
  env_.FastForwardBy(base::Milliseconds(300));
  // Each report is run to idle on its own, so the second arrives when the first has already been
  // stored and passed on.
  for (int i = 0; i < 2; ++i) {
    OnMedia(base::BindOnce(
        [](NullDecodingRenderer* r) { r->ReportError(PipelineStatus(PIPELINE_ERROR_DECODE)); }));
  }
  EXPECT_EQ(client_.calls.back(), "OnError:PIPELINE_ERROR_DECODE");
  EXPECT_EQ(std::count(client_.calls.begin(), client_.calls.end(), "OnError:PIPELINE_ERROR_DECODE"),
            1);
  // An error stored: the end is not reported.
  env_.FastForwardBy(base::Seconds(3));
  EXPECT_NE(client_.calls.back(), "OnEnded");
  pipeline_->Stop();
  env_.RunUntilIdle();

  // A new run reports again; a failed seek completes the seek.
  client_.calls.clear();
  Open(kWebm).FailNextSeek(PIPELINE_ERROR_READ);
  Start();
  std::vector<std::string> seeks;
  pipeline_->Seek(base::Seconds(1), Record(&seeks));
  env_.RunUntilIdle();
  EXPECT_EQ(seeks, (std::vector<std::string>{"PIPELINE_ERROR_READ"}));
  // The failed seek has used up this run's one error report, so the decode error that follows must
  // leave `calls` with just the two entries from the start.
  OnMedia(base::BindOnce(
      [](NullDecodingRenderer* r) { r->ReportError(PipelineStatus(PIPELINE_ERROR_DECODE)); }));
  EXPECT_EQ(client_.calls, (std::vector<std::string>{"OnDurationChange", "OnMetadata"}));
}

TEST_F(PipelineImplTest, RendererCreationFailures) {
  fail_renderer_ = true;
  Open(kMp4);
  Start();
  EXPECT_EQ(start_results_, (std::vector<std::string>{"PIPELINE_ERROR_INITIALIZATION_FAILED"}));
  EXPECT_EQ(renderers_made_, 2);  // at Start, and again when the wrapper asked
  pipeline_->Stop();
  env_.RunUntilIdle();

  fail_renderer_ = false;
  Open(kMp4);
  start_results_.clear();
  Start(StartType::kSuspendAfterMetadata);
  // Set after the suspended start has settled, so the failure hits the resume alone. The pipeline
  // then stays suspended.
  fail_renderer_ = true;
  std::vector<std::string> resumed;
  pipeline_->Resume(base::TimeDelta(), Record(&resumed));
  env_.RunUntilIdle();
  EXPECT_EQ(resumed, (std::vector<std::string>{"PIPELINE_ERROR_INITIALIZATION_FAILED"}));
  EXPECT_TRUE(pipeline_->IsSuspended());
}

TEST_F(PipelineImplTest, ErrorWithSeekAndSuspendPendingCompletesOnlyTheSeek) {
  Open(kWebm).FailNextSeek(PIPELINE_ERROR_READ);
  Start();
  std::vector<std::string> seeks, suspends;
  // Both requests are made without running tasks between them, so the suspend completion is still
  // pending when the error arrives.
  pipeline_->Seek(base::Seconds(1), Record(&seeks));
  pipeline_->Suspend(Record(&suspends));
  env_.RunUntilIdle();
  // Which error comes first depends on the two threads (the suspend refused
  // while seeking, or the failed seek); either way it completes the seek
  // alone, once.
  ASSERT_EQ(seeks.size(), 1u);
  EXPECT_TRUE(seeks[0] == "PIPELINE_ERROR_INVALID_STATE" || seeks[0] == "PIPELINE_ERROR_READ")
      << seeks[0];
  EXPECT_TRUE(suspends.empty());
  EXPECT_EQ(client_.calls, (std::vector<std::string>{"OnDurationChange", "OnMetadata"}));
}

TEST_F(PipelineImplTest, NothingReachesTheClientAfterStop) {
  Open(kWebm);
  std::vector<std::string> early;
  // The refusal is completed inside the call, which is why the result is checked without running
  // any task.
  pipeline_->Seek(base::Seconds(1), Record(&early));  // not running yet
  EXPECT_EQ(early, (std::vector<std::string>{"PIPELINE_ERROR_INVALID_STATE"}));

  Start();
  pipeline_->SetPlaybackRate(1.0);
  env_.FastForwardBy(base::Milliseconds(400));
  std::vector<std::string> seeks;
  pipeline_->Seek(base::Seconds(1), Record(&seeks));
  // Comes before the main thread has run a task, so even a seek already finished on the media
  // thread cannot have completed yet, and its completion must be dropped.
  pipeline_->Stop();
  EXPECT_FALSE(pipeline_->IsRunning());
  // Taken with tasks still queued, so a report that slips through during the next five seconds
  // makes the list longer.
  const size_t calls_at_stop = client_.calls.size();
  env_.FastForwardBy(base::Seconds(5));
  EXPECT_TRUE(seeks.empty());
  EXPECT_EQ(client_.calls.size(), calls_at_stop);
  EXPECT_EQ(calls_.destroyed, 1);
  EXPECT_EQ(demuxer_->stop_count(), 1);
  pipeline_->Seek(base::Seconds(1), Record(&early));
  EXPECT_EQ(early.back(), "PIPELINE_ERROR_INVALID_STATE");

  // A track change after Stop completes at once without the demuxer.
  bool changed = false;
  pipeline_->OnEnabledAudioTracksChanged({"1"}, base::BindOnce([](bool* c) { *c = true; }, &changed));
  env_.RunUntilIdle();
  EXPECT_TRUE(changed);
  EXPECT_TRUE(demuxer_->track_change_times().empty());
}

// Repeated and invalid values are sent on purpose, and the renderer's call counts show which were
// forwarded. Values set before Start have no renderer to go to, so they are applied when it is
// initialised.
TEST_F(PipelineImplTest, SettersForwardAsTheWrapperDecides) {
  Open(kWebm);
  pipeline_->SetLatencyHint(base::Milliseconds(40));
  pipeline_->SetLatencyHint(base::Milliseconds(40));
  pipeline_->SetWasPlayedWithUserActivation(true);
  Start();
  EXPECT_EQ(calls_.latency_hints, 1);  // applied at initialisation
  pipeline_->SetLatencyHint(base::Milliseconds(40));
  pipeline_->SetWasPlayedWithUserActivation(true);
  pipeline_->SetWasPlayedWithUserActivation(true);
  pipeline_->SetPreservesPitch(true);  // unchanged: not forwarded
  pipeline_->SetPreservesPitch(false);
  pipeline_->SetPlaybackRate(-1);
  pipeline_->SetVolume(-0.5f);
  pipeline_->SetVolume(0.25f);
  pipeline_->OnExternalVideoFrameRequest();
  pipeline_->OnExternalVideoFrameRequest();
  env_.RunUntilIdle();
  // Three equal hints, two before Start and one after, come to a single call.
  EXPECT_EQ(calls_.latency_hints, 1);
  EXPECT_EQ(calls_.user_activation, 3);  // once at initialisation, then each call
  EXPECT_EQ(calls_.preserves_pitch, 2);
  EXPECT_EQ(pipeline_->GetPlaybackRate(), 0);
  EXPECT_EQ(pipeline_->GetVolume(), 0.25f);
  EXPECT_EQ(calls_.last_volume.load(), 0.25f);
  // Two requests were made and one got through; a further one is forwarded only after the resume
  // below.
  EXPECT_EQ(calls_.external_frame_requests, 1);

  bool changed = false;
  pipeline_->SetPlaybackRate(1.0);
  env_.FastForwardBy(base::Milliseconds(500));
  pipeline_->OnSelectedVideoTrackChanged("1", base::BindOnce([](bool* c) { *c = true; }, &changed));
  env_.RunUntilIdle();
  EXPECT_TRUE(changed);
  EXPECT_EQ(calls_.track_changes, 1);
  ASSERT_EQ(demuxer_->track_change_times().size(), 1u);
  // The demuxer is given the current media time with the track change: 500 ms were played, less
  // one step of tolerance.
  EXPECT_GE(demuxer_->track_change_times()[0], base::Milliseconds(450));

  // Suspend and resume re-arm the external frame request.
  std::vector<std::string> results;
  pipeline_->Suspend(Record(&results));
  env_.RunUntilIdle();
  pipeline_->Resume(base::Seconds(1), Record(&results));
  env_.RunUntilIdle();
  pipeline_->OnExternalVideoFrameRequest();
  env_.RunUntilIdle();
  EXPECT_EQ(calls_.external_frame_requests, 2);
}

TEST_F(PipelineImplTest, MetadataDescribesTheFirstStreamOfEachKind) {
  PacketFileDemuxer& demuxer = Open(kWebm);
  auto& streams = demuxer.streams();
  // A second, rotated copy of the video stream after the first.
  auto copy = std::make_unique<test::PacketFileStream>(DemuxerStream::VIDEO, nullptr);
  // The codec differs from the file's own VP9, so the reported metadata tells which of the two
  // video streams was used.
  copy->video_config = VideoDecoderConfig(
      VideoCodec::kH264, H264PROFILE_BASELINE, VideoDecoderConfig::AlphaMode::kIsOpaque,
      VideoColorSpace::REC601(), VideoTransformation(VIDEO_ROTATION_90), gfx::Size(640, 480),
      gfx::Rect(640, 480), gfx::Size(640, 480), {});
  streams.push_back(std::move(copy));
  // The copy was appended, so the swap brings it to the front and moves the original video stream
  // to the back.
  std::swap(streams[0], streams.back());  // the rotated one first
  Start(StartType::kSuspendAfterMetadata);
  EXPECT_EQ(client_.metadata.video_decoder_config.codec(), VideoCodec::kH264);
  // The 90 degree rotation swaps the sides: 640x480 is reported as 480x640.
  EXPECT_EQ(client_.metadata.natural_size, gfx::Size(480, 640));
  EXPECT_TRUE(client_.metadata.has_audio);
}

// A URL demuxer has no stream configurations to show, so the metadata claims both audio and video
// while the video config stays invalid. The start fails after that metadata has been reported.
TEST_F(PipelineImplTest, UrlResourceNeedsAValidUrl) {
  MediaUrlDemuxer url_demuxer(media_runner_, GURL("not a url"), net::SiteForCookies(),
                              url::Origin(), false, false);
  pipeline_->Start(StartType::kStartPlaying, &url_demuxer, &client_, Record(&start_results_));
  env_.RunUntilIdle();
  EXPECT_TRUE(client_.metadata.has_audio);
  EXPECT_TRUE(client_.metadata.has_video);
  EXPECT_FALSE(client_.metadata.video_decoder_config.IsValidConfig());
  EXPECT_EQ(start_results_, (std::vector<std::string>{"PIPELINE_ERROR_COULD_NOT_RENDER"}));
  // `url_demuxer` is a local that dies before the fixture's destructor runs, so the pipeline must
  // let go of it here.
  pipeline_->Stop();
  env_.RunUntilIdle();
}

TEST_F(PipelineImplTest, PipelineInfoWithoutADecoderIsIgnored) {
  Open(kWebm);
  Start();
  EXPECT_EQ(client_.video_info_changes, 1);
  OnMedia(base::BindOnce([](NullDecodingRenderer* r) {
    PipelineStatistics stats;
    stats.video_pipeline_info.is_platform_decoder = true;  // decoder type 0
    r->client()->OnStatisticsUpdate(stats);
    stats.video_pipeline_info.decoder_type = VideoDecoderType::kTesting;
    r->client()->OnStatisticsUpdate(stats);
  }));
  // The start accounts for one change and the second update for the other; the first update,
  // without a decoder type, adds none.
  EXPECT_EQ(client_.video_info_changes, 2);
  EXPECT_TRUE(pipeline_->GetStatistics().video_pipeline_info.is_platform_decoder);
}

TEST(PipelineStateTest, StateNames) {
  EXPECT_STREQ(PipelineImpl::GetStateString(PipelineImpl::State::kResuming), "kResuming");
  // 9 is one past kResuming, the last state, so it takes the fallback for unknown values.
  EXPECT_STREQ(PipelineImpl::GetStateString(static_cast<PipelineImpl::State>(9)), "INVALID");
}

}  // namespace
}  // namespace media

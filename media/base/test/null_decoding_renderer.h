/*
 * Drives playback from two events, a finished read and a timer, which both lead to Pump.
 * Initialize wraps the streams and must come first, since later calls use the client without
 * checking it; StartPlaybackAt then starts the clock and the first Pump. Pump consumes due
 * buffers, asks each stream for more and sets a timer for the next due time, while OnRead queues
 * what arrives and pumps again. Flush cancels both events and empties the queues, after which
 * StartPlaybackAt resumes.
 */
#ifndef MEDIA_BASE_TEST_NULL_DECODING_RENDERER_H_
#define MEDIA_BASE_TEST_NULL_DECODING_RENDERER_H_

// A test renderer with a null decoder: it reads every stream of its media
// resource into a DecoderBufferQueue, "decodes" each buffer when the media
// clock (a WallClockTimeSource on the mock clock of the test) reaches its
// timestamp, reports the bytes and frames as statistics increments, and
// ends when every stream has delivered its end of stream and the clock has
// reached the last buffer's end. GetMediaTime is safe on any thread.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/decoder_buffer_queue.h"
#include "media/base/renderer.h"
#include "media/base/timestamp_constants.h"
#include "media/base/wall_clock_time_source.h"

namespace media::test {

class NullDecodingRenderer : public Renderer {
 public:
  struct Options {
    // How many buffers each stream keeps queued ahead of the clock.
    size_t read_ahead = 4;
    // Decode whatever exceeds `read_ahead` - 1 queued buffers at once,
    // whatever the clock (for throughput measurements).
    bool ignore_clock = false;
    // Passed to init_cb; the streams are set up even when it is an error.
    PipelineStatus init_status = PIPELINE_OK;
  };

  // Counts what the pipeline did to the renderer; shared with the test so
  // it survives the renderer.
  struct Calls {
    // Atomic, so a test may read the counts while the renderer runs on another thread.
    std::atomic<int> flushes{0};
    std::atomic<int> latency_hints{0};
    std::atomic<int> preserves_pitch{0};
    std::atomic<int> user_activation{0};
    std::atomic<int> external_frame_requests{0};
    std::atomic<int> track_changes{0};
    std::atomic<int> destroyed{0};
    // -1 means not set yet, as 0 is a real playback rate.
    std::atomic<double> last_rate{-1};
    std::atomic<float> last_volume{-1};
  };

  // With a null `calls` nothing is counted. Otherwise it must outlive the renderer, whose
  // destructor still writes to it.
  explicit NullDecodingRenderer(Options options, Calls* calls = nullptr)
      : options_(std::move(options)), calls_(calls) {}
  ~NullDecodingRenderer() override {
    if (calls_)
      ++calls_->destroyed;
  }

  // Renderer:
  void Initialize(MediaResource* media_resource,
                  RendererClient* client,
                  PipelineStatusCallback init_cb) override {
    client_ = client;
    for (DemuxerStream* stream : media_resource->GetAllStreams())
      streams_.push_back(std::make_unique<StreamState>(stream));
    PipelineStatistics info;
    info.audio_pipeline_info = {false, AudioDecoderType::kTesting};
    info.video_pipeline_info = {false, VideoDecoderType::kTesting};
    client_->OnStatisticsUpdate(info);
    // Posted, so init_cb does not run inside Initialize.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(init_cb), options_.init_status));
  }
  void SetLatencyHint(std::optional<base::TimeDelta>) override {
    if (calls_)
      ++calls_->latency_hints;
  }
  void SetPreservesPitch(bool) override {
    if (calls_)
      ++calls_->preserves_pitch;
  }
  void SetWasPlayedWithUserActivation(bool) override {
    if (calls_)
      ++calls_->user_activation;
  }
  void OnExternalVideoFrameRequest() override {
    if (calls_)
      ++calls_->external_frame_requests;
  }
  void OnSelectedVideoTracksChanged(const std::vector<DemuxerStream*>&,
                                    base::OnceClosure done) override {
    if (calls_)
      ++calls_->track_changes;
    std::move(done).Run();
  }
  void OnEnabledAudioTracksChanged(const std::vector<DemuxerStream*>&,
                                   base::OnceClosure done) override {
    if (calls_)
      ++calls_->track_changes;
    std::move(done).Run();
  }
  void Flush(base::OnceClosure flush_cb) override {
    if (calls_)
      ++calls_->flushes;
    // Cleared first, so nothing that follows can pump until StartPlaybackAt.
    playing_ = false;
    ended_ = false;
    time_source_.StopTicking();
    // Drops the completions of reads still in flight. OnRead will then not clear `reading`, so the
    // loop below does; otherwise the stream would not be read again.
    read_factory_.InvalidateWeakPtrs();
    pump_factory_.InvalidateWeakPtrs();
    PipelineStatistics delta;
    for (auto& s : streams_) {
      // Statistics are increments, so the memory added in OnRead is given back as a negative
      // amount. This must precede Clear, which loses the size.
      AddMemory(delta, *s, -static_cast<int64_t>(s->queue.data_size()));
      s->queue.Clear();
      s->timestamps.clear();
      s->reading = false;
      s->eos = false;
    }
    client_->OnStatisticsUpdate(delta);
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(flush_cb));
  }
  void StartPlaybackAt(base::TimeDelta time) override {
    // Stopped first, so that the new time is set on a standing clock.
    time_source_.StopTicking();
    time_source_.SetMediaTime(time);
    time_source_.StartTicking();
    playing_ = true;
    Pump();
  }
  void SetPlaybackRate(double playback_rate) override {
    if (calls_)
      calls_->last_rate = playback_rate;
    rate_ = playback_rate;
    time_source_.SetPlaybackRate(playback_rate);
    // The pending timer was computed from the old rate. Pump cancels it and sets a new one, or
    // none at rate 0.
    if (playing_)
      Pump();
  }
  void SetVolume(float volume) override {
    if (calls_)
      calls_->last_volume = volume;
  }
  base::TimeDelta GetMediaTime() override { return time_source_.CurrentMediaTime(); }
  RendererType GetRendererType() override { return RendererType::kTest; }

  // Reports an error the way a decoder failure would.
  void ReportError(PipelineStatus status) { client_->OnError(std::move(status)); }
  RendererClient* client() const { return client_; }

 private:
  // `queue` and `timestamps` run in parallel: push, pop and clear them together. The stream itself
  // is not owned.
  struct StreamState {
    explicit StreamState(DemuxerStream* s) : stream(s) {}
    DemuxerStream* stream;
    DecoderBufferQueue queue;
    // The queued buffers' timestamps, to look at the front without popping.
    std::deque<base::TimeDelta> timestamps;
    // A read is outstanding; keeps it to one per stream at a time.
    bool reading = false;
    // No more reads are issued, though `queue` may still hold buffers to decode.
    bool eos = false;
  };

  static void AddMemory(PipelineStatistics& delta, const StreamState& s, int64_t bytes) {
    if (s.stream->type() == DemuxerStream::VIDEO)
      delta.video_memory_usage += bytes;
    else
      delta.audio_memory_usage += bytes;
  }

  void OnRead(StreamState* s, DemuxerStream::Status status, scoped_refptr<DecoderBuffer> buffer) {
    s->reading = false;
    // Not an error: `reading` is already false, so the next Pump can ask again.
    if (status == DemuxerStream::kAborted)
      return;
    if (status != DemuxerStream::kOk) {
      client_->OnError(PIPELINE_ERROR_READ);
      return;
    }
    if (buffer->end_of_stream()) {
      s->eos = true;
    } else {
      // A running maximum, because the streams may end at different times and a buffer may end
      // earlier than one before it.
      last_end_ = std::max(last_end_, buffer->timestamp() + buffer->duration());
      PipelineStatistics delta;
      AddMemory(delta, *s, static_cast<int64_t>(buffer->data_size()));
      s->timestamps.push_back(buffer->timestamp());
      s->queue.Push(std::move(buffer));
      client_->OnStatisticsUpdate(delta);
    }
    if (playing_)
      Pump();
  }

  void Pump() {
    // Leaves at most one timer pending. Without this, each finished read would add a timer of its
    // own beside the old one.
    pump_factory_.InvalidateWeakPtrs();
    if (!playing_ || ended_)
      return;
    // Read once, so that all streams are judged against the same instant.
    const base::TimeDelta now = time_source_.CurrentMediaTime();
    PipelineStatistics delta;
    bool decoded = false;
    base::TimeDelta next_due = kInfiniteDuration;
    bool all_done = true;
    for (auto& s : streams_) {
      while (!s->queue.IsEmpty()) {
        // With read_ahead 4, a fourth buffer lets one be popped, then 3 < 4 stops the loop and a
        // read refills it. After the end of stream the queue drains completely.
        if (options_.ignore_clock && !s->eos && s->timestamps.size() < options_.read_ahead)
          break;  // keeps `read_ahead` - 1 to `read_ahead` queued
        if (!options_.ignore_clock && s->timestamps.front() > now) {
          next_due = std::min(next_due, s->timestamps.front());
          break;
        }
        scoped_refptr<DecoderBuffer> front = s->queue.Pop();
        s->timestamps.pop_front();
        decoded = true;
        AddMemory(delta, *s, -static_cast<int64_t>(front->data_size()));
        if (s->stream->type() == DemuxerStream::VIDEO) {
          delta.video_bytes_decoded += front->data_size();
          ++delta.video_frames_decoded;
          if (front->is_key_frame()) {
            // A distance needs two key frames, so the first one only records its timestamp.
            if (last_key_ != kNoTimestamp)
              delta.video_keyframe_distance_average = front->timestamp() - last_key_;
            last_key_ = front->timestamp();
          }
        } else {
          delta.audio_bytes_decoded += front->data_size();
        }
      }
      // Asks for one buffer; OnRead pumps again, so the queue fills step by step up to read_ahead.
      if (!s->reading && !s->eos && s->timestamps.size() < options_.read_ahead) {
        s->reading = true;
        // The raw state pointer stays valid for as long as the callback can run: the weak pointer
        // cancels it once the renderer, which owns the state, is gone.
        s->stream->Read(base::BindOnce(&NullDecodingRenderer::OnRead,
                                       read_factory_.GetWeakPtr(), s.get()));
      }
      // With no streams at all, all_done stays true.
      if (!s->eos || !s->queue.IsEmpty())
        all_done = false;
    }
    // Sent before OnEnded, so the client has the final counts when playback ends.
    if (decoded)
      client_->OnStatisticsUpdate(delta);
    if (all_done) {
      if (options_.ignore_clock || now >= last_end_) {
        // Set before OnEnded, so that a Pump triggered from inside it returns at once.
        ended_ = true;
        time_source_.StopTicking();
        if (!options_.ignore_clock)
          time_source_.SetMediaTime(last_end_);
        // The clock was set back to the exact end first, because the timer may fire a little late.
        client_->OnEnded();
        return;
      }
      // Everything is decoded, but the last buffer is still playing: wait for its end.
      next_due = last_end_;
    }
    // No timer is needed when no buffer is waiting, as a finished read pumps again, or when the
    // clock stands still or is ignored.
    if (next_due == kInfiniteDuration || rate_ <= 0 || options_.ignore_clock)
      return;
    // Rounded up: a delay that rounds to 0 would spin without the clock
    // moving.
    const base::TimeDelta delay = std::max(
        base::Microseconds(1),
        base::Microseconds(static_cast<int64_t>(std::ceil((next_due - now).InMicrosecondsF() / rate_))));
    // Media time is divided by the rate: a buffer due in 40 ms at rate 2 is waited for 20 ms.
    base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
        FROM_HERE, base::BindOnce(&NullDecodingRenderer::Pump, pump_factory_.GetWeakPtr()),
        delay);
  }

  Options options_;
  Calls* calls_;
  RendererClient* client_ = nullptr;
  std::vector<std::unique_ptr<StreamState>> streams_;
  WallClockTimeSource time_source_;
  double rate_ = 0;
  bool playing_ = false;
  bool ended_ = false;
  base::TimeDelta last_end_;
  base::TimeDelta last_key_ = kNoTimestamp;
  // Two factories, because Pump cancels its timer on each entry and must not cancel the reads in
  // flight with it. They stand last so that they are destroyed first, before the members the
  // callbacks use.
  base::WeakPtrFactory<NullDecodingRenderer> read_factory_{this};
  base::WeakPtrFactory<NullDecodingRenderer> pump_factory_{this};
};

}  // namespace media::test

#endif  // MEDIA_BASE_TEST_NULL_DECODING_RENDERER_H_

/*
 * Runs playback in two halves: the pipeline object on the client thread and a wrapper on the media
 * task runner. Commands go down as posted tasks and results come back through a weak pointer to
 * the pipeline; the time, buffered range, progress and statistics queries reach across directly,
 * under the wrapper's lock. The wrapper keeps a state machine and runs the asynchronous demuxer
 * and renderer steps of a start, seek or resume one after another. Start comes first; the wrapper
 * takes a seek or suspend only while playing and a resume only while suspended. Stop drops
 * whatever is still under way.
 */
#include "media/base/pipeline_impl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/check.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/metrics/histogram_functions.h"
#include "base/synchronization/lock.h"
#include "base/task/bind_post_task.h"
#include "base/task/sequenced_task_runner.h"
#include "media/base/serial_runner.h"
#include "media/base/timestamp_constants.h"

namespace media {

namespace {

constexpr char kStartHistogram[] = "Media.PipelineStatus.Start";
constexpr char kDroppedFramesHistogram[] = "Media.DroppedFrameCount";

// Runs `closure` on the thread that made the wrapper of it.
base::OnceClosure PostToCurrentThread(base::OnceClosure closure) {
  // The runner is looked up now, on the calling thread, and not when the closure is run later on
  // another one.
  return base::BindPostTask(base::SequencedTaskRunner::GetCurrentDefault(), std::move(closure));
}

}  // namespace

Pipeline::Client::~Client() = default;
void Pipeline::Client::OnRemotePlayStateChange(int32_t) {}
Pipeline::~Pipeline() = default;

// static
const char* PipelineImpl::GetStateString(State state) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point out a
  // missing name. The return after the switch covers values outside the enum.
  switch (state) {
    case State::kCreated:
      return "kCreated";
    case State::kStarting:
      return "kStarting";
    case State::kSeeking:
      return "kSeeking";
    case State::kPlaying:
      return "kPlaying";
    case State::kStopping:
      return "kStopping";
    case State::kStopped:
      return "kStopped";
    case State::kSuspending:
      return "kSuspending";
    case State::kSuspended:
      return "kSuspended";
    case State::kResuming:
      return "kResuming";
  }
  return "INVALID";
}

// The media-sequence half: owns the renderer, drives the demuxer and the
// renderer through serial runners, keeps the state machine and posts every
// result to the pipeline on the client thread.
// Exported with its class (a Windows DLL does not export nested classes by
// themselves).
class MEDIA_EXPORT PipelineImpl::RendererWrapper final : public DemuxerHost, public RendererClient {
 public:
  RendererWrapper(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                  scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
                  MediaLog* media_log)
      : media_task_runner_(std::move(media_task_runner)),
        main_task_runner_(std::move(main_task_runner)),
        media_log_(media_log) {}
  RendererWrapper(const RendererWrapper&) = delete;
  RendererWrapper& operator=(const RendererWrapper&) = delete;
  ~RendererWrapper() override = default;

  // This and the commands below run on the media task runner only, which is why the state and the
  // settings need no lock.
  void Start(StartType start_type,
             Demuxer* demuxer,
             std::unique_ptr<Renderer> renderer,
             base::WeakPtr<PipelineImpl> weak_pipeline);
  void Stop();
  void Seek(base::TimeDelta time);
  void Suspend();
  void Resume(std::unique_ptr<Renderer> renderer, base::TimeDelta time);
  void SetPlaybackRate(double playback_rate);
  void SetVolume(float volume);
  void SetLatencyHint(std::optional<base::TimeDelta> latency_hint);
  void SetPreservesPitch(bool preserves_pitch);
  void SetWasPlayedWithUserActivation(bool was_played_with_user_activation);
  void OnEnabledAudioTracksChanged(const std::vector<Demuxer::MediaTrackId>& track_ids,
                                   base::OnceClosure change_completed_cb);
  void OnSelectedVideoTrackChanged(std::optional<Demuxer::MediaTrackId> track_id,
                                   base::OnceClosure change_completed_cb);
  void OnExternalVideoFrameRequest();

  // Client-thread queries, each entirely under the lock.
  base::TimeDelta GetMediaTime() const;
  Ranges<base::TimeDelta> GetBufferedTimeRanges() const;
  bool DidLoadingProgress();
  PipelineStatistics GetStatistics() const;

  // DemuxerHost:
  void OnBufferedRangesChanged(const Ranges<base::TimeDelta>& ranges) override;
  void SetDuration(base::TimeDelta duration) override;
  void OnDemuxerError(PipelineStatus error) override;

  // RendererClient:
  void OnError(PipelineStatus error) override;
  void OnFallback(PipelineStatus status) override;
  void OnEnded() override;
  void OnStatisticsUpdate(const PipelineStatistics& stats) override;
  void OnBufferingStateChange(BufferingState state, BufferingStateChangeReason reason) override;
  void OnWaiting(WaitingReason reason) override;
  void OnAudioConfigChange(const AudioDecoderConfig& config) override;
  void OnVideoConfigChange(const VideoDecoderConfig& config) override;
  void OnVideoNaturalSizeChange(const gfx::Size& size) override;
  void OnVideoOpacityChange(bool opaque) override;
  void OnVideoFrameRateChange(std::optional<int> fps) override;

 private:
  // What the client-thread queries read. The renderer pointer is written only on the media
  // sequence and only under the lock. That sequence may therefore read it without the lock, while
  // other threads may not.
  struct SharedState {
    std::unique_ptr<Renderer> renderer;
    bool loading_progressed = false;
    Ranges<base::TimeDelta> buffered_time_ranges;
    PipelineStatistics statistics;
    // When set, it is reported in place of the renderer's own time, so the position survives the
    // release of the renderer.
    base::TimeDelta suspend_timestamp = kNoTimestamp;
  };

  // The weak pointer is tested when the task runs on the client thread. After PipelineImpl::Stop a
  // call still queued is dropped, which is what lets the pipeline's handlers use client_ without a
  // null check.
  template <typename Method, typename... Args>
  void PostToPipeline(Method method, Args&&... args) {
    main_task_runner_->PostTask(
        FROM_HERE, base::BindOnce(method, weak_pipeline_, std::forward<Args>(args)...));
  }

  void ChangeState(State next_state);
  void AddEvent(const char* event, base::Value::Dict params = {});
  void ReleaseRenderer();
  void ReportMetadata(StartType start_type);
  void CreateRendererInternal(PipelineStatusCallback done_cb);
  void OnRendererCreated(PipelineStatusCallback done_cb, std::unique_ptr<Renderer> renderer);
  void InitializeRenderer(PipelineStatusCallback done_cb);
  void CompleteSeek(base::TimeDelta seek_time, PipelineStatus status);
  void CompleteSuspend(PipelineStatus status);
  void OnPipelineError(PipelineStatus error);
  // A seek, suspend or resume the current state cannot take. While
  // suspending or suspended the error filter would drop it and the
  // pipeline's completion would never run, so it goes straight back.
  void RejectOperation();
  void CheckPlaybackEnded();
  void OnDemuxerCompletedTrackChange(base::OnceClosure change_completed_cb,
                                     DemuxerStream::Type stream_type,
                                     const std::vector<DemuxerStream*>& streams);
  Renderer* renderer() const { return shared_state_.renderer.get(); }

  scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  scoped_refptr<base::SingleThreadTaskRunner> main_task_runner_;
  // Not owned. It must outlive the tasks that still run here after the pipeline itself is gone.
  MediaLog* const media_log_;
  base::WeakPtr<PipelineImpl> weak_pipeline_;
  // Not owned. Set by Start and cleared by Stop, so it is null outside that span.
  Demuxer* demuxer_ = nullptr;
  // A renderer made ahead on the client thread. It waits here until the creation step moves it
  // into the shared state.
  std::unique_ptr<Renderer> prepared_renderer_;
  // The rate and the settings after it are remembered here, because they can be set while no
  // renderer exists and must be given to each new one.
  double playback_rate_ = 0;
  float volume_ = 1.0f;
  std::optional<base::TimeDelta> latency_hint_;
  bool preserves_pitch_ = true;
  bool was_played_with_user_activation_ = false;
  // Mutable so that the const queries can take it.
  mutable base::Lock shared_state_lock_;
  SharedState shared_state_;
  State state_ = State::kCreated;
  // The first error since the start. While it is set, later errors and the end of playback are not
  // reported; Stop clears it.
  PipelineStatus status_ = PIPELINE_OK;
  // Cleared by Seek and Resume, as playback can go on from there.
  bool renderer_ended_ = false;
  // The steps under way. Destroying the runner cancels those that have not run yet.
  std::unique_ptr<SerialRunner> pending_callbacks_;
  // Bound to a weak pointer in Start, so that an error posted before Stop but handled after it is
  // dropped.
  base::RepeatingCallback<void(PipelineStatus)> error_cb_;
  // Last member, so that its weak pointers become invalid before the other members are destroyed.
  base::WeakPtrFactory<RendererWrapper> weak_factory_{this};
};

// Queues four steps: initialize the demuxer, report metadata, install a renderer, initialize it.
// Each waits for the one before, and a failing step skips the rest and takes its status to
// CompleteSeek.
void PipelineImpl::RendererWrapper::Start(StartType start_type,
                                          Demuxer* demuxer,
                                          std::unique_ptr<Renderer> renderer,
                                          base::WeakPtr<PipelineImpl> weak_pipeline) {
  ChangeState(State::kStarting);
  demuxer_ = demuxer;
  prepared_renderer_ = std::move(renderer);
  weak_pipeline_ = std::move(weak_pipeline);
  error_cb_ =
      base::BindRepeating(&RendererWrapper::OnPipelineError, weak_factory_.GetWeakPtr());

  base::WeakPtr<RendererWrapper> weak_this = weak_factory_.GetWeakPtr();
  SerialRunner::Queue fns;
  // The demuxer may be bound unretained because Stop cancels the queue before it lets go of the
  // demuxer.
  fns.Push(base::BindOnce(&Demuxer::Initialize, base::Unretained(demuxer_),
                          static_cast<DemuxerHost*>(this)));
  // Has to follow the demuxer's initialization, which makes the streams known, and to precede the
  // renderer steps, because it may end the start and cancel them.
  fns.Push(base::BindOnce(&RendererWrapper::ReportMetadata, weak_this, start_type));
  fns.Push(base::BindOnce(&RendererWrapper::CreateRendererInternal, weak_this));
  fns.Push(base::BindOnce(&RendererWrapper::InitializeRenderer, weak_this));
  // A start completes like a seek to zero; CompleteSeek raises that to the demuxer's start time.
  pending_callbacks_ = SerialRunner::Run(
      std::move(fns), base::BindOnce(&RendererWrapper::CompleteSeek, weak_this, base::TimeDelta()));
}

// Tears down in dependency order: first the queued steps, then callbacks to this object, then the
// renderer, which reads from the demuxer's streams, and the demuxer last. Afterwards the status is
// good again, so a later start does not inherit an old error.
void PipelineImpl::RendererWrapper::Stop() {
  ChangeState(State::kStopping);
  {
    base::AutoLock lock(shared_state_lock_);
    // Only playbacks that decoded video give a sample. The count is capped at 1,000,000 before the
    // cast, so a large unsigned value cannot turn negative.
    if (shared_state_.statistics.video_frames_decoded > 0) {
      base::UmaHistogramCounts1M(
          kDroppedFramesHistogram,
          static_cast<int>(std::min<uint32_t>(shared_state_.statistics.video_frames_dropped,
                                              1000000)));
    }
  }
  pending_callbacks_.reset();
  // Replies still on their way, such as a renderer being created or a track change, now find no
  // receiver.
  weak_factory_.InvalidateWeakPtrs();
  ReleaseRenderer();
  // Null when Stop comes without a start or for a second time.
  if (demuxer_) {
    demuxer_->Stop();
    demuxer_ = nullptr;
  }
  ChangeState(State::kStopped);
  status_ = PIPELINE_OK;
}

// Flushes the renderer, then moves the demuxer. In that order the renderer holds no old data when
// buffers from the new position arrive.
void PipelineImpl::RendererWrapper::Seek(base::TimeDelta time) {
  // Checked before anything else, because the lines below need both a demuxer and a renderer.
  if (state_ != State::kPlaying) {
    RejectOperation();
    return;
  }
  // A target before the start of the media is raised to it: with a start time of 2 s, a seek to 0
  // goes to 2 s.
  const base::TimeDelta seek_timestamp = std::max(time, demuxer_->GetStartTime());
  ChangeState(State::kSeeking);
  renderer_ended_ = false;
  // Comes before the flush, which might otherwise wait for a read that is still outstanding.
  demuxer_->AbortPendingReads();

  SerialRunner::Queue bound_fns;
  bound_fns.Push(base::BindOnce(&Renderer::Flush, base::Unretained(renderer())));
  bound_fns.Push(base::BindOnce(&Demuxer::Seek, base::Unretained(demuxer_), seek_timestamp));
  pending_callbacks_ = SerialRunner::Run(
      std::move(bound_fns),
      base::BindOnce(&RendererWrapper::CompleteSeek, weak_factory_.GetWeakPtr(), seek_timestamp));
}

// Freezes the position and then releases the renderer in CompleteSuspend. The demuxer is kept, so
// Resume can continue with a new renderer.
void PipelineImpl::RendererWrapper::Suspend() {
  if (state_ != State::kPlaying) {
    RejectOperation();
    return;
  }
  ChangeState(State::kSuspending);
  // Stop the clock before reading it, so that the saved time is the one at which playback halted.
  renderer()->SetPlaybackRate(0);
  {
    base::AutoLock lock(shared_state_lock_);
    shared_state_.suspend_timestamp = renderer()->GetMediaTime();
  }
  // There are no steps to wait for; the empty queue only leads to the completion.
  pending_callbacks_ = SerialRunner::Run(
      SerialRunner::Queue(),
      base::BindOnce(&RendererWrapper::CompleteSuspend, weak_factory_.GetWeakPtr()));
}

// Moves the demuxer to the new position and brings up a fresh renderer, as suspending released the
// old one. The completion is shared with Start and Seek.
void PipelineImpl::RendererWrapper::Resume(std::unique_ptr<Renderer> renderer,
                                           base::TimeDelta time) {
  if (state_ != State::kSuspended) {
    // The caller has already made a renderer for this resume; destroy it here, on the media
    // sequence.
    renderer.reset();
    RejectOperation();
    return;
  }
  if (!renderer) {
    PipelineStatus error(PIPELINE_ERROR_INITIALIZATION_FAILED,
                         "Media Renderer creation failed during resume!");
    // Posted directly, because OnPipelineError drops errors while suspended and the resume
    // callback would never run. The state stays suspended, and an earlier error is kept as the
    // first one.
    if (status_.is_ok())
      status_ = error;
    PostToPipeline(&PipelineImpl::OnError, std::move(error));
    return;
  }
  ChangeState(State::kResuming);
  prepared_renderer_ = std::move(renderer);
  renderer_ended_ = false;
  const base::TimeDelta start_timestamp = std::max(time, demuxer_->GetStartTime());

  base::WeakPtr<RendererWrapper> weak_this = weak_factory_.GetWeakPtr();
  SerialRunner::Queue fns;
  fns.Push(base::BindOnce(&Demuxer::Seek, base::Unretained(demuxer_), start_timestamp));
  fns.Push(base::BindOnce(&RendererWrapper::CreateRendererInternal, weak_this));
  fns.Push(base::BindOnce(&RendererWrapper::InitializeRenderer, weak_this));
  pending_callbacks_ = SerialRunner::Run(
      std::move(fns), base::BindOnce(&RendererWrapper::CompleteSeek, weak_this, start_timestamp));
}

void PipelineImpl::RendererWrapper::SetPlaybackRate(double playback_rate) {
  playback_rate_ = playback_rate;
  // In other states the rate is only remembered, and CompleteSeek applies it. Passing it on while
  // suspending would restart the clock that Suspend has just halted.
  if (state_ == State::kPlaying)
    renderer()->SetPlaybackRate(playback_rate_);
}

void PipelineImpl::RendererWrapper::SetVolume(float volume) {
  volume_ = volume;
  // Without a renderer the value waits for InitializeRenderer.
  if (renderer())
    renderer()->SetVolume(volume_);
}

void PipelineImpl::RendererWrapper::SetLatencyHint(std::optional<base::TimeDelta> latency_hint) {
  // An unchanged hint is not sent to the renderer again.
  if (latency_hint_ == latency_hint)
    return;
  latency_hint_ = latency_hint;
  if (renderer())
    renderer()->SetLatencyHint(latency_hint_);
}

void PipelineImpl::RendererWrapper::SetPreservesPitch(bool preserves_pitch) {
  if (preserves_pitch_ == preserves_pitch)
    return;
  preserves_pitch_ = preserves_pitch;
  if (renderer())
    renderer()->SetPreservesPitch(preserves_pitch_);
}

void PipelineImpl::RendererWrapper::SetWasPlayedWithUserActivation(
    bool was_played_with_user_activation) {
  was_played_with_user_activation_ = was_played_with_user_activation;
  if (renderer())
    renderer()->SetWasPlayedWithUserActivation(was_played_with_user_activation_);
}

// The demuxer switches tracks first and then reports the streams now active, which are handed to
// the renderer. The completion callback travels through both steps.
void PipelineImpl::RendererWrapper::OnEnabledAudioTracksChanged(
    const std::vector<Demuxer::MediaTrackId>& track_ids,
    base::OnceClosure change_completed_cb) {
  // There is no demuxer to ask in these states. The callback still runs, so the caller is not left
  // waiting.
  if (state_ == State::kCreated || state_ == State::kStopping || state_ == State::kStopped) {
    std::move(change_completed_cb).Run();
    return;
  }
  // The switch takes effect at the current position. Outside playback there may be no running
  // renderer to ask, so the start of the media is used.
  const base::TimeDelta time =
      state_ == State::kPlaying ? renderer()->GetMediaTime() : demuxer_->GetStartTime();
  demuxer_->OnEnabledAudioTracksChanged(
      track_ids, time,
      base::BindOnce(&RendererWrapper::OnDemuxerCompletedTrackChange, weak_factory_.GetWeakPtr(),
                     std::move(change_completed_cb)));
}

void PipelineImpl::RendererWrapper::OnSelectedVideoTrackChanged(
    std::optional<Demuxer::MediaTrackId> track_id,
    base::OnceClosure change_completed_cb) {
  if (state_ == State::kCreated || state_ == State::kStopping || state_ == State::kStopped) {
    std::move(change_completed_cb).Run();
    return;
  }
  std::vector<Demuxer::MediaTrackId> track_ids;
  // No track ID gives an empty list, which deselects video.
  if (track_id)
    track_ids.push_back(*track_id);
  const base::TimeDelta time =
      state_ == State::kPlaying ? renderer()->GetMediaTime() : demuxer_->GetStartTime();
  demuxer_->OnSelectedVideoTrackChanged(
      track_ids, time,
      base::BindOnce(&RendererWrapper::OnDemuxerCompletedTrackChange, weak_factory_.GetWeakPtr(),
                     std::move(change_completed_cb)));
}

void PipelineImpl::RendererWrapper::OnDemuxerCompletedTrackChange(
    base::OnceClosure change_completed_cb,
    DemuxerStream::Type stream_type,
    const std::vector<DemuxerStream*>& streams) {
  // While suspended there is no renderer to inform, so the change is complete once the demuxer has
  // made it.
  if (!renderer()) {
    std::move(change_completed_cb).Run();
    return;
  }
  if (stream_type == DemuxerStream::VIDEO)
    renderer()->OnSelectedVideoTracksChanged(streams, std::move(change_completed_cb));
  else
    renderer()->OnEnabledAudioTracksChanged(streams, std::move(change_completed_cb));
}

void PipelineImpl::RendererWrapper::OnExternalVideoFrameRequest() {
  if (renderer())
    renderer()->OnExternalVideoFrameRequest();
}

// Called from the client thread. The lock is held across the call into the renderer, so the media
// sequence cannot release it meanwhile. With neither a saved time nor a renderer the result is
// zero.
base::TimeDelta PipelineImpl::RendererWrapper::GetMediaTime() const {
  base::AutoLock lock(shared_state_lock_);
  if (shared_state_.suspend_timestamp != kNoTimestamp)
    return shared_state_.suspend_timestamp;
  return shared_state_.renderer ? shared_state_.renderer->GetMediaTime() : base::TimeDelta();
}

Ranges<base::TimeDelta> PipelineImpl::RendererWrapper::GetBufferedTimeRanges() const {
  base::AutoLock lock(shared_state_lock_);
  return shared_state_.buffered_time_ranges;
}

// Reads and clears the flag: after one range update the first call returns true and the next
// false, until the ranges change again.
bool PipelineImpl::RendererWrapper::DidLoadingProgress() {
  base::AutoLock lock(shared_state_lock_);
  const bool did_progress = shared_state_.loading_progressed;
  shared_state_.loading_progressed = false;
  return did_progress;
}

PipelineStatistics PipelineImpl::RendererWrapper::GetStatistics() const {
  base::AutoLock lock(shared_state_lock_);
  return shared_state_.statistics;
}

// Stored under the lock and not posted, as the client polls for the ranges.
void PipelineImpl::RendererWrapper::OnBufferedRangesChanged(
    const Ranges<base::TimeDelta>& ranges) {
  base::AutoLock lock(shared_state_lock_);
  shared_state_.loading_progressed = true;
  shared_state_.buffered_time_ranges = ranges;
}

void PipelineImpl::RendererWrapper::SetDuration(base::TimeDelta duration) {
  base::Value::Dict params;
  const double seconds = duration.InSecondsF();
  // An endless stream has an infinite duration, which is logged as text instead of a number. The
  // pipeline receives the duration unchanged.
  if (std::isfinite(seconds))
    params.Set("duration", seconds);
  else
    params.Set("duration", "unknown");
  AddEvent("kDurationChanged", std::move(params));
  PostToPipeline(&PipelineImpl::OnDurationChange, duration);
}

// Posted even when already on the media sequence, so the error is never handled inside the demuxer
// call that raised it.
void PipelineImpl::RendererWrapper::OnDemuxerError(PipelineStatus error) {
  media_task_runner_->PostTask(FROM_HERE, base::BindOnce(error_cb_, std::move(error)));
}

void PipelineImpl::RendererWrapper::OnError(PipelineStatus error) {
  media_task_runner_->PostTask(FROM_HERE, base::BindOnce(error_cb_, std::move(error)));
}

void PipelineImpl::RendererWrapper::OnFallback(PipelineStatus status) {
  PostToPipeline(&PipelineImpl::OnFallback, std::move(status).AddLocation());
}

void PipelineImpl::RendererWrapper::OnEnded() {
  AddEvent("kEnded");
  // An end reported during a seek or suspend belongs to a position that is being left, so it is
  // logged but not acted on.
  if (state_ != State::kPlaying)
    return;
  renderer_ended_ = true;
  CheckPlaybackEnded();
}

// Reports the end only if the renderer has finished and no error came before it; after an error
// the client hears of the error alone.
void PipelineImpl::RendererWrapper::CheckPlaybackEnded() {
  if (renderer() && !renderer_ended_)
    return;
  if (!status_.is_ok())
    return;
  PostToPipeline(&PipelineImpl::OnEnded);
}

// Adds one update to the running totals. What changed is noted under the lock and posted after it
// is released, so the lock is held only for the arithmetic.
void PipelineImpl::RendererWrapper::OnStatisticsUpdate(const PipelineStatistics& stats) {
  bool keyframe_distance_changed = false;
  std::optional<AudioPipelineInfo> new_audio_info;
  std::optional<VideoPipelineInfo> new_video_info;
  {
    base::AutoLock lock(shared_state_lock_);
    PipelineStatistics& total = shared_state_.statistics;
    total.audio_bytes_decoded += stats.audio_bytes_decoded;
    total.video_bytes_decoded += stats.video_bytes_decoded;
    total.video_frames_decoded += stats.video_frames_decoded;
    total.video_frames_power_efficient += stats.video_frames_power_efficient;
    total.video_frames_dropped += stats.video_frames_dropped;
    // The memory figures are differences as well and may be negative: updates of +300 and -100
    // leave a total of 200.
    total.audio_memory_usage += stats.audio_memory_usage;
    total.video_memory_usage += stats.video_memory_usage;
    // An unknown decoder type means that the update carries no decoder details, so the known ones
    // stay. Details are reported only when they differ from the last ones.
    if (stats.audio_pipeline_info.decoder_type != AudioDecoderType::kUnknown &&
        stats.audio_pipeline_info != total.audio_pipeline_info) {
      total.audio_pipeline_info = stats.audio_pipeline_info;
      new_audio_info = total.audio_pipeline_info;
    }
    if (stats.video_pipeline_info.decoder_type != VideoDecoderType::kUnknown &&
        stats.video_pipeline_info != total.video_pipeline_info) {
      total.video_pipeline_info = stats.video_pipeline_info;
      new_video_info = total.video_pipeline_info;
    }
    // The averages are replaced, not added; kNoTimestamp marks an update without a value.
    if (stats.video_frame_duration_average != kNoTimestamp)
      total.video_frame_duration_average = stats.video_frame_duration_average;
    if (stats.video_keyframe_distance_average != kNoTimestamp) {
      keyframe_distance_changed =
          total.video_keyframe_distance_average != stats.video_keyframe_distance_average;
      total.video_keyframe_distance_average = stats.video_keyframe_distance_average;
    }
  }
  if (new_audio_info)
    PostToPipeline(&PipelineImpl::OnAudioPipelineInfoChange, *new_audio_info);
  if (new_video_info)
    PostToPipeline(&PipelineImpl::OnVideoPipelineInfoChange, *new_video_info);
  if (keyframe_distance_changed)
    PostToPipeline(&PipelineImpl::OnVideoAverageKeyframeDistanceUpdate);
}

void PipelineImpl::RendererWrapper::OnBufferingStateChange(BufferingState state,
                                                           BufferingStateChangeReason reason) {
  PostToPipeline(&PipelineImpl::OnBufferingStateChange, state, reason);
}

void PipelineImpl::RendererWrapper::OnWaiting(WaitingReason reason) {
  PostToPipeline(&PipelineImpl::OnWaiting, reason);
}

void PipelineImpl::RendererWrapper::OnAudioConfigChange(const AudioDecoderConfig& config) {
  PostToPipeline(&PipelineImpl::OnAudioConfigChange, config);
}

void PipelineImpl::RendererWrapper::OnVideoConfigChange(const VideoDecoderConfig& config) {
  PostToPipeline(&PipelineImpl::OnVideoConfigChange, config);
}

void PipelineImpl::RendererWrapper::OnVideoNaturalSizeChange(const gfx::Size& size) {
  PostToPipeline(&PipelineImpl::OnVideoNaturalSizeChange, size);
}

void PipelineImpl::RendererWrapper::OnVideoOpacityChange(bool opaque) {
  PostToPipeline(&PipelineImpl::OnVideoOpacityChange, opaque);
}

void PipelineImpl::RendererWrapper::OnVideoFrameRateChange(std::optional<int> fps) {
  PostToPipeline(&PipelineImpl::OnVideoFrameRateChange, fps);
}

// Records and logs the new state without judging the transition. Callers have to check first that
// the current state allows it.
void PipelineImpl::RendererWrapper::ChangeState(State next_state) {
  state_ = next_state;
  base::Value::Dict params;
  params.Set("pipeline_state", GetStateString(next_state));
  AddEvent("kPipelineStateChange", std::move(params));
}

void PipelineImpl::RendererWrapper::AddEvent(const char* event, base::Value::Dict params) {
  auto record = std::make_unique<MediaLogRecord>();
  record->type = MediaLogRecord::Type::kMediaEventTriggered;
  record->time = base::TimeTicks::Now();
  record->params = std::move(params);
  // Set after the parameters are moved in, as the move would otherwise overwrite it.
  record->params.Set(MediaLog::kEventKey, event);
  media_log_->AddLogRecord(std::move(record));
}

// Takes the pointer out under the lock and destroys the renderer after releasing it. A
// client-thread query then sees either a live renderer or none, and does not have to wait for the
// destructor.
void PipelineImpl::RendererWrapper::ReleaseRenderer() {
  std::unique_ptr<Renderer> renderer;
  {
    base::AutoLock lock(shared_state_lock_);
    renderer = std::move(shared_state_.renderer);
  }
  renderer.reset();
}

// Describes the media to the client and, depending on the start type, ends the start here in the
// suspended state.
void PipelineImpl::RendererWrapper::ReportMetadata(StartType start_type) {
  PipelineMetadata metadata;
  switch (demuxer_->GetType()) {
    case MediaResource::STREAM: {
      metadata.timeline_offset = demuxer_->GetTimelineOffset();
      for (DemuxerStream* stream : demuxer_->GetAllStreams()) {
        // Only the first stream of each kind is described, in the order the demuxer lists them.
        if (!metadata.has_video && stream->type() == DemuxerStream::VIDEO) {
          metadata.has_video = true;
          metadata.video_decoder_config = stream->video_decoder_config();
          const gfx::Size natural = metadata.video_decoder_config.natural_size();
          const VideoRotation rotation =
              metadata.video_decoder_config.video_transformation().rotation;
          // A quarter turn swaps the sides: 1920x1080 rotated by 90 degrees is reported as
          // 1080x1920. A half turn keeps them.
          if (rotation == VIDEO_ROTATION_90 || rotation == VIDEO_ROTATION_270)
            metadata.natural_size = gfx::Size(natural.height(), natural.width());
          else
            metadata.natural_size = natural;
        }
        if (!metadata.has_audio && stream->type() == DemuxerStream::AUDIO) {
          metadata.has_audio = true;
          metadata.audio_decoder_config = stream->audio_decoder_config();
        }
      }
      break;
    }
    case MediaResource::URL:
      // No streams can be inspected for a URL, so both kinds are assumed. As a result the
      // audio-only start type does not suspend here.
      metadata.has_audio = true;
      metadata.has_video = true;
      break;
  }
  PostToPipeline(&PipelineImpl::OnMetadata, metadata);

  if (start_type == StartType::kStartPlaying)
    return;
  if (start_type == StartType::kSuspendAfterMetadata || !metadata.has_video) {
    // Drops the remaining renderer steps together with the completion, so CompleteSeek does not
    // run for this start.
    pending_callbacks_.reset();
    ReleaseRenderer();
    {
      base::AutoLock lock(shared_state_lock_);
      const base::TimeDelta start = demuxer_->GetStartTime();
      // No renderer will supply a time, so the start of the media is saved as the position. A
      // negative start, such as -20 ms, is reported as 0.
      shared_state_.suspend_timestamp = start.is_negative() ? base::TimeDelta() : start;
    }
    ChangeState(State::kSuspended);
    // Completes the start callback with success and tells the pipeline that it is suspended.
    PostToPipeline(&PipelineImpl::OnSeekDone, true);
  }
}

// Normally the renderer made in advance is installed at once. If there is none, the client thread
// is asked to make one, since the factory runs there, and the reply is posted back to this
// sequence.
void PipelineImpl::RendererWrapper::CreateRendererInternal(PipelineStatusCallback done_cb) {
  if (prepared_renderer_) {
    OnRendererCreated(std::move(done_cb), std::move(prepared_renderer_));
    return;
  }
  PostToPipeline(&PipelineImpl::AsyncCreateRenderer, std::optional<RendererType>(),
                 base::BindPostTask(media_task_runner_,
                                    base::BindOnce(&RendererWrapper::OnRendererCreated,
                                                   weak_factory_.GetWeakPtr(),
                                                   std::move(done_cb))));
}

void PipelineImpl::RendererWrapper::OnRendererCreated(PipelineStatusCallback done_cb,
                                                      std::unique_ptr<Renderer> renderer) {
  // Failing the step sends the error to CompleteSeek, which reports it.
  if (!renderer) {
    std::move(done_cb).Run(
        PipelineStatus(PIPELINE_ERROR_INITIALIZATION_FAILED, "Media Renderer creation failed!"));
    return;
  }
  // The old renderer is swapped out under the lock but destroyed outside it, before the new one is
  // initialized.
  std::unique_ptr<Renderer> old_renderer;
  {
    base::AutoLock lock(shared_state_lock_);
    old_renderer = std::move(shared_state_.renderer);
    shared_state_.renderer = std::move(renderer);
  }
  old_renderer.reset();
  std::move(done_cb).Run(PIPELINE_OK);
}

// Refuses media with nothing to play, then hands over the remembered settings before initializing,
// so that the renderer starts with them. The playback rate is left to CompleteSeek.
void PipelineImpl::RendererWrapper::InitializeRenderer(PipelineStatusCallback done_cb) {
  switch (demuxer_->GetType()) {
    case MediaResource::STREAM:
      if (demuxer_->GetAllStreams().empty()) {
        std::move(done_cb).Run(PIPELINE_ERROR_COULD_NOT_RENDER);
        return;
      }
      break;
    case MediaResource::URL:
      if (!demuxer_->GetMediaUrlParams().media_url.is_valid()) {
        std::move(done_cb).Run(PIPELINE_ERROR_COULD_NOT_RENDER);
        return;
      }
      break;
  }
  // Without a hint the renderer keeps its own default.
  if (latency_hint_)
    renderer()->SetLatencyHint(latency_hint_);
  renderer()->SetPreservesPitch(preserves_pitch_);
  renderer()->SetVolume(volume_);
  renderer()->SetWasPlayedWithUserActivation(was_played_with_user_activation_);
  renderer()->Initialize(demuxer_, this, std::move(done_cb));
}

// The common end of a start, seek or resume. On success it starts the renderer and enters the
// playing state. On failure the state stays as it was, so later seeks and suspends are refused.
void PipelineImpl::RendererWrapper::CompleteSeek(base::TimeDelta seek_time,
                                                 PipelineStatus status) {
  // One sample for each start that gets this far, failed ones included. The bound is exclusive,
  // hence the 1 added to the highest status.
  if (state_ == State::kStarting)
    base::UmaHistogramExactLinear(kStartHistogram, static_cast<int>(status.code()),
                                  PIPELINE_STATUS_MAX + 1);
  pending_callbacks_.reset();
  if (!status.is_ok()) {
    OnPipelineError(std::move(status));
    return;
  }
  // For a start the time is zero: with media beginning at 5 s playback starts at 5 s, and with a
  // negative start time at 0.
  renderer()->StartPlaybackAt(std::max(seek_time, demuxer_->GetStartTime()));
  {
    // Cleared only after the renderer knows its start position. A query between the two still gets
    // the saved time and not one from a renderer that has not been started.
    base::AutoLock lock(shared_state_lock_);
    shared_state_.suspend_timestamp = kNoTimestamp;
  }
  // Comes after StartPlaybackAt, so that the clock moves on from the new position. It also applies
  // a rate that was set while the operation was running.
  renderer()->SetPlaybackRate(playback_rate_);
  ChangeState(State::kPlaying);
  PostToPipeline(&PipelineImpl::OnSeekDone, false);
}

void PipelineImpl::RendererWrapper::CompleteSuspend(PipelineStatus status) {
  pending_callbacks_.reset();
  // An error does not undo the suspend: it is logged, and the suspend finishes as usual.
  if (!status.is_ok()) {
    media_log_->AddMessage(MediaLogMessageLevel::kWARNING,
                           "Encountered pipeline error while suspending: " +
                               PipelineStatusToString(status));
  }
  ReleaseRenderer();
  {
    base::AutoLock lock(shared_state_lock_);
    // The decoders went with the renderer, so their memory no longer counts. The other totals are
    // kept across the suspend.
    shared_state_.statistics.audio_memory_usage = 0;
    shared_state_.statistics.video_memory_usage = 0;
  }
  // Done once the renderer is gone, so that no new read can follow the abort.
  demuxer_->AbortPendingReads();
  ChangeState(State::kSuspended);
  PostToPipeline(&PipelineImpl::OnSuspendDone);
}

// Lets only the first error through to the pipeline.
void PipelineImpl::RendererWrapper::OnPipelineError(PipelineStatus error) {
  if (!status_.is_ok())
    return;
  // While stopping nobody waits for the error, and while suspending or suspended the renderer it
  // may concern is being discarded or already gone.
  if (state_ == State::kStopping || state_ == State::kStopped || state_ == State::kSuspending ||
      state_ == State::kSuspended) {
    return;
  }
  status_ = error;
  PostToPipeline(&PipelineImpl::OnError, std::move(error));
}

void PipelineImpl::RendererWrapper::RejectOperation() {
  if (state_ == State::kSuspending || state_ == State::kSuspended) {
    PostToPipeline(&PipelineImpl::OnOperationRejected,
                   PipelineStatus(PIPELINE_ERROR_INVALID_STATE));
    return;
  }
  OnPipelineError(PIPELINE_ERROR_INVALID_STATE);
}

// ---------------------------------------------------------------------------
// PipelineImpl

PipelineImpl::PipelineImpl(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
                           scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
                           CreateRendererCB create_renderer_cb,
                           MediaLog* media_log)
    : media_task_runner_(media_task_runner),
      create_renderer_cb_(std::move(create_renderer_cb)),
      media_log_(media_log),
      renderer_wrapper_(std::make_unique<RendererWrapper>(std::move(media_task_runner),
                                                          std::move(main_task_runner),
                                                          media_log)),
      seek_time_(kNoTimestamp) {}

PipelineImpl::~PipelineImpl() {
  // Queued behind every task posted to it, so those still find it alive.
  media_task_runner_->DeleteSoon(FROM_HERE, std::move(renderer_wrapper_));
}

// Resets the reported position, creates the renderer on this thread and posts the rest. The
// demuxer and the client are borrowed and have to stay valid until Stop.
void PipelineImpl::Start(StartType start_type,
                         Demuxer* demuxer,
                         Client* client,
                         PipelineStatusCallback seek_cb) {
  CHECK(demuxer);
  CHECK(client);
  client_ = client;
  seek_cb_ = std::move(seek_cb);
  last_media_time_ = base::TimeDelta();
  seek_time_ = kNoTimestamp;
  external_video_frame_request_signaled_ = false;
  std::unique_ptr<Renderer> renderer;
  // A start that always suspends needs no renderer. A null result is not an error yet, because
  // CreateRendererInternal asks the factory once more.
  if (start_type != StartType::kSuspendAfterMetadata)
    renderer = create_renderer_cb_.Run(std::nullopt);
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::Start, base::Unretained(renderer_wrapper_.get()),
                                start_type, demuxer, std::move(renderer),
                                weak_factory_.GetWeakPtr()));
}

// Does nothing when not running. Pending seek and suspend callbacks are dropped without being run.
void PipelineImpl::Stop() {
  if (!IsRunning())
    return;
  // On the media sequence the wrapper is stopped before this returns. Otherwise it stops later,
  // and the demuxer must stay alive until that task has run.
  if (media_task_runner_->RunsTasksInCurrentSequence()) {
    renderer_wrapper_->Stop();
  } else {
    media_task_runner_->PostTask(
        FROM_HERE,
        base::BindOnce(&RendererWrapper::Stop, base::Unretained(renderer_wrapper_.get())));
  }
  seek_cb_.Reset();
  suspend_cb_.Reset();
  client_ = nullptr;
  // Cancels the notifications already queued for this object, which would otherwise use the
  // cleared client_. The next start hands out a new weak pointer.
  weak_factory_.InvalidateWeakPtrs();
}

// The target is stored before the task is posted, so GetMediaTime reports it at once. The last
// time goes back to zero, or a seek from 60 s to 10 s would keep showing 60 s.
void PipelineImpl::Seek(base::TimeDelta time, PipelineStatusCallback seek_cb) {
  if (!IsRunning()) {
    std::move(seek_cb).Run(PIPELINE_ERROR_INVALID_STATE);
    return;
  }
  seek_cb_ = std::move(seek_cb);
  seek_time_ = time;
  last_media_time_ = base::TimeDelta();
  media_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&RendererWrapper::Seek, base::Unretained(renderer_wrapper_.get()), time));
}

// The callback completes through OnSuspendDone, or through OnError if the wrapper refuses the
// suspend.
void PipelineImpl::Suspend(PipelineStatusCallback suspend_cb) {
  suspend_cb_ = std::move(suspend_cb);
  media_task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&RendererWrapper::Suspend, base::Unretained(renderer_wrapper_.get())));
}

// Needs a new renderer each time and creates it here, where the factory runs. is_suspended_ stays
// true until OnSeekDone reports the end of the resume.
void PipelineImpl::Resume(base::TimeDelta time, PipelineStatusCallback seek_cb) {
  seek_cb_ = std::move(seek_cb);
  seek_time_ = time;
  last_media_time_ = base::TimeDelta();
  external_video_frame_request_signaled_ = false;
  std::unique_ptr<Renderer> renderer = create_renderer_cb_.Run(std::nullopt);
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::Resume, base::Unretained(renderer_wrapper_.get()),
                                std::move(renderer), time));
}

// The client pointer doubles as the running flag: Start sets it and Stop clears it.
bool PipelineImpl::IsRunning() const {
  return client_ != nullptr;
}

bool PipelineImpl::IsSuspended() const {
  return is_suspended_;
}

double PipelineImpl::GetPlaybackRate() const {
  return playback_rate_;
}

void PipelineImpl::SetPlaybackRate(double playback_rate) {
  // Negative rates are ignored and the old one stays; zero is accepted and halts playback.
  if (playback_rate < 0)
    return;
  // The local copy answers GetPlaybackRate at once, without waiting for the media sequence. It may
  // be set before Start, as the wrapper remembers it.
  playback_rate_ = playback_rate;
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::SetPlaybackRate,
                                base::Unretained(renderer_wrapper_.get()), playback_rate));
}

float PipelineImpl::GetVolume() const {
  return volume_;
}

void PipelineImpl::SetVolume(float volume) {
  // Negative volumes are ignored. There is no upper limit here.
  if (volume < 0)
    return;
  volume_ = volume;
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::SetVolume,
                                base::Unretained(renderer_wrapper_.get()), volume));
}

void PipelineImpl::SetLatencyHint(std::optional<base::TimeDelta> latency_hint) {
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::SetLatencyHint,
                                base::Unretained(renderer_wrapper_.get()), latency_hint));
}

void PipelineImpl::SetPreservesPitch(bool preserves_pitch) {
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::SetPreservesPitch,
                                base::Unretained(renderer_wrapper_.get()), preserves_pitch));
}

void PipelineImpl::SetWasPlayedWithUserActivation(bool was_played_with_user_activation) {
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::SetWasPlayedWithUserActivation,
                                base::Unretained(renderer_wrapper_.get()),
                                was_played_with_user_activation));
}

// Keeps the reported time from running backwards between seeks: if 5.00 s was returned and the
// renderer now says 4.98 s, the answer stays 5.00 s.
base::TimeDelta PipelineImpl::GetMediaTime() const {
  // While a seek or resume is pending its target is reported, even if the wrapper will raise it to
  // the start of the media.
  if (seek_time_ != kNoTimestamp)
    return seek_time_;
  const base::TimeDelta media_time = renderer_wrapper_->GetMediaTime();
  if (media_time >= last_media_time_)
    last_media_time_ = media_time;
  return last_media_time_;
}

Ranges<base::TimeDelta> PipelineImpl::GetBufferedTimeRanges() const {
  return renderer_wrapper_->GetBufferedTimeRanges();
}

base::TimeDelta PipelineImpl::GetMediaDuration() const {
  return duration_;
}

bool PipelineImpl::DidLoadingProgress() {
  return renderer_wrapper_->DidLoadingProgress();
}

PipelineStatistics PipelineImpl::GetStatistics() const {
  return renderer_wrapper_->GetStatistics();
}

// The callback is wrapped on this thread, so it returns here although the wrapper runs it on the
// media sequence.
void PipelineImpl::OnEnabledAudioTracksChanged(
    const std::vector<Demuxer::MediaTrackId>& track_ids,
    base::OnceClosure change_completed_cb) {
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::OnEnabledAudioTracksChanged,
                                base::Unretained(renderer_wrapper_.get()), track_ids,
                                PostToCurrentThread(std::move(change_completed_cb))));
}

void PipelineImpl::OnSelectedVideoTrackChanged(std::optional<Demuxer::MediaTrackId> track_id,
                                               base::OnceClosure change_completed_cb) {
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::OnSelectedVideoTrackChanged,
                                base::Unretained(renderer_wrapper_.get()), std::move(track_id),
                                PostToCurrentThread(std::move(change_completed_cb))));
}

void PipelineImpl::OnExternalVideoFrameRequest() {
  // Passes on one request per start or resume; both clear the flag again.
  if (external_video_frame_request_signaled_)
    return;
  external_video_frame_request_signaled_ = true;
  media_task_runner_->PostTask(
      FROM_HERE, base::BindOnce(&RendererWrapper::OnExternalVideoFrameRequest,
                                base::Unretained(renderer_wrapper_.get())));
}

// Runs on the client thread when the wrapper has no renderer prepared. The reply takes the result
// back to the media sequence, a null one included.
void PipelineImpl::AsyncCreateRenderer(std::optional<RendererType> renderer_type,
                                       base::OnceCallback<void(std::unique_ptr<Renderer>)> reply) {
  std::move(reply).Run(create_renderer_cb_.Run(renderer_type));
}

// Gives an error to exactly one receiver: the pending seek, start or resume callback first, then a
// pending suspend callback, and the client only if neither is waiting.
void PipelineImpl::OnError(PipelineStatus status) {
  CHECK(!status.is_ok());
  if (seek_cb_) {
    std::move(seek_cb_).Run(std::move(status));
    return;
  }
  if (suspend_cb_) {
    std::move(suspend_cb_).Run(std::move(status));
    return;
  }
  client_->OnError(std::move(status));
}

void PipelineImpl::OnOperationRejected(PipelineStatus status) {
  // The rejected seek or resume never happened: the reported time goes back
  // to the wrapper's.
  if (seek_cb_)
    seek_time_ = kNoTimestamp;
  OnError(std::move(status));
}

void PipelineImpl::OnFallback(PipelineStatus status) {
  client_->OnFallback(std::move(status).AddLocation());
}

void PipelineImpl::OnEnded() {
  client_->OnEnded();
}

void PipelineImpl::OnMetadata(const PipelineMetadata& metadata) {
  client_->OnMetadata(metadata);
}

void PipelineImpl::OnBufferingStateChange(BufferingState state,
                                          BufferingStateChangeReason reason) {
  client_->OnBufferingStateChange(state, reason);
}

void PipelineImpl::OnDurationChange(base::TimeDelta duration) {
  // Stored before the client is told, since the client reads it back through GetMediaDuration.
  duration_ = duration;
  client_->OnDurationChange();
}

void PipelineImpl::OnWaiting(WaitingReason reason) {
  client_->OnWaiting(reason);
}

void PipelineImpl::OnAudioConfigChange(const AudioDecoderConfig& config) {
  client_->OnAudioConfigChange(config);
}

void PipelineImpl::OnVideoConfigChange(const VideoDecoderConfig& config) {
  client_->OnVideoConfigChange(config);
}

void PipelineImpl::OnVideoNaturalSizeChange(const gfx::Size& size) {
  client_->OnVideoNaturalSizeChange(size);
}

void PipelineImpl::OnVideoOpacityChange(bool opaque) {
  client_->OnVideoOpacityChange(opaque);
}

void PipelineImpl::OnVideoAverageKeyframeDistanceUpdate() {
  client_->OnVideoAverageKeyframeDistanceUpdate();
}

void PipelineImpl::OnAudioPipelineInfoChange(const AudioPipelineInfo& info) {
  client_->OnAudioPipelineInfoChange(info);
}

void PipelineImpl::OnVideoPipelineInfoChange(const VideoPipelineInfo& info) {
  client_->OnVideoPipelineInfoChange(info);
}

void PipelineImpl::OnVideoFrameRateChange(std::optional<int> fps) {
  client_->OnVideoFrameRateChange(fps);
}

// Ends a start, seek or resume. is_suspended is true only for a start that stopped after its
// metadata.
void PipelineImpl::OnSeekDone(bool is_suspended) {
  // Cleared before the callback runs, so that a GetMediaTime call inside it already gets the
  // wrapper's time.
  seek_time_ = kNoTimestamp;
  is_suspended_ = is_suspended;
  if (seek_cb_)
    std::move(seek_cb_).Run(PIPELINE_OK);
}

void PipelineImpl::OnSuspendDone() {
  // Set before the callback, which may ask IsSuspended or resume right away.
  is_suspended_ = true;
  if (suspend_cb_)
    std::move(suspend_cb_).Run(PIPELINE_OK);
}

}  // namespace media

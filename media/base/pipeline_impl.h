#ifndef MEDIA_BASE_PIPELINE_IMPL_H_
#define MEDIA_BASE_PIPELINE_IMPL_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/task/single_thread_task_runner.h"
#include "media/base/media_log.h"
#include "media/base/pipeline.h"
#include "media/base/renderer.h"

namespace media {

// The pipeline's front on the client thread. Everything that touches the
// demuxer and the renderer runs in its renderer wrapper on the media
// sequence; the wrapper reports back by posting, and the four queries read
// the wrapper's lock-guarded shared state.
//
// Errors reach the client exactly once: through the pending start, seek or
// resume completion, else the pending suspend completion, else OnError.
// After Stop no completion or report reaches the client. A seek, suspend or
// resume that the wrapper cannot do in its state (suspended, or suspending)
// completes with PIPELINE_ERROR_INVALID_STATE instead of never completing.
class MEDIA_EXPORT PipelineImpl : public Pipeline {
 public:
  // The wrapper's states. GetStateString names them; any other value is
  // "INVALID".
  enum class State : int32_t {
    kCreated = 0,
    kStarting = 1,
    kSeeking = 2,
    kPlaying = 3,
    kStopping = 4,
    kStopped = 5,
    kSuspending = 6,
    kSuspended = 7,
    kResuming = 8,
  };
  static const char* GetStateString(State state);

  // Runs on the client thread; may return none.
  using CreateRendererCB =
      base::RepeatingCallback<std::unique_ptr<Renderer>(std::optional<RendererType>)>;

  PipelineImpl(scoped_refptr<base::SingleThreadTaskRunner> media_task_runner,
               scoped_refptr<base::SingleThreadTaskRunner> main_task_runner,
               CreateRendererCB create_renderer_cb,
               MediaLog* media_log);
  PipelineImpl(const PipelineImpl&) = delete;
  PipelineImpl& operator=(const PipelineImpl&) = delete;
  ~PipelineImpl() override;

  // Pipeline:
  void Start(StartType start_type,
             Demuxer* demuxer,
             Client* client,
             PipelineStatusCallback seek_cb) override;
  void OnEnabledAudioTracksChanged(const std::vector<Demuxer::MediaTrackId>& track_ids,
                                   base::OnceClosure change_completed_cb) override;
  void OnSelectedVideoTrackChanged(std::optional<Demuxer::MediaTrackId> track_id,
                                   base::OnceClosure change_completed_cb) override;
  void OnExternalVideoFrameRequest() override;
  void Stop() override;
  void Seek(base::TimeDelta time, PipelineStatusCallback seek_cb) override;
  void Suspend(PipelineStatusCallback suspend_cb) override;
  void Resume(base::TimeDelta time, PipelineStatusCallback seek_cb) override;
  bool IsRunning() const override;
  bool IsSuspended() const override;
  double GetPlaybackRate() const override;
  void SetPlaybackRate(double playback_rate) override;
  float GetVolume() const override;
  void SetVolume(float volume) override;
  void SetLatencyHint(std::optional<base::TimeDelta> latency_hint) override;
  void SetPreservesPitch(bool preserves_pitch) override;
  void SetWasPlayedWithUserActivation(bool was_played_with_user_activation) override;
  // Never goes backwards between two seeks; the target while one is
  // outstanding.
  base::TimeDelta GetMediaTime() const override;
  Ranges<base::TimeDelta> GetBufferedTimeRanges() const override;
  base::TimeDelta GetMediaDuration() const override;
  bool DidLoadingProgress() override;
  PipelineStatistics GetStatistics() const override;

 private:
  class RendererWrapper;
  friend class RendererWrapper;

  // Reports of the wrapper, posted to the client thread.
  void AsyncCreateRenderer(std::optional<RendererType> renderer_type,
                           base::OnceCallback<void(std::unique_ptr<Renderer>)> reply);
  void OnError(PipelineStatus status);
  void OnOperationRejected(PipelineStatus status);
  void OnFallback(PipelineStatus status);
  void OnEnded();
  void OnMetadata(const PipelineMetadata& metadata);
  void OnBufferingStateChange(BufferingState state, BufferingStateChangeReason reason);
  void OnDurationChange(base::TimeDelta duration);
  void OnWaiting(WaitingReason reason);
  void OnAudioConfigChange(const AudioDecoderConfig& config);
  void OnVideoConfigChange(const VideoDecoderConfig& config);
  void OnVideoNaturalSizeChange(const gfx::Size& size);
  void OnVideoOpacityChange(bool opaque);
  void OnVideoAverageKeyframeDistanceUpdate();
  void OnAudioPipelineInfoChange(const AudioPipelineInfo& info);
  void OnVideoPipelineInfoChange(const VideoPipelineInfo& info);
  void OnVideoFrameRateChange(std::optional<int> fps);
  void OnSeekDone(bool is_suspended);
  void OnSuspendDone();

  scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  CreateRendererCB create_renderer_cb_;
  // Kept with the pipeline; only its wrapper writes to it.
  [[maybe_unused]] MediaLog* const media_log_;
  Client* client_ = nullptr;
  std::unique_ptr<RendererWrapper> renderer_wrapper_;
  PipelineStatusCallback seek_cb_;
  PipelineStatusCallback suspend_cb_;
  double playback_rate_ = 0;
  float volume_ = 1.0f;
  base::TimeDelta duration_;
  mutable base::TimeDelta last_media_time_;
  base::TimeDelta seek_time_;
  bool is_suspended_ = false;
  bool external_video_frame_request_signaled_ = false;
  base::WeakPtrFactory<PipelineImpl> weak_factory_{this};
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_IMPL_H_

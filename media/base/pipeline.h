#ifndef MEDIA_BASE_PIPELINE_H_
#define MEDIA_BASE_PIPELINE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "gfx/geometry/size.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/buffering_state.h"
#include "media/base/demuxer.h"
#include "media/base/media_export.h"
#include "media/base/pipeline_status.h"
#include "media/base/ranges.h"
#include "media/base/video_decoder_config.h"
#include "media/base/waiting.h"

namespace media {

// The playback engine behind one media element, driven from the client
// thread.
class MEDIA_EXPORT Pipeline {
 public:
  // Every call comes on the client thread.
  class MEDIA_EXPORT Client {
   public:
    // An error outside a start, seek, resume or suspend.
    virtual void OnError(PipelineStatus status) = 0;
    virtual void OnFallback(PipelineStatus status) = 0;
    virtual void OnEnded() = 0;
    virtual void OnMetadata(const PipelineMetadata& metadata) = 0;
    virtual void OnBufferingStateChange(BufferingState state,
                                        BufferingStateChangeReason reason) = 0;
    // The client reads GetMediaDuration.
    virtual void OnDurationChange() = 0;
    // Not called by the pipeline; for embedders that relay the play state
    // of a remote player.
    virtual void OnRemotePlayStateChange(int32_t state);
    virtual void OnWaiting(WaitingReason reason) = 0;
    virtual void OnVideoNaturalSizeChange(const gfx::Size& size) = 0;
    virtual void OnVideoOpacityChange(bool opaque) = 0;
    // The client reads GetStatistics.
    virtual void OnVideoAverageKeyframeDistanceUpdate() = 0;
    virtual void OnAudioConfigChange(const AudioDecoderConfig& config) = 0;
    virtual void OnVideoConfigChange(const VideoDecoderConfig& config) = 0;
    virtual void OnAudioPipelineInfoChange(const AudioPipelineInfo& info) = 0;
    virtual void OnVideoPipelineInfoChange(const VideoPipelineInfo& info) = 0;
    virtual void OnVideoFrameRateChange(std::optional<int> fps) = 0;

   protected:
    virtual ~Client();
  };

  enum class StartType : int32_t {
    kStartPlaying = 0,
    // Ends suspended right after metadata when there is no video.
    kSuspendAfterMetadataIfAudioOnly = 1,
    // Always ends suspended right after metadata; no renderer is made.
    kSuspendAfterMetadata = 2,
  };

  virtual ~Pipeline();

  virtual void Start(StartType start_type,
                     Demuxer* demuxer,
                     Client* client,
                     PipelineStatusCallback seek_cb) = 0;
  virtual void OnEnabledAudioTracksChanged(const std::vector<Demuxer::MediaTrackId>& track_ids,
                                           base::OnceClosure change_completed_cb) = 0;
  virtual void OnSelectedVideoTrackChanged(std::optional<Demuxer::MediaTrackId> track_id,
                                           base::OnceClosure change_completed_cb) = 0;
  virtual void OnExternalVideoFrameRequest() = 0;
  virtual void Stop() = 0;
  virtual void Seek(base::TimeDelta time, PipelineStatusCallback seek_cb) = 0;
  virtual void Suspend(PipelineStatusCallback suspend_cb) = 0;
  virtual void Resume(base::TimeDelta time, PipelineStatusCallback seek_cb) = 0;
  virtual bool IsRunning() const = 0;
  virtual bool IsSuspended() const = 0;
  virtual double GetPlaybackRate() const = 0;
  virtual void SetPlaybackRate(double playback_rate) = 0;
  virtual float GetVolume() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void SetLatencyHint(std::optional<base::TimeDelta> latency_hint) = 0;
  virtual void SetPreservesPitch(bool preserves_pitch) = 0;
  virtual void SetWasPlayedWithUserActivation(bool was_played_with_user_activation) = 0;
  virtual base::TimeDelta GetMediaTime() const = 0;
  virtual Ranges<base::TimeDelta> GetBufferedTimeRanges() const = 0;
  virtual base::TimeDelta GetMediaDuration() const = 0;
  virtual bool DidLoadingProgress() = 0;
  virtual PipelineStatistics GetStatistics() const = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_PIPELINE_H_

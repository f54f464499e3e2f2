#ifndef MEDIA_BASE_RENDERER_H_
#define MEDIA_BASE_RENDERER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "media/base/demuxer.h"
#include "media/base/media_export.h"
#include "media/base/media_resource.h"
#include "media/base/pipeline_status.h"
#include "media/base/renderer_client.h"

namespace media {

enum class RendererType : int32_t {
  kRendererImpl = 0,
  kWirra = 1,
  kMediaPlayer = 2,
  kCourier = 3,
  kFlinging = 4,
  kBeamly = 5,
  kMediaFoundation = 6,
  // 7 is retired.
  kRemoting = 8,
  kBeamlyStreaming = 9,
  kEmbedderDefined = 10,
  kTest = 11,
  kMaxValue = kTest,
};

// The display name of `renderer_type`; 7 has none and is never passed.
MEDIA_EXPORT std::string GetRendererName(RendererType renderer_type);

// Renders the streams of a media resource. Everything but GetMediaTime runs
// on the media sequence; GetMediaTime must also be callable from the
// pipeline's client thread while the pipeline holds its lock.
class MEDIA_EXPORT Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer();

  virtual void Initialize(MediaResource* media_resource,
                          RendererClient* client,
                          PipelineStatusCallback init_cb) = 0;
  virtual void SetLatencyHint(std::optional<base::TimeDelta> latency_hint) = 0;
  virtual void SetPreservesPitch(bool preserves_pitch);
  virtual void SetWasPlayedWithUserActivation(bool was_played_with_user_activation);
  virtual void Flush(base::OnceClosure flush_cb) = 0;
  virtual void StartPlaybackAt(base::TimeDelta time) = 0;
  virtual void SetPlaybackRate(double playback_rate) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual base::TimeDelta GetMediaTime() = 0;
  // Both complete at once by default.
  virtual void OnSelectedVideoTracksChanged(const std::vector<DemuxerStream*>& enabled_tracks,
                                            base::OnceClosure change_completed_cb);
  virtual void OnEnabledAudioTracksChanged(const std::vector<DemuxerStream*>& enabled_tracks,
                                           base::OnceClosure change_completed_cb);
  virtual void OnExternalVideoFrameRequest();
  virtual RendererType GetRendererType() = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERER_H_

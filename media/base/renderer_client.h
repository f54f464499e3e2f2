/*
 * Declares the interface through which a renderer reports back to its owner: failures, the end of
 * playback, statistics, buffering and changes in the streams. A client is handed to
 * Renderer::Initialize as a raw pointer, so it must stay alive while the renderer may still call
 * it. Statistics arrive as increments, which leaves the running totals to the receiving side.
 */
#ifndef MEDIA_BASE_RENDERER_CLIENT_H_
#define MEDIA_BASE_RENDERER_CLIENT_H_

#include <optional>

#include "gfx/geometry/size.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/buffering_state.h"
#include "media/base/media_export.h"
#include "media/base/pipeline_status.h"
#include "media/base/video_decoder_config.h"
#include "media/base/waiting.h"

namespace media {

// What a renderer reports, on the media sequence.
class MEDIA_EXPORT RendererClient {
 public:
  virtual void OnError(PipelineStatus status) = 0;
  virtual void OnFallback(PipelineStatus status) = 0;
  virtual void OnEnded() = 0;
  // `stats` holds increments.
  virtual void OnStatisticsUpdate(const PipelineStatistics& stats) = 0;
  virtual void OnBufferingStateChange(BufferingState state, BufferingStateChangeReason reason) = 0;
  virtual void OnWaiting(WaitingReason reason) = 0;
  virtual void OnAudioConfigChange(const AudioDecoderConfig& config) = 0;
  virtual void OnVideoConfigChange(const VideoDecoderConfig& config) = 0;
  virtual void OnVideoNaturalSizeChange(const gfx::Size& size) = 0;
  virtual void OnVideoOpacityChange(bool opaque) = 0;
  // True unless overridden.
  virtual bool IsVideoStreamAvailable();
  // An empty optional means that there is no frame rate to report, which differs from a rate of 0.
  virtual void OnVideoFrameRateChange(std::optional<int> fps) = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_RENDERER_CLIENT_H_

/*
 * Declares the abstract controls of an audio renderer, from flushing and starting to volume, pitch
 * and rate, plus a query for the buffered duration.
 */
#ifndef MEDIA_BASE_AUDIO_RENDERER_H_
#define MEDIA_BASE_AUDIO_RENDERER_H_

#include "base/functional/callback.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// The interface of audio renderers, defined elsewhere.
class MEDIA_EXPORT AudioRenderer {
 public:
  AudioRenderer();
  AudioRenderer(const AudioRenderer&) = delete;
  AudioRenderer& operator=(const AudioRenderer&) = delete;
  // Virtual, so an implementation can be deleted through a pointer to this class.
  virtual ~AudioRenderer();

  // A OnceClosure runs at most once, so each flush needs its own.
  virtual void Flush(base::OnceClosure callback) = 0;
  virtual void StartPlaying() = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void SetLatencyHint(base::TimeDelta latency_hint) = 0;
  virtual void SetPreservesPitch(bool preserves_pitch) = 0;
  virtual void SetWasPlayedWithUserActivation(bool was_played_with_user_activation) = 0;
  virtual void SetPlaybackRate(double rate) = 0;
  virtual base::TimeDelta GetBufferedDuration() const = 0;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_RENDERER_H_

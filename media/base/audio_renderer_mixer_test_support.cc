/*
 * Gives tests access to the mixer's pause delay and converter count, both under the mixer's own
 * lock.
 */
#include "media/base/audio_renderer_mixer.h"

namespace media {

void AudioRendererMixer::SetPauseDelayForTesting(base::TimeDelta delay) {
  base::AutoLock auto_lock(mixer_lock_);
  pause_delay_ = delay;
}

size_t AudioRendererMixer::rate_converter_count_for_testing() {
  base::AutoLock auto_lock(mixer_lock_);
  return converters_.size();
}

}  // namespace media

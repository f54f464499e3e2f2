#ifndef MEDIA_BASE_AUDIO_POWER_MONITOR_H_
#define MEDIA_BASE_AUDIO_POWER_MONITOR_H_

#include <limits>
#include <utility>

#include "base/synchronization/lock.h"
#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

class AudioBus;

// Loudness of a stream as an exponentially weighted mean of squared
// samples. Scan runs on the audio thread and never blocks; any thread
// reads the published power and clip flag.
class MEDIA_EXPORT AudioPowerMonitor {
 public:
  AudioPowerMonitor(int sample_rate, base::TimeDelta time_constant);
  AudioPowerMonitor(const AudioPowerMonitor&) = delete;
  AudioPowerMonitor& operator=(const AudioPowerMonitor&) = delete;
  ~AudioPowerMonitor();

  // Must not race with Scan.
  void Reset();
  void Scan(const AudioBus& buffer, int num_frames);
  // Power in dBFS (minus infinity below -100 dBFS) and whether a clip was
  // seen since the last read.
  std::pair<float, bool> ReadCurrentPowerAndClip();

  static float zero_power() { return -std::numeric_limits<float>::infinity(); }
  static float max_power() { return 0.0f; }

 private:
  const float sample_weight_;
  float average_power_ = 0.0f;
  bool clipped_since_last_notification_ = false;
  base::Lock reading_lock_;
  float power_reading_ = 0.0f;
  bool clipped_reading_ = false;
};

}  // namespace media

#endif  // MEDIA_BASE_AUDIO_POWER_MONITOR_H_

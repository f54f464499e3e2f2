/*
 * Smooths signal power over time, averages it across channels and publishes it with a clip flag.
 * Scan works on its own state and copies it to the locked reading when it can; reading takes the
 * clip flag and clears it.
 */
#include "media/base/audio_power_monitor.h"

#include <algorithm>
#include <cmath>

#include "media/base/audio_bus.h"
#include "media/base/vector_math.h"

namespace media {
namespace {

float SampleWeight(int sample_rate, base::TimeDelta time_constant) {
  // Weight 0 gives new samples no influence, so the average stays where it is.
  if (time_constant.is_max())
    return 0.0f;
  const double seconds = time_constant.InMicroseconds() / 1000000.0;
  // For example, 48000 Hz and 10 ms give 1 - exp(-1/480), about 0.0021 per sample.
  return 1.0f - std::exp(-static_cast<float>(1.0 / (sample_rate * seconds)));
}

}  // namespace

AudioPowerMonitor::AudioPowerMonitor(int sample_rate, base::TimeDelta time_constant)
    : sample_weight_(SampleWeight(sample_rate, time_constant)) {
  Reset();
}

AudioPowerMonitor::~AudioPowerMonitor() = default;

void AudioPowerMonitor::Reset() {
  average_power_ = 0.0f;
  clipped_since_last_notification_ = false;
  base::AutoLock for_reset(reading_lock_);
  power_reading_ = 0.0f;
  clipped_reading_ = false;
}

void AudioPowerMonitor::Scan(const AudioBus& buffer, int num_frames) {
  const int num_channels = buffer.channels();
  if (num_frames < 1 || num_channels < 1)
    return;
  num_frames = std::min(num_frames, buffer.frames());

  float sum_power = 0.0f;
  for (int i = 0; i < num_channels; ++i) {
    const auto [average, peak] = vector_math::EWMAAndMaxPower(
        average_power_, buffer.channel(i), num_frames, sample_weight_);
    // One NaN or infinite sample would otherwise stay in the average for good; such a channel
    // counts with the previous average instead.
    if (std::isfinite(average)) {
      sum_power += average;
      clipped_since_last_notification_ |= peak > 1.0f;
    } else {
      sum_power += average_power_;
    }
  }
  average_power_ = std::clamp(sum_power / num_channels, 0.0f, 1.0f);

  // If a reader holds the lock, this update is skipped. The pending clip flag stays set, so a
  // later Scan still reports the clip.
  base::AutoTryLock try_lock(reading_lock_);
  if (try_lock.is_acquired()) {
    power_reading_ = average_power_;
    if (clipped_since_last_notification_) {
      clipped_reading_ = true;
      clipped_since_last_notification_ = false;
    }
  }
}

std::pair<float, bool> AudioPowerMonitor::ReadCurrentPowerAndClip() {
  base::AutoLock for_reading(reading_lock_);
  const float kInsignificantPower = 1.0e-10f;  // -100 dBFS
  // A power of 0.01 reads as -20 dBFS.
  const float power_dbfs = power_reading_ < kInsignificantPower
                               ? zero_power()
                               : 10.0f * std::log10(power_reading_);
  const bool clipped = clipped_reading_;
  clipped_reading_ = false;
  return {power_dbfs, clipped};
}

}  // namespace media

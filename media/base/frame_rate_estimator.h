#ifndef MEDIA_BASE_FRAME_RATE_ESTIMATOR_H_
#define MEDIA_BASE_FRAME_RATE_ESTIMATOR_H_

#include <cstdint>
#include <optional>

#include "base/time/time.h"
#include "media/base/media_export.h"
#include "media/base/moving_average.h"

namespace media {

// A whole-number frame rate from recent frame durations, reported only
// while they agree. After a disagreement a full window is needed. A
// duration of zero or less carries no rate: it clears the estimate like a
// disagreement.
class MEDIA_EXPORT FrameRateEstimator {
 public:
  FrameRateEstimator();
  FrameRateEstimator(const FrameRateEstimator&) = delete;
  FrameRateEstimator& operator=(const FrameRateEstimator&) = delete;
  ~FrameRateEstimator();

  void AddSample(base::TimeDelta frame_duration);
  std::optional<int> ComputeFPS() const { return most_recent_fps_; }
  void Reset();

  int GetRequiredSamplesForTesting() const { return static_cast<int>(required_samples_); }
  int GetMinSamplesForTesting() const { return kMinSamples; }
  int GetMaxSamplesForTesting() const { return kMaxSamples; }

 private:
  static constexpr int kMinSamples = 3;
  static constexpr int kMaxSamples = 15;

  MovingAverage duration_;
  uint64_t required_samples_ = kMinSamples;
  std::optional<int> most_recent_fps_;
};

}  // namespace media

#endif  // MEDIA_BASE_FRAME_RATE_ESTIMATOR_H_

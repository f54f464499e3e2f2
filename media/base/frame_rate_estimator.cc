/*
 * Turns the longest and shortest duration in the window into whole rates and publishes one only
 * when both give the same number. AddSample stores the sample first, then judges the window once
 * it holds enough samples. Reset empties the window and restores the low starting requirement.
 */
#include "media/base/frame_rate_estimator.h"

#include <cmath>
#include <limits>

namespace media {
namespace {

// The rate of one duration, or none for durations that give no finite
// positive rate.
std::optional<int> RateOf(base::TimeDelta duration) {
  if (!duration.is_positive())
    return std::nullopt;
  const double seconds = duration.InMicrosecondsF() / 1e6;
  // Adding 0.5 before the cast rounds to nearest: 33400 us gives 29.94 + 0.5 = 30.44, so 30.
  const double rate = 1.0 / seconds + 0.5;
  if (!std::isfinite(rate) || rate >= std::numeric_limits<int>::max())
    return std::isinf(seconds) ? std::optional<int>(0) : std::nullopt;
  return static_cast<int>(rate);
}

}  // namespace

FrameRateEstimator::FrameRateEstimator() : duration_(kMaxSamples) {}

FrameRateEstimator::~FrameRateEstimator() = default;

void FrameRateEstimator::AddSample(base::TimeDelta frame_duration) {
  duration_.AddSample(frame_duration);
  if (duration_.count() < required_samples_)
    return;
  const auto [min, max] = duration_.GetMinAndMax();
  const std::optional<int> low = RateOf(max);
  const std::optional<int> high = RateOf(min);
  if (low && high && *low == *high) {
    most_recent_fps_ = *low;
    return;
  }
  most_recent_fps_.reset();
  // Later agreement does not lower this again; only Reset does.
  required_samples_ = kMaxSamples;
}

void FrameRateEstimator::Reset() {
  duration_.Reset();
  most_recent_fps_.reset();
  required_samples_ = kMinSamples;
}

}  // namespace media

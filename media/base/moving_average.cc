/*
 * Keeps a running total beside the ring, so adding and averaging take constant time, while the
 * deviation and the extremes scan the window. count_ keeps growing and has two uses: modulo depth_
 * it is the next slot to write, and capped at depth_ it is the number of filled slots.
 */
#include "media/base/moving_average.h"

#include <algorithm>
#include <cmath>

#include "base/check.h"

namespace media {

MovingAverage::MovingAverage(size_t depth) : depth_(depth), samples_(depth) {
  // A depth of zero would make the modulo in AddSample divide by zero and leave GetMinAndMax
  // without a slot 0 to read.
  CHECK(depth > 0);
}

MovingAverage::~MovingAverage() = default;

void MovingAverage::AddSample(base::TimeDelta sample) {
  const size_t index = static_cast<size_t>(count_ % depth_);
  ++count_;
  // Swaps the overwritten sample for the new one. With depth 3 and samples of 1, 2, 3 and 4 ms,
  // the fourth lands in slot 0 and the total becomes 6 + 4 - 1 = 9 ms. Unfilled slots hold zero,
  // so the same line works before the ring is full.
  total_ += sample - samples_[index];
  samples_[index] = sample;
  if (sample > max_)
    max_ = sample;
}

base::TimeDelta MovingAverage::Average() const {
  const uint64_t n = std::min<uint64_t>(count_, depth_);
  if (n == 0 || total_.is_negative())
    return base::TimeDelta();
  return base::Microseconds(total_.InMicroseconds() / static_cast<int64_t>(n));
}

base::TimeDelta MovingAverage::Deviation() const {
  const uint64_t n = std::min<uint64_t>(count_, depth_);
  const base::TimeDelta mean = Average();
  double squares = 0;
  for (uint64_t i = 0; i < n; ++i) {
    const double seconds = (samples_[i] - mean).InSecondsF();
    squares += seconds * seconds;
  }
  const double deviation = std::sqrt(squares / static_cast<double>(n));
  // With no samples the division is 0 / 0, which gives NaN and is reported as zero.
  if (std::isnan(deviation))
    return base::TimeDelta();
  return base::Microseconds(deviation * 1e6);
}

std::pair<base::TimeDelta, base::TimeDelta> MovingAverage::GetMinAndMax() const {
  const uint64_t n = std::min<uint64_t>(count_, depth_);
  base::TimeDelta min = samples_[0], max = samples_[0];
  for (uint64_t i = 1; i < n; ++i) {
    min = std::min(min, samples_[i]);
    max = std::max(max, samples_[i]);
  }
  return {min, max};
}

void MovingAverage::Reset() {
  count_ = 0;
  total_ = base::TimeDelta();
  max_ = base::TimeDelta::Min();
  // The slots must be zeroed along with total_, since AddSample subtracts whatever a slot held
  // before.
  std::fill(samples_.begin(), samples_.end(), base::TimeDelta());
}

}  // namespace media

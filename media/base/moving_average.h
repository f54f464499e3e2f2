#ifndef MEDIA_BASE_MOVING_AVERAGE_H_
#define MEDIA_BASE_MOVING_AVERAGE_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "base/time/time.h"
#include "media/base/media_export.h"

namespace media {

// The last `depth` time samples in a ring, with their mean, deviation,
// minimum and maximum. Allocates only at construction.
class MEDIA_EXPORT MovingAverage {
 public:
  explicit MovingAverage(size_t depth);
  MovingAverage(const MovingAverage&) = delete;
  MovingAverage& operator=(const MovingAverage&) = delete;
  ~MovingAverage();

  void AddSample(base::TimeDelta sample);
  base::TimeDelta Average() const;
  base::TimeDelta Deviation() const;
  // Over the samples in the window; (0, 0) before the first sample.
  std::pair<base::TimeDelta, base::TimeDelta> GetMinAndMax() const;
  void Reset();

  size_t depth() const { return depth_; }
  uint64_t count() const { return count_; }
  // The largest sample since construction or Reset, in the window or not.
  base::TimeDelta max() const { return max_; }

 private:
  const size_t depth_;
  std::vector<base::TimeDelta> samples_;
  uint64_t count_ = 0;
  base::TimeDelta total_;
  base::TimeDelta max_ = base::TimeDelta::Min();
};

}  // namespace media

#endif  // MEDIA_BASE_MOVING_AVERAGE_H_

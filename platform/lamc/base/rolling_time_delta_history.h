#ifndef LAMC_BASE_ROLLING_TIME_DELTA_HISTORY_H_
#define LAMC_BASE_ROLLING_TIME_DELTA_HISTORY_H_

#include <cstddef>
#include <set>

#include "base/containers/circular_deque.h"
#include "base/time/time.h"

namespace lamc {

// The last |max_size| time samples, with percentile queries over them.
class RollingTimeDeltaHistory {
 public:
  // A capacity of 0 keeps no sample.
  explicit RollingTimeDeltaHistory(size_t max_size);
  RollingTimeDeltaHistory(const RollingTimeDeltaHistory&) = delete;
  RollingTimeDeltaHistory& operator=(const RollingTimeDeltaHistory&) = delete;
  ~RollingTimeDeltaHistory();

  // Adds a sample; at capacity the oldest one is dropped first.
  void InsertSample(base::TimeDelta time);
  size_t SampleCount() const { return chronological_.size(); }
  void Clear();

  // The nearest-rank percentile: the smallest sample such that at least
  // |percent| per cent of the samples are not greater. |percent| is clamped
  // to [0, 100] (NaN counts as 0), so 0 gives the smallest sample and 100
  // the largest. Zero when there are no samples.
  base::TimeDelta Percentile(double percent) const;

 private:
  using SortedSamples = std::multiset<base::TimeDelta>;

  const size_t max_size_;
  SortedSamples sorted_;
  base::circular_deque<SortedSamples::iterator> chronological_;
};

}  // namespace lamc

#endif  // LAMC_BASE_ROLLING_TIME_DELTA_HISTORY_H_

/*
 * Holds the samples by value in sorted_ and, in arrival order, as iterators into it in
 * chronological_, so the oldest can be erased without a search. Both must change together;
 * multiset iterators stay valid while other elements come and go.
 */
#include "lamc/base/rolling_time_delta_history.h"

#include <cmath>
#include <iterator>

namespace lamc {

RollingTimeDeltaHistory::RollingTimeDeltaHistory(size_t max_size) : max_size_(max_size) {}

RollingTimeDeltaHistory::~RollingTimeDeltaHistory() = default;

void RollingTimeDeltaHistory::InsertSample(base::TimeDelta time) {
  if (max_size_ == 0)
    return;
  if (chronological_.size() == max_size_) {
    // Erasing by iterator removes this one sample and leaves its equals in place.
    sorted_.erase(chronological_.front());
    chronological_.pop_front();
  }
  chronological_.push_back(sorted_.insert(time));
}

void RollingTimeDeltaHistory::Clear() {
  chronological_.clear();
  sorted_.clear();
}

base::TimeDelta RollingTimeDeltaHistory::Percentile(double percent) const {
  if (sorted_.empty())
    return base::TimeDelta();
  // Written as a negation so that NaN ends up here too.
  if (!(percent > 0))
    return *sorted_.begin();
  if (percent >= 100)
    return *sorted_.rbegin();
  const size_t n = sorted_.size();
  // Rank in 1..n; the guard keeps rounding from stepping past n.
  size_t rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(n)));
  // With four samples, 50.5 per cent gives 2.02, rounded up to rank 3.
  if (rank < 1)
    rank = 1;
  if (rank > n)
    rank = n;
  return *std::next(sorted_.begin(), static_cast<std::ptrdiff_t>(rank - 1));
}

}  // namespace lamc

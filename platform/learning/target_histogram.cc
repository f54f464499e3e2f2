/*
 * Keeps a count per target value in an ordered map, from which lookups and totals are answered.
 */
#include "learning/target_histogram.h"

namespace media::learning {

TargetHistogram::TargetHistogram() = default;
TargetHistogram::TargetHistogram(const TargetHistogram&) = default;
TargetHistogram& TargetHistogram::operator=(const TargetHistogram&) = default;
TargetHistogram::~TargetHistogram() = default;

void TargetHistogram::Add(const TargetValue& value, double count) {
  // A value not seen before starts at 0.
  counts_[value] += count;
}

double TargetHistogram::operator[](const TargetValue& value) const {
  // find() adds no entry, so asking for an unknown value leaves size() unchanged.
  auto it = counts_.find(value);
  return it == counts_.end() ? 0 : it->second;
}

double TargetHistogram::total_counts() const {
  // Summed anew on each call; 0 when empty.
  double total = 0;
  for (const auto& [value, count] : counts_)
    total += count;
  return total;
}

}  // namespace media::learning

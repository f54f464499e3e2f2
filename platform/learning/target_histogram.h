#ifndef LEARNING_TARGET_HISTOGRAM_H_
#define LEARNING_TARGET_HISTOGRAM_H_

#include <stddef.h>

#include <map>

#include "learning/value.h"

namespace media::learning {

// One target value with its count.
struct TargetHistogramPair {
  TargetValue target_value;
  double count = 0;

  friend bool operator==(const TargetHistogramPair&, const TargetHistogramPair&) = default;
};

// Counts per target value: a predicted distribution.
class TargetHistogram {
 public:
  using CountMap = std::map<TargetValue, double>;

  TargetHistogram();
  TargetHistogram(const TargetHistogram&);
  TargetHistogram& operator=(const TargetHistogram&);
  ~TargetHistogram();

  // Adds |count| to |value|'s count.
  void Add(const TargetValue& value, double count);
  // 0 for a value that was never counted.
  double operator[](const TargetValue& value) const;
  double total_counts() const;
  size_t size() const { return counts_.size(); }
  const CountMap& counts() const { return counts_; }

  friend bool operator==(const TargetHistogram&, const TargetHistogram&) = default;

 private:
  CountMap counts_;
};

}  // namespace media::learning

#endif  // LEARNING_TARGET_HISTOGRAM_H_

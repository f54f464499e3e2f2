/*
 * Implements the parts of a sample set that do not depend on its bucket layout: merging, the
 * running sum and count, and the mean. Subclasses apply the buckets through AddSubtractImpl.
 */
#include "base/metrics/histogram_samples.h"

#include "base/check.h"

namespace base {

SampleCountIterator::~SampleCountIterator() = default;

// Default for samples without bucket ranges; `index` is left untouched.
bool SampleCountIterator::GetBucketIndex(size_t* index) const {
  return false;
}

HistogramSamples::HistogramSamples(uint64_t id) : id_(id) {}

HistogramSamples::~HistogramSamples() = default;

void HistogramSamples::Add(const HistogramSamples& other) {
  AddOrSubtract(other, ADD);
}

void HistogramSamples::Subtract(const HistogramSamples& other) {
  AddOrSubtract(other, SUBTRACT);
}

void HistogramSamples::AddOrSubtract(const HistogramSamples& other, Operator op) {
  std::unique_ptr<SampleCountIterator> it = other.Iterator();
  bool ok = AddSubtractImpl(it.get(), op);
  // Buckets are applied before this check, so a mismatch ends the process instead of leaving a
  // half-merged set in use.
  CHECK(ok) << "histogram samples with different bucket layouts";
  const int64_t sum = other.sum();
  const HistogramBase::Count count = other.redundant_count();
  if (op == ADD) {
    IncreaseSumAndCount(sum, count);
  } else {
    // Negate in unsigned arithmetic so INT64_MIN does not overflow.
    IncreaseSumAndCount(static_cast<int64_t>(0 - static_cast<uint64_t>(sum)),
                        static_cast<HistogramBase::Count>(0 - static_cast<uint32_t>(count)));
  }
}

void HistogramSamples::IncreaseSumAndCount(int64_t sum, HistogramBase::Count count) {
  // Atomic arithmetic on signed integers wraps; it never overflows.
  sum_.fetch_add(sum, std::memory_order_relaxed);
  redundant_count_.fetch_add(count, std::memory_order_relaxed);
}

double HistogramSamples::GetMean() const {
  // Divides by the subclass's total, not redundant_count_: a sum of 7 over 2 samples gives 3.5.
  HistogramBase::Count count = TotalCount();
  if (count == 0)
    return 0.0;
  return static_cast<double>(sum()) / count;
}

}  // namespace base

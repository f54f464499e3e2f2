/*
 * Holds the sorted boundaries of histogram buckets and finds a sample's bucket by binary search.
 * Boundaries start as zeros and are filled through set_range in ascending order; ResetChecksum
 * must follow, since set_range leaves the stored checksum stale.
 */
#include "base/metrics/bucket_ranges.h"

#include <algorithm>

#include "base/check_op.h"

namespace base {

BucketRanges::BucketRanges(size_t num_ranges) : ranges_(num_ranges, 0) {
  // With no ranges, bucket_count() would wrap below zero.
  CHECK_GE(num_ranges, 2u);
}

BucketRanges::~BucketRanges() = default;

void BucketRanges::set_range(size_t i, HistogramBase::Sample value) {
  CHECK_LT(i, ranges_.size());
  ranges_[i] = value;
}

size_t BucketRanges::BucketIndex(HistogramBase::Sample value) const {
  // First boundary strictly greater than `value`; the bucket is the one
  // before it.
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), value);
  if (it == ranges_.begin())
    return 0;
  size_t index = static_cast<size_t>(it - ranges_.begin()) - 1;
  // With boundaries 0, 1, 10, MAX, sample 5 gives index 1; MAX gives 3, clamped to the overflow
  // bucket 2.
  return std::min(index, bucket_count() - 1);
}

void BucketRanges::ResetChecksum() {
  checksum_ = CalculateChecksum();
}

uint32_t BucketRanges::CalculateChecksum() const {
  // FNV-1a over the boundaries' bytes.
  uint32_t hash = 2166136261u;
  for (HistogramBase::Sample range : ranges_) {
    uint32_t v = static_cast<uint32_t>(range);
    for (int shift = 0; shift < 32; shift += 8) {
      hash ^= (v >> shift) & 0xffu;
      hash *= 16777619u;
    }
  }
  return hash;
}

bool BucketRanges::Equals(const BucketRanges* other) const {
  return other && ranges_ == other->ranges_;
}

}  // namespace base

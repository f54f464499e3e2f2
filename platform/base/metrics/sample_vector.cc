/*
 * Counts samples in a fixed array of atomics, one per bucket, with the bucket found through
 * BucketRanges. The array is updated without a lock, and readers load the counts one by one, so a
 * total or iterator taken during recording may mix older and newer counts. Merging another sample
 * set goes through its iterator and demands matching bucket boundaries.
 */
#include "base/metrics/sample_vector.h"

#include <vector>

#include "base/check_op.h"

namespace base {

namespace {

class SampleVectorIterator : public SampleCountIterator {
 public:
  // Copies the non-empty buckets, so the iterator is stable while the
  // vector keeps counting.
  SampleVectorIterator(const BucketRanges* ranges, const HistogramBase::AtomicCount* counts)
      : ranges_(ranges) {
    for (size_t i = 0; i < ranges->bucket_count(); ++i) {
      // Read once into a local, so the zero test and the stored count agree even if another thread
      // adds in between.
      HistogramBase::Count count = counts[i].load(std::memory_order_relaxed);
      if (count != 0)
        buckets_.push_back({i, count});
    }
  }

  bool Done() const override { return position_ >= buckets_.size(); }
  void Next() override {
    CHECK(!Done());
    ++position_;
  }
  void Get(HistogramBase::Sample* min, int64_t* max, HistogramBase::Count* count) override {
    CHECK(!Done());
    const Bucket& bucket = buckets_[position_];
    if (min)
      *min = ranges_->range(bucket.index);
    // Bucket i ends where bucket i + 1 starts, and the last one ends at the extra closing
    // boundary, so index + 1 can be read for every bucket.
    if (max)
      *max = ranges_->range(bucket.index + 1);
    if (count)
      *count = bucket.count;
  }
  bool GetBucketIndex(size_t* index) const override {
    CHECK(!Done());
    *index = buckets_[position_].index;
    return true;
  }

 private:
  struct Bucket {
    size_t index;
    HistogramBase::Count count;
  };
  const BucketRanges* ranges_;
  std::vector<Bucket> buckets_;
  size_t position_ = 0;
};

}  // namespace

SampleVector::SampleVector(uint64_t id, const BucketRanges* bucket_ranges)
    : HistogramSamples(id),
      bucket_ranges_(bucket_ranges),
      counts_(new HistogramBase::AtomicCount[bucket_ranges->bucket_count()]) {
  CHECK_GE(bucket_ranges_->bucket_count(), 1u);
  for (size_t i = 0; i < bucket_ranges_->bucket_count(); ++i)
    counts_[i].store(0, std::memory_order_relaxed);
}

SampleVector::~SampleVector() = default;

void SampleVector::Accumulate(HistogramBase::Sample value, HistogramBase::Count count) {
  size_t index = bucket_ranges_->BucketIndex(value);
  // With boundaries 0, 3, 7, 10 and a closing one, value 9 has index 2 and counts in [7, 10).
  // Relaxed order is enough for a count that stands alone, and atomic addition wraps without
  // undefined behavior.
  counts_[index].fetch_add(count, std::memory_order_relaxed);
  IncreaseSumAndCount(static_cast<int64_t>(value) * count, count);
}

HistogramBase::Count SampleVector::GetCount(HistogramBase::Sample value) const {
  return GetCountAtIndex(bucket_ranges_->BucketIndex(value));
}

HistogramBase::Count SampleVector::GetCountAtIndex(size_t bucket_index) const {
  CHECK_LT(bucket_index, bucket_ranges_->bucket_count());
  return counts_[bucket_index].load(std::memory_order_relaxed);
}

HistogramBase::Count SampleVector::TotalCount() const {
  // Summed in unsigned arithmetic: wraps like the atomic counters do.
  uint32_t total = 0;
  for (size_t i = 0; i < bucket_ranges_->bucket_count(); ++i)
    total += static_cast<uint32_t>(counts_[i].load(std::memory_order_relaxed));
  return static_cast<HistogramBase::Count>(total);
}

std::unique_ptr<SampleCountIterator> SampleVector::Iterator() const {
  return std::make_unique<SampleVectorIterator>(bucket_ranges_, counts_.get());
}

bool SampleVector::AddSubtractImpl(SampleCountIterator* iter, Operator op) {
  for (; !iter->Done(); iter->Next()) {
    HistogramBase::Sample min;
    int64_t max;
    HistogramBase::Count count;
    iter->Get(&min, &max, &count);
    size_t index = bucket_ranges_->BucketIndex(min);
    // Finding the bucket of min is not enough: a source bucket [3, 10) would land in a local [3,
    // 7) and put samples of 8 in the wrong place. Both ends have to match.
    if (bucket_ranges_->range(index) != min || bucket_ranges_->range(index + 1) != max)
      return false;
    // Negates in unsigned arithmetic, as negating the smallest int would overflow.
    HistogramBase::Count delta =
        op == ADD ? count : static_cast<HistogramBase::Count>(0 - static_cast<uint32_t>(count));
    counts_[index].fetch_add(delta, std::memory_order_relaxed);
  }
  return true;
}

}  // namespace base

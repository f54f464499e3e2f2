#ifndef BASE_METRICS_HISTOGRAM_SAMPLES_H_
#define BASE_METRICS_HISTOGRAM_SAMPLES_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <memory>

#include "base/base_export.h"
#include "base/metrics/histogram_base.h"

namespace base {

// Walks the non-empty buckets of a set of samples in ascending order.
class BASE_EXPORT SampleCountIterator {
 public:
  virtual ~SampleCountIterator();

  virtual bool Done() const = 0;
  virtual void Next() = 0;
  // The bucket's lower bound (inclusive), upper bound (exclusive) and count.
  // Must not be called when Done().
  virtual void Get(HistogramBase::Sample* min,
                   int64_t* max,
                   HistogramBase::Count* count) = 0;
  // The bucket's index when the samples have bucket ranges.
  virtual bool GetBucketIndex(size_t* index) const;
};

// A set of samples with their sum. Accumulation is thread-safe; the sum and
// the counts are updated separately, so a copy taken while samples are
// being added may see one before the other.
class BASE_EXPORT HistogramSamples {
 public:
  explicit HistogramSamples(uint64_t id);
  HistogramSamples(const HistogramSamples&) = delete;
  HistogramSamples& operator=(const HistogramSamples&) = delete;
  virtual ~HistogramSamples();

  virtual void Accumulate(HistogramBase::Sample value, HistogramBase::Count count) = 0;
  virtual HistogramBase::Count GetCount(HistogramBase::Sample value) const = 0;
  virtual HistogramBase::Count TotalCount() const = 0;
  virtual std::unique_ptr<SampleCountIterator> Iterator() const = 0;

  // Adds or subtracts every bucket of `other`. The layouts must agree:
  // a bucket of `other` that has no equal bucket here is a fatal error.
  void Add(const HistogramSamples& other);
  void Subtract(const HistogramSamples& other);

  // Id of the histogram the samples belong to (its name hash).
  uint64_t id() const { return id_; }
  // Sum of all sample values (weighted by their counts), wrapping on overflow.
  int64_t sum() const { return sum_.load(std::memory_order_relaxed); }
  // The number of samples as counted alongside the sum.
  HistogramBase::Count redundant_count() const {
    return redundant_count_.load(std::memory_order_relaxed);
  }

  // Mean of the samples, 0 when there are none.
  double GetMean() const;

 protected:
  enum Operator { ADD, SUBTRACT };
  // Applies each bucket of `iter`; false when a bucket does not fit.
  virtual bool AddSubtractImpl(SampleCountIterator* iter, Operator op) = 0;
  void IncreaseSumAndCount(int64_t sum, HistogramBase::Count count);

 private:
  void AddOrSubtract(const HistogramSamples& other, Operator op);

  const uint64_t id_;
  std::atomic<int64_t> sum_{0};
  std::atomic<HistogramBase::Count> redundant_count_{0};
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_SAMPLES_H_

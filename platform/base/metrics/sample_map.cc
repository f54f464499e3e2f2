/*
 * Counts samples per exact value in a map guarded by one lock, with counts that wrap on overflow.
 * Accumulate() takes single values, while whole sample sets arrive in AddSubtractImpl() as an
 * iterator and are checked before they touch the map. Iterator() hands out a private copy, so the
 * lock is not held while a caller walks it.
 */
#include "base/metrics/sample_map.h"

#include <utility>
#include <vector>

#include "base/check.h"

namespace base {

namespace {

// Unsigned addition wraps by definition, where overflow of the signed counts would be undefined.
HistogramBase::Count WrappingAdd(HistogramBase::Count a, HistogramBase::Count b) {
  return static_cast<HistogramBase::Count>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

class SampleMapIterator : public SampleCountIterator {
 public:
  explicit SampleMapIterator(std::vector<std::pair<HistogramBase::Sample, HistogramBase::Count>> buckets)
      : buckets_(std::move(buckets)) {}

  bool Done() const override { return position_ >= buckets_.size(); }
  void Next() override {
    CHECK(!Done());
    ++position_;
  }
  void Get(HistogramBase::Sample* min, int64_t* max, HistogramBase::Count* count) override {
    CHECK(!Done());
    if (min)
      *min = buckets_[position_].first;
    if (max)
      *max = static_cast<int64_t>(buckets_[position_].first) + 1;
    if (count)
      *count = buckets_[position_].second;
  }

 private:
  std::vector<std::pair<HistogramBase::Sample, HistogramBase::Count>> buckets_;
  size_t position_ = 0;
};

}  // namespace

SampleMap::SampleMap(uint64_t id) : HistogramSamples(id) {}

SampleMap::~SampleMap() = default;

void SampleMap::Accumulate(HistogramBase::Sample value, HistogramBase::Count count) {
  {
    AutoLock guard(lock_);
    HistogramBase::Count& slot = counts_[value];
    slot = WrappingAdd(slot, count);
  }
  // The cast comes before the multiplication, since value * count can exceed 32 bits. This runs
  // after the lock is released, so a reader may see the new count before the sum follows.
  IncreaseSumAndCount(static_cast<int64_t>(value) * count, count);
}

HistogramBase::Count SampleMap::GetCount(HistogramBase::Sample value) const {
  AutoLock guard(lock_);
  auto it = counts_.find(value);
  return it == counts_.end() ? 0 : it->second;
}

HistogramBase::Count SampleMap::TotalCount() const {
  AutoLock guard(lock_);
  HistogramBase::Count total = 0;
  for (const auto& [value, count] : counts_)
    total = WrappingAdd(total, count);
  return total;
}

std::unique_ptr<SampleCountIterator> SampleMap::Iterator() const {
  std::vector<std::pair<HistogramBase::Sample, HistogramBase::Count>> buckets;
  {
    AutoLock guard(lock_);
    for (const auto& entry : counts_) {
      // Accumulate() can leave a slot at zero, for instance when called with count 0.
      if (entry.second != 0)
        buckets.push_back(entry);
    }
  }
  return std::make_unique<SampleMapIterator>(std::move(buckets));
}

bool SampleMap::AddSubtractImpl(SampleCountIterator* iter, Operator op) {
  std::vector<std::pair<HistogramBase::Sample, HistogramBase::Count>> changes;
  for (; !iter->Done(); iter->Next()) {
    HistogramBase::Sample min;
    int64_t max;
    HistogramBase::Count count;
    iter->Get(&min, &max, &count);
    // Only buckets one value wide fit here. Collecting the changes first means that a wider one
    // rejects the whole set with counts_ unchanged.
    if (max != static_cast<int64_t>(min) + 1)
      return false;
    changes.emplace_back(min, count);
  }
  AutoLock guard(lock_);
  for (const auto& [value, count] : changes) {
    HistogramBase::Count delta =
        op == ADD ? count : static_cast<HistogramBase::Count>(0 - static_cast<uint32_t>(count));
    HistogramBase::Count& slot = counts_[value];
    slot = WrappingAdd(slot, delta);
    // Erasing zeros keeps a delta free of values whose counts did not change.
    if (slot == 0)
      counts_.erase(value);
  }
  return true;
}

}  // namespace base

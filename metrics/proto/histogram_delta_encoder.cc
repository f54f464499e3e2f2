/*
 * Turns the samples recorded since the previous collection into a serialized metrics log.
 * SerializeDeltas clears the reused log and has the statistics recorder run the snapshot manager,
 * which hands each histogram's new samples back to RecordDelta; that appends one event through
 * EncodeHistogramDelta. The lock covers the shared log from the clearing until the bytes are
 * written. One collector per process is built in static storage on first use.
 */
#include "metrics/proto/histogram_delta_encoder.h"

#include <memory>
#include <new>

#include "base/lazy_instance.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/statistics_recorder.h"

namespace metrics {

void EncodeHistogramDelta(const std::string& name,
                          const base::HistogramSamples& samples,
                          OstrelUserMetricsExtension* log) {
  HistogramEventProto* event = log->add_histogram_events();
  event->set_name_hash(base::HashMetricName(name));
  const int64_t sum = samples.sum();
  if (sum != 0)
    event->set_sum(sum);

  std::unique_ptr<base::SampleCountIterator> it = samples.Iterator();
  for (; !it->Done(); it->Next()) {
    base::HistogramBase::Sample min;
    int64_t max;
    base::HistogramBase::Count count;
    it->Get(&min, &max, &count);
    HistogramEventProto::Bucket* bucket = event->add_buckets();
    bucket->set_min(min);
    bucket->set_max(max);
    if (count != 1)
      bucket->set_count(count);
  }
  it.reset();

  // Compaction reads bucket i + 1 before its own step, so every comparison
  // sees the bounds as they were read.
  for (int i = 0; i < event->buckets_size(); ++i) {
    HistogramEventProto::Bucket* bucket = event->mutable_buckets(i);
    // The else leaves every bucket at least one bound. (3, 4) before (4, 9) meets both conditions
    // and loses only its max; as the last bucket it would lose its min instead.
    if (i + 1 < event->buckets_size() && bucket->max() == event->buckets(i + 1).min())
      bucket->clear_max();
    else if (bucket->max() == bucket->min() + 1)
      bucket->clear_min();
  }
}

HistogramDeltaCollector::HistogramDeltaCollector() : snapshot_manager_(this) {}

HistogramDeltaCollector::~HistogramDeltaCollector() = default;

bool HistogramDeltaCollector::SerializeDeltas(std::vector<uint8_t>* out) {
  // Try comes before PrepareDeltas, so a refused call takes no samples and they stay for a later
  // collection.
  if (!lock_.Try()) {
    out->clear();
    return false;
  }
  log_.Clear();
  // RecordDelta runs inside this call with lock_ already held, so it must not take the lock
  // itself.
  base::StatisticsRecorder::PrepareDeltas(false, base::HistogramBase::kNoFlags,
                                          base::HistogramBase::kUmaTargetedHistogramFlag,
                                          &snapshot_manager_);
  const size_t size = log_.ByteSizeLong();
  // The wire form holds sizes as signed 32-bit counts.
  if (size > static_cast<size_t>(INT32_MAX)) {
    lock_.Unlock();
    out->clear();
    return false;
  }
  out->resize(size);
  // No new samples is a success. Returning here also avoids writing through data() of an empty
  // vector, which may be null.
  if (size == 0) {
    lock_.Unlock();
    return true;
  }
  const bool ok = log_.SerializeToArray(out->data(), static_cast<int>(size));
  lock_.Unlock();
  if (!ok)
    out->clear();
  return ok;
}

void HistogramDeltaCollector::RecordDelta(const base::HistogramBase& histogram,
                                          const base::HistogramSamples& snapshot) {
  EncodeHistogramDelta(std::string(histogram.histogram_name()), snapshot, &log_);
}

namespace {

base::internal::LazyInstanceState g_collector_state{0};
// Size and alignment let the collector be constructed in place, with no heap allocation for the
// object itself.
alignas(HistogramDeltaCollector) unsigned char g_collector_storage[sizeof(HistogramDeltaCollector)];

}  // namespace

HistogramDeltaCollector* GetHistogramDeltaCollector() {
  // No destructor: the collector lives until the process ends.
  return base::internal::GetOrCreateLazyPointer<HistogramDeltaCollector>(
      g_collector_state,
      [](void*) { return new (g_collector_storage) HistogramDeltaCollector(); }, nullptr,
      nullptr, &g_collector_state);
}

}  // namespace metrics

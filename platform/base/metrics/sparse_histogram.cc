/*
 * Implements a histogram over two SampleMaps: samples_ takes what is recorded, and logged_samples_
 * holds what SnapshotDelta() has already handed out. Snapshots are copies owned by the caller, and
 * a delta is the difference between the two maps.
 */
#include "base/metrics/sparse_histogram.h"

#include <utility>

#include "base/logging.h"
#include "base/metrics/statistics_recorder.h"

namespace base {

// static
HistogramBase* SparseHistogram::FactoryGet(std::string_view name, int32_t flags) {
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  // Another thread may register the name between the lookup and this call, so the pointer returned
  // here is the one to use, not the new object, which may have been deleted.
  if (!histogram)
    histogram = StatisticsRecorder::RegisterOrDeleteDuplicate(new SparseHistogram(name));
  if (histogram->GetHistogramType() != SPARSE_HISTOGRAM) {
    DLOG(ERROR) << "Histogram " << name << " asked for as SPARSE_HISTOGRAM but is "
                << HistogramTypeToString(histogram->GetHistogramType());
  }
  histogram->SetFlags(flags);
  return histogram;
}

SparseHistogram::SparseHistogram(std::string_view name)
    : HistogramBase(name), samples_(name_hash()), logged_samples_(name_hash()) {}

SparseHistogram::~SparseHistogram() = default;

HistogramType SparseHistogram::GetHistogramType() const {
  return SPARSE_HISTOGRAM;
}

bool SparseHistogram::HasConstructionArguments(Sample expected_minimum,
                                               Sample expected_maximum,
                                               size_t expected_bucket_count) const {
  // A sparse histogram has no layout; any arguments fit.
  return true;
}

void SparseHistogram::Add(Sample value) {
  AddCount(value, 1);
}

void SparseHistogram::AddCount(Sample value, int count) {
  if (count <= 0)
    return;
  samples_.Accumulate(value, count);
}

void SparseHistogram::AddSamples(const HistogramSamples& other) {
  samples_.Add(other);
}

std::unique_ptr<SampleMap> SparseHistogram::CopySamples() const {
  auto copy = std::make_unique<SampleMap>(name_hash());
  copy->Add(samples_);
  return copy;
}

std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotSamples() const {
  return CopySamples();
}

std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotDelta() {
  // Held over copy, subtraction and update, so that two callers cannot report the same samples.
  // With 42 counted three times and logged twice, the delta is 1 and the logged count becomes 3.
  // Adding the delta, not samples_, leaves samples recorded meanwhile for the next call.
  AutoLock guard(snapshot_lock_);
  std::unique_ptr<SampleMap> delta = CopySamples();
  delta->Subtract(logged_samples_);
  logged_samples_.Add(*delta);
  return delta;
}

std::unique_ptr<HistogramSamples> SparseHistogram::SnapshotUnloggedSamples() const {
  std::unique_ptr<SampleMap> unlogged = CopySamples();
  AutoLock guard(snapshot_lock_);
  unlogged->Subtract(logged_samples_);
  return unlogged;
}

}  // namespace base

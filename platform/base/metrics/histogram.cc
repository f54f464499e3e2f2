/*
 * Builds bucketed histograms and records integer samples into them. Each static factory looks the
 * name up in StatisticsRecorder and builds and registers a new object only on a miss, so the
 * result may be an older histogram with another layout. The subclasses differ mainly in how the
 * bucket boundaries are computed and in the type they report, while recording and snapshots are
 * shared in Histogram. Samples accumulate in samples_; SnapshotDelta brings a second tally,
 * logged_samples_, up to what it has handed out, and the difference between the two is what is
 * still unreported.
 */
#include "base/metrics/histogram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/check_op.h"
#include "base/logging.h"
#include "base/metrics/statistics_recorder.h"
#include "base/time/time.h"

namespace base {

namespace {

// Narrows a 64-bit time count without wrapping. A Sample ends at about 24.8 days in milliseconds
// and about 35.8 minutes in microseconds, so a longer maximum lands on kSampleType_MAX, which
// RepairArguments then lowers by one.
HistogramBase::Sample ClampToSample(int64_t value) {
  return static_cast<HistogramBase::Sample>(
      std::clamp<int64_t>(value, std::numeric_limits<HistogramBase::Sample>::min(),
                          HistogramBase::kSampleType_MAX));
}

void ReportMismatch(const HistogramBase* existing, HistogramType type) {
  DLOG(ERROR) << "Histogram " << existing->histogram_name() << " asked for as "
              << HistogramTypeToString(type) << " with other arguments than it was created with ("
              << HistogramTypeToString(existing->GetHistogramType())
              << "); the existing histogram is used";
}

}  // namespace

namespace {

// The repairs of InspectConstructionArguments, without logging.
bool RepairArguments(HistogramBase::Sample* minimum,
                     HistogramBase::Sample* maximum,
                     size_t* bucket_count) {
  constexpr HistogramBase::Sample kSampleType_MAX = HistogramBase::kSampleType_MAX;
  constexpr size_t kBucketCount_MAX = Histogram::kBucketCount_MAX;
  bool valid = true;
  if (*minimum < 1) {
    *minimum = 1;
    valid = false;
  }
  // kSampleType_MAX is reserved as the end of the overflow bucket, so the last finite boundary has
  // to stay below it.
  if (*maximum >= kSampleType_MAX) {
    *maximum = kSampleType_MAX - 1;
    valid = false;
  }
  // Leaves room for the next step: from kSampleType_MAX - 2, minimum + 1 is still below
  // kSampleType_MAX.
  if (*minimum >= kSampleType_MAX - 1)
    *minimum = kSampleType_MAX - 2;
  if (*maximum <= *minimum) {
    *maximum = *minimum + 1;
    valid = false;
  }
  // Every bucket between the bounds must be at least one value wide.
  const int64_t widest =
      std::min<int64_t>(kBucketCount_MAX, static_cast<int64_t>(*maximum) - *minimum + 2);
  // The bounds are in order by now, so widest is at least 3 and the two clamps cannot undo each
  // other. For the bounds 1 and 2 it is exactly 3: [0, 1), [1, 2) and [2, kSampleType_MAX].
  if (*bucket_count < 3) {
    *bucket_count = 3;
    valid = false;
  }
  if (static_cast<int64_t>(*bucket_count) > widest) {
    *bucket_count = static_cast<size_t>(widest);
    valid = false;
  }
  return valid;
}

}  // namespace

// static
bool Histogram::InspectConstructionArguments(std::string_view name,
                                             Sample* minimum,
                                             Sample* maximum,
                                             size_t* bucket_count) {
  const bool valid = RepairArguments(minimum, maximum, bucket_count);
  if (!valid) {
    DLOG(ERROR) << "Histogram " << name << " has invalid construction arguments; repaired to ["
                << *minimum << ", " << *maximum << "] with " << *bucket_count << " buckets";
  }
  return valid;
}

// static
void Histogram::InitializeBucketRanges(Sample minimum, Sample maximum, BucketRanges* ranges) {
  const size_t bucket_count = ranges->bucket_count();
  const double log_max = std::log(static_cast<double>(maximum));
  Sample current = minimum;
  ranges->set_range(0, 0);
  ranges->set_range(1, current);
  size_t bucket_index = 1;
  // Each pass divides the log distance still left by the number of finite boundaries still to
  // place, so later steps absorb earlier rounding. Minimum 1, maximum 100 and 5 buckets give 0, 1,
  // 5, 22, 100 and kSampleType_MAX. In the last pass the divisor is 1, which aims the last finite
  // boundary at maximum itself.
  while (bucket_count > ++bucket_index) {
    // Spread the remaining log range evenly over the remaining buckets.
    const double log_current = std::log(static_cast<double>(current));
    const double log_ratio =
        (log_max - log_current) / static_cast<double>(bucket_count - bucket_index);
    const double log_next = log_current + log_ratio;
    const auto next = static_cast<int64_t>(std::floor(std::exp(log_next) + 0.5));
    // At small values the geometric step can round back to the current boundary, and moving on by
    // one avoids an empty bucket. From 1 to 100 with 50 buckets the first step reaches only about
    // 1.1, so the boundary becomes 2.
    if (next > current)
      current = static_cast<Sample>(std::min<int64_t>(next, maximum));
    else
      ++current;
    ranges->set_range(bucket_index, current);
  }
  // This entry ends the overflow bucket and starts none, which is why the table has one entry more
  // than there are buckets.
  ranges->set_range(bucket_count, kSampleType_MAX);
  ranges->ResetChecksum();
}

// static
template <typename MakeFn>
HistogramBase* Histogram::FactoryGetInternal(std::string_view name,
                                             HistogramType type,
                                             Sample minimum,
                                             Sample maximum,
                                             size_t bucket_count,
                                             int32_t flags,
                                             MakeFn make) {
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  if (!histogram) {
    // The repair changes the local arguments before make sees them. The layout code relies on it:
    // the exponential one takes the log of minimum, and the linear one divides by bucket_count -
    // 2.
    InspectConstructionArguments(name, &minimum, &maximum, &bucket_count);
    // Another thread may register the same name between the lookup and this call, so go on with
    // the returned pointer, not with the object just made.
    histogram = StatisticsRecorder::RegisterOrDeleteDuplicate(
        make(minimum, maximum, bucket_count));
  }
  // On a hit the arguments have not been repaired here; the comparison still works because
  // HasConstructionArguments repairs its own copies.
  if (histogram->GetHistogramType() != type ||
      (type != CUSTOM_HISTOGRAM &&
       !histogram->HasConstructionArguments(minimum, maximum, bucket_count))) {
    ReportMismatch(histogram, type);
  }
  histogram->SetFlags(flags);
  return histogram;
}

// static
HistogramBase* Histogram::FactoryGet(std::string_view name,
                                     Sample minimum,
                                     Sample maximum,
                                     size_t bucket_count,
                                     int32_t flags) {
  // The lambda holds only a view of name, which is enough because FactoryGetInternal runs it
  // before returning. Its parameters are the repaired values, so the table is sized from count and
  // not from bucket_count.
  return FactoryGetInternal(
      name, HISTOGRAM, minimum, maximum, bucket_count, flags,
      [name](Sample min, Sample max, size_t count) -> HistogramBase* {
        auto ranges = std::make_unique<BucketRanges>(count + 1);
        InitializeBucketRanges(min, max, ranges.get());
        return new Histogram(name, min, max, std::move(ranges));
      });
}

// static
HistogramBase* Histogram::FactoryTimeGet(std::string_view name,
                                         TimeDelta minimum,
                                         TimeDelta maximum,
                                         size_t bucket_count,
                                         int32_t flags) {
  // Fractions of a millisecond are dropped: a minimum of 500 microseconds becomes 0, which the
  // repair raises to 1.
  return FactoryGet(name, ClampToSample(minimum.InMilliseconds()),
                    ClampToSample(maximum.InMilliseconds()), bucket_count, flags);
}

// static
HistogramBase* Histogram::FactoryMicrosecondsTimeGet(std::string_view name,
                                                     TimeDelta minimum,
                                                     TimeDelta maximum,
                                                     size_t bucket_count,
                                                     int32_t flags) {
  return FactoryGet(name, ClampToSample(minimum.InMicroseconds()),
                    ClampToSample(maximum.InMicroseconds()), bucket_count, flags);
}

// The member order in the class matters. bucket_ranges_ is declared before both sample vectors, so
// it is already set when they take its raw pointer, and it is destroyed after them.
Histogram::Histogram(std::string_view name,
                     Sample minimum,
                     Sample maximum,
                     std::unique_ptr<BucketRanges> ranges)
    : HistogramBase(name),
      declared_min_(minimum),
      declared_max_(maximum),
      bucket_ranges_(std::move(ranges)),
      samples_(std::make_unique<SampleVector>(name_hash(), bucket_ranges_.get())),
      logged_samples_(std::make_unique<SampleVector>(name_hash(), bucket_ranges_.get())) {}

Histogram::~Histogram() = default;

HistogramType Histogram::GetHistogramType() const {
  return HISTOGRAM;
}

bool Histogram::HasConstructionArguments(Sample expected_minimum,
                                         Sample expected_maximum,
                                         size_t expected_bucket_count) const {
  // Without this repair, a caller that passes the same out-of-range arguments each time would be
  // reported as a mismatch. A histogram asked for with minimum 0 is stored with 1, and a later 0
  // is turned into 1 here before comparing.
  RepairArguments(&expected_minimum, &expected_maximum, &expected_bucket_count);
  return expected_minimum == declared_min_ && expected_maximum == declared_max_ &&
         expected_bucket_count == bucket_count();
}

void Histogram::Add(Sample value) {
  AddCount(value, 1);
}

void Histogram::AddCount(Sample value, int count) {
  if (count <= 0)
    return;
  samples_->Accumulate(value, count);
}

void Histogram::AddSamples(const HistogramSamples& other) {
  samples_->Add(other);
}

std::unique_ptr<SampleVector> Histogram::CopySamples() const {
  // The copy is a separate tally over the same bucket table, so callers can subtract from it
  // without touching samples_.
  auto copy = std::make_unique<SampleVector>(name_hash(), bucket_ranges_.get());
  copy->Add(*samples_);
  return copy;
}

std::unique_ptr<HistogramSamples> Histogram::SnapshotSamples() const {
  return CopySamples();
}

std::unique_ptr<HistogramSamples> Histogram::SnapshotDelta() {
  // The lock covers the copy, the subtraction and the update as one step. Otherwise two concurrent
  // calls could subtract the same tally and both report the same samples.
  AutoLock guard(snapshot_lock_);
  std::unique_ptr<SampleVector> delta = CopySamples();
  delta->Subtract(*logged_samples_);
  // Adding the delta, and not the current samples_, leaves anything recorded since the copy for
  // the next call. With 10 samples copied and 7 already logged, the delta holds 3 and the tally
  // reaches 10.
  logged_samples_->Add(*delta);
  return delta;
}

std::unique_ptr<HistogramSamples> Histogram::SnapshotUnloggedSamples() const {
  std::unique_ptr<SampleVector> unlogged = CopySamples();
  AutoLock guard(snapshot_lock_);
  unlogged->Subtract(*logged_samples_);
  return unlogged;
}

// LinearHistogram -----------------------------------------------------------

// static
void LinearHistogram::InitializeBucketRanges(Sample minimum,
                                             Sample maximum,
                                             BucketRanges* ranges) {
  const size_t bucket_count = ranges->bucket_count();
  ranges->set_range(0, 0);
  // The products are formed in double because they can exceed the range of Sample. Minimum 1,
  // maximum 10 and 4 buckets give 1, then 5.5 rounded up to 6, then 10. bucket_count must be at
  // least 3, or the divisor is not positive.
  for (size_t i = 1; i < bucket_count; ++i) {
    // Boundary i of the equal split of [minimum, maximum] into
    // bucket_count - 2 steps, rounded to the nearest integer.
    const double linear_range =
        (static_cast<double>(minimum) * static_cast<double>(bucket_count - 1 - i) +
         static_cast<double>(maximum) * static_cast<double>(i - 1)) /
        static_cast<double>(bucket_count - 2);
    ranges->set_range(i, static_cast<Sample>(std::floor(linear_range + 0.5)));
  }
  ranges->set_range(bucket_count, kSampleType_MAX);
  ranges->ResetChecksum();
}

// static
HistogramBase* LinearHistogram::FactoryGet(std::string_view name,
                                           Sample minimum,
                                           Sample maximum,
                                           size_t bucket_count,
                                           int32_t flags) {
  return FactoryGetInternal(
      name, LINEAR_HISTOGRAM, minimum, maximum, bucket_count, flags,
      [name](Sample min, Sample max, size_t count) -> HistogramBase* {
        auto ranges = std::make_unique<BucketRanges>(count + 1);
        // Inside this class the unqualified name means the linear version, which hides the
        // exponential one of Histogram.
        InitializeBucketRanges(min, max, ranges.get());
        return new LinearHistogram(name, min, max, std::move(ranges));
      });
}

// static
HistogramBase* LinearHistogram::FactoryTimeGet(std::string_view name,
                                               TimeDelta minimum,
                                               TimeDelta maximum,
                                               size_t bucket_count,
                                               int32_t flags) {
  return FactoryGet(name, ClampToSample(minimum.InMilliseconds()),
                    ClampToSample(maximum.InMilliseconds()), bucket_count, flags);
}

// The type is what separates a linear from an exponential histogram with equal bounds and bucket
// count, since HasConstructionArguments compares only those three values.
HistogramType LinearHistogram::GetHistogramType() const {
  return LINEAR_HISTOGRAM;
}

// BooleanHistogram ----------------------------------------------------------

// static
HistogramBase* BooleanHistogram::FactoryGet(std::string_view name, int32_t flags) {
  // These arguments pass the repair unchanged and give the boundaries 0, 1, 2 and kSampleType_MAX,
  // so the 0 and 1 sent by AddBoolean each have their own bucket.
  return FactoryGetInternal(name, BOOLEAN_HISTOGRAM, 1, 2, 3, flags,
                            [name](Sample min, Sample max, size_t count) -> HistogramBase* {
                              auto ranges = std::make_unique<BucketRanges>(count + 1);
                              LinearHistogram::InitializeBucketRanges(min, max, ranges.get());
                              return new BooleanHistogram(name, min, max, std::move(ranges));
                            });
}

HistogramType BooleanHistogram::GetHistogramType() const {
  return BOOLEAN_HISTOGRAM;
}

// CustomHistogram -----------------------------------------------------------

// static
HistogramBase* CustomHistogram::FactoryGet(std::string_view name,
                                           const std::vector<Sample>& custom_ranges,
                                           int32_t flags) {
  // The boundaries are normalised before the lookup because a hit needs them too, for the
  // comparison below. The input 5, 1, 5, -3 becomes 0, 1, 5 and kSampleType_MAX, which makes three
  // buckets.
  std::vector<Sample> boundaries;
  boundaries.reserve(custom_ranges.size() + 2);
  boundaries.push_back(0);
  for (Sample value : custom_ranges) {
    if (value >= 0 && value < kSampleType_MAX)
      boundaries.push_back(value);
  }
  // std::unique merges only neighbouring equals, so the sort has to come first. It also keeps 0 in
  // front, as no negative value got in.
  std::sort(boundaries.begin(), boundaries.end());
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  boundaries.push_back(kSampleType_MAX);
  // Too many boundaries lose their largest finite ones, whose values then fall into the last
  // bucket. The end marker is cut off by the resize and has to be appended again.
  if (boundaries.size() > kBucketCount_MAX + 1) {
    boundaries.resize(kBucketCount_MAX);
    boundaries.push_back(kSampleType_MAX);
  }

  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  if (!histogram) {
    auto ranges = std::make_unique<BucketRanges>(boundaries.size());
    for (size_t i = 0; i < boundaries.size(); ++i)
      ranges->set_range(i, boundaries[i]);
    ranges->ResetChecksum();
    // Declared bounds: the first boundary after 0 (or 1) and the last
    // finite boundary.
    const Sample min = boundaries.size() > 2 ? boundaries[1] : 1;
    const Sample max = boundaries[boundaries.size() - 2];
    histogram = StatisticsRecorder::RegisterOrDeleteDuplicate(
        new CustomHistogram(name, min, max, std::move(ranges)));
  }
  // The type is tested first because the cast is valid only for a CustomHistogram. The full lists
  // are compared, as bounds and count do not fix a custom layout: 1, 5, 9 and 1, 7, 9 agree in all
  // three.
  bool same = histogram->GetHistogramType() == CUSTOM_HISTOGRAM &&
              static_cast<CustomHistogram*>(histogram)->bucket_ranges()->ranges() == boundaries;
  if (!same)
    ReportMismatch(histogram, CUSTOM_HISTOGRAM);
  histogram->SetFlags(flags);
  return histogram;
}

// static
std::vector<HistogramBase::Sample> CustomHistogram::ArrayToCustomEnumRanges(
    const std::vector<Sample>& values) {
  // The values 2, 3, 7 give 2, 3, 3, 4, 7, 8; FactoryGet merges the double 3, and each value gets
  // a bucket of width one. The test below also keeps value + 1 from overflowing.
  std::vector<Sample> ranges;
  for (Sample value : values) {
    ranges.push_back(value);
    if (value < kSampleType_MAX - 1)
      ranges.push_back(value + 1);
  }
  return ranges;
}

HistogramType CustomHistogram::GetHistogramType() const {
  return CUSTOM_HISTOGRAM;
}

// Compares without repairing, because a custom layout may break the rules for the others. The
// single boundary 5 is stored as minimum 5, maximum 5 and 2 buckets, which a repair would turn
// into 5, 6 and 3.
bool CustomHistogram::HasConstructionArguments(Sample expected_minimum,
                                               Sample expected_maximum,
                                               size_t expected_bucket_count) const {
  return expected_minimum == declared_min() && expected_maximum == declared_max() &&
         expected_bucket_count == bucket_count();
}

}  // namespace base

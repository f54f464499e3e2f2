/*
 * Counts only the samples recorded during a tester's lifetime, by comparing snapshots. The
 * constructor stores one snapshot per registered histogram in baseline_.
 * GetHistogramSamplesSinceCreation takes a fresh snapshot and subtracts the stored one, and the
 * getters and expectations get their numbers from that difference. Results are not cached, so a
 * later call also sees samples recorded since the earlier one.
 */
#include "base/test/metrics/histogram_tester.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/metrics/histogram_base.h"
#include "base/metrics/statistics_recorder.h"

namespace base {

namespace {

// Gives "file:line" for failure messages. The "?" stands in for a null file name, which must not
// reach the std::string constructor.
std::string Where(const Location& location) {
  return std::string(location.file_name() ? location.file_name() : "?") + ":" +
         std::to_string(location.line_number());
}

// Whole milliseconds are compared, so any fraction of a millisecond is dropped. The clamp works on
// 64 bits before the cast, so a very long time ends at kSampleType_MAX instead of wrapping: 30
// days is 2,592,000,000 ms, which is more than INT32_MAX.
HistogramBase::Sample TimeToSample(TimeDelta sample) {
  int64_t ms = sample.InMilliseconds();
  return static_cast<HistogramBase::Sample>(
      std::clamp<int64_t>(ms, INT32_MIN, HistogramBase::kSampleType_MAX));
}

}  // namespace

// gtest finds this overload through the argument's namespace and uses it to print buckets when a
// comparison fails.
void PrintTo(const Bucket& bucket, std::ostream* os) {
  *os << "Bucket " << bucket.min << ": " << bucket.count;
}

std::ostream& operator<<(std::ostream& os, const Bucket& bucket) {
  PrintTo(bucket, &os);
  return os;
}

// Histograms registered after this point get no entry in baseline_, so all their samples count as
// new.
HistogramTester::HistogramTester() {
  for (HistogramBase* histogram : StatisticsRecorder::GetHistograms())
    baseline_[histogram->histogram_name()] = {histogram, histogram->SnapshotSamples()};
}

HistogramTester::~HistogramTester() = default;

// The subtraction changes only the snapshot, which the caller then owns, and not the histogram.
// With 5 samples at creation and 8 now, the result holds 3.
std::unique_ptr<HistogramSamples> HistogramTester::GetHistogramSamplesSinceCreation(
    std::string_view name) const {
  HistogramBase* histogram = StatisticsRecorder::FindHistogram(name);
  if (!histogram)
    return nullptr;
  std::unique_ptr<HistogramSamples> samples = histogram->SnapshotSamples();
  auto it = baseline_.find(name);
  // A temporary registry may hold another histogram of the same name; only
  // the object seen at creation has a baseline.
  if (it != baseline_.end() && it->second.histogram == histogram)
    samples->Subtract(*it->second.samples);
  return samples;
}

std::vector<Bucket> HistogramTester::GetAllSamples(std::string_view name) const {
  std::vector<Bucket> buckets;
  std::unique_ptr<HistogramSamples> samples = GetHistogramSamplesSinceCreation(name);
  if (!samples)
    return buckets;
  for (auto it = samples->Iterator(); !it->Done(); it->Next()) {
    HistogramBase::Sample min;
    int64_t max;
    HistogramBase::Count count;
    it->Get(&min, &max, &count);
    // A bucket whose samples all predate the tester is at zero after the subtraction, so it is
    // left out here.
    if (count != 0)
      buckets.emplace_back(min, count);
  }
  return buckets;
}

HistogramBase::Count HistogramTester::GetBucketCount(std::string_view name,
                                                     HistogramBase::Sample sample) const {
  std::unique_ptr<HistogramSamples> samples = GetHistogramSamplesSinceCreation(name);
  return samples ? samples->GetCount(sample) : 0;
}

HistogramBase::Count HistogramTester::GetTotalCount(std::string_view name) const {
  std::unique_ptr<HistogramSamples> samples = GetHistogramSamplesSinceCreation(name);
  return samples ? samples->TotalCount() : 0;
}

int64_t HistogramTester::GetTotalSum(std::string_view name) const {
  std::unique_ptr<HistogramSamples> samples = GetHistogramSamplesSinceCreation(name);
  return samples ? samples->sum() : 0;
}

HistogramTester::CountsMap HistogramTester::GetTotalCountsForPrefix(
    std::string_view prefix) const {
  CountsMap result;
  for (HistogramBase* histogram : StatisticsRecorder::GetSnapshot(prefix)) {
    // Looking the name up again through GetTotalCount takes the baseline off before the test for
    // zero.
    HistogramBase::Count count = GetTotalCount(histogram->histogram_name());
    if (count != 0)
      result[histogram->histogram_name()] = count;
  }
  return result;
}

// Nothing is sorted here: the names keep the order in which GetHistograms returns them.
std::vector<std::string> HistogramTester::GetAllHistogramsRecorded() const {
  std::vector<std::string> names;
  for (HistogramBase* histogram : StatisticsRecorder::GetHistograms()) {
    if (GetTotalCount(histogram->histogram_name()) != 0)
      names.emplace_back(histogram->histogram_name());
  }
  return names;
}

void HistogramTester::ExpectUniqueSampleImpl(std::string_view name,
                                             HistogramBase::Sample sample,
                                             HistogramBase::Count expected_bucket_count,
                                             const Location& location) const {
  std::unique_ptr<HistogramSamples> samples = GetHistogramSamplesSinceCreation(name);
  // Expecting 0 samples of a histogram that was never created passes. The return is needed because
  // EXPECT_EQ does not leave the function and samples is null.
  if (!samples) {
    EXPECT_EQ(0, expected_bucket_count)
        << "Histogram \"" << name << "\" does not exist (expected at " << Where(location) << ")";
    return;
  }
  // Both checks are needed. If 2 samples of 10 are expected and 10, 10 and a value from another
  // bucket were recorded, this check passes and the one on the total fails. A different value that
  // falls in the same bucket is not noticed.
  EXPECT_EQ(expected_bucket_count, samples->GetCount(sample))
      << "Histogram \"" << name << "\" does not have the right number of samples ("
      << expected_bucket_count << ") in the bucket of " << sample << " (expected at "
      << Where(location) << ")";
  EXPECT_EQ(expected_bucket_count, samples->TotalCount())
      << "Histogram \"" << name << "\" does not have exactly " << expected_bucket_count
      << " samples, all in the bucket of " << sample << " (expected at " << Where(location)
      << ")";
}

// Fits histograms that record milliseconds. In one that records microseconds, 5 ms would be looked
// up as 5 and not as 5000.
void HistogramTester::ExpectUniqueTimeSample(std::string_view name,
                                             TimeDelta sample,
                                             HistogramBase::Count expected_bucket_count,
                                             const Location& location) const {
  ExpectUniqueSampleImpl(name, TimeToSample(sample), expected_bucket_count, location);
}

// Looks at one bucket only, so samples in other buckets do not make it fail. gtest reports the
// line of this EXPECT_EQ, so the message has to name the caller's location.
void HistogramTester::ExpectBucketCountImpl(std::string_view name,
                                            HistogramBase::Sample sample,
                                            HistogramBase::Count expected_count,
                                            const Location& location) const {
  EXPECT_EQ(expected_count, GetBucketCount(name, sample))
      << "Histogram \"" << name << "\" does not have the right number of samples ("
      << expected_count << ") in the bucket of " << sample << " (expected at "
      << Where(location) << ")";
}

void HistogramTester::ExpectTimeBucketCount(std::string_view name,
                                            TimeDelta sample,
                                            HistogramBase::Count expected_count,
                                            const Location& location) const {
  ExpectBucketCountImpl(name, TimeToSample(sample), expected_count, location);
}

// An expected count of 0 also passes for a histogram that does not exist, because GetTotalCount
// returns 0 for it.
void HistogramTester::ExpectTotalCount(std::string_view name,
                                       HistogramBase::Count expected_count,
                                       const Location& location) const {
  EXPECT_EQ(expected_count, GetTotalCount(name))
      << "Histogram \"" << name << "\" does not have " << expected_count
      << " samples in total (expected at " << Where(location) << ")";
}

}  // namespace base

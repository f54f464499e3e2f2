/*
 * Tests the encoder on scripted buckets and the collector on real histograms. FakeSamples plays
 * back a list of buckets through its own iterator, and Encode turns the resulting event into plain
 * triples, so that a table of inputs and outputs can be compared directly. The collector tests run
 * against a temporary statistics recorder and hold the collector's lock through the fixture to
 * imitate a concurrent call. An allocation count checks that a reused log stops growing once it is
 * warm.
 */
#include "metrics/proto/histogram_delta_encoder.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_samples.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/statistics_recorder.h"
#include "base/test/allocation_counter.h"

namespace metrics {

// Buckets given as (lower, upper, count), reported in that order.
using FakeBucket = std::tuple<int32_t, int64_t, int32_t>;

// The encoder reads only the sum and the iterator, so the other overrides are stubs with fixed
// results.
class FakeSamples : public base::HistogramSamples {
 public:
  FakeSamples(std::vector<FakeBucket> buckets, int64_t sum)
      : base::HistogramSamples(1), buckets_(std::move(buckets)) {
    // The sum is given apart from the buckets and need not agree with them. The count passed along
    // stays 0 because the encoder does not read it.
    IncreaseSumAndCount(sum, 0);
  }

  void Accumulate(base::HistogramBase::Sample, base::HistogramBase::Count) override {}
  base::HistogramBase::Count GetCount(base::HistogramBase::Sample) const override { return 0; }
  base::HistogramBase::Count TotalCount() const override { return 0; }
  std::unique_ptr<base::SampleCountIterator> Iterator() const override {
    return std::make_unique<It>(buckets_);
  }

 protected:
  bool AddSubtractImpl(base::SampleCountIterator*, Operator) override { return false; }

 private:
  class It : public base::SampleCountIterator {
   public:
    explicit It(const std::vector<FakeBucket>& buckets) : buckets_(buckets) {}
    bool Done() const override { return i_ == buckets_.size(); }
    void Next() override { ++i_; }
    void Get(base::HistogramBase::Sample* min, int64_t* max,
             base::HistogramBase::Count* count) override {
      std::tie(*min, *max, *count) = buckets_[i_];
    }

   private:
    // Refers to the list inside FakeSamples, so an iterator must not outlive the samples it came
    // from.
    const std::vector<FakeBucket>& buckets_;
    size_t i_ = 0;
  };

  std::vector<FakeBucket> buckets_;
};

// What a bucket holds after encoding: each field's value, or nullopt-like
// -999 when absent.
constexpr int64_t kAbsent = -999;
struct EncodedBucket {
  int64_t min, max, count;
  // Lets EXPECT_EQ compare whole vectors of buckets at once.
  bool operator==(const EncodedBucket&) const = default;
};

std::vector<EncodedBucket> Encode(std::vector<FakeBucket> buckets) {
  OstrelUserMetricsExtension log;
  // The temporary samples live until the end of this statement, and the encoder releases its
  // iterator before it returns.
  EncodeHistogramDelta("H", FakeSamples(std::move(buckets), 0), &log);
  std::vector<EncodedBucket> out;
  for (const auto& b : log.histogram_events(0).buckets()) {
    // Presence is asked before the value: an unset count reads as its default 1, which would hide
    // whether the field was written.
    out.push_back({b.has_min() ? b.min() : kAbsent, b.has_max() ? b.max() : kAbsent,
                   b.has_count() ? b.count() : kAbsent});
  }
  return out;
}

// In the case {1, 2}, {2, 3}, {3, 4}, the first two buckets lose their max to the next bucket's
// min. The last has no neighbour and is one wide, so it loses its min. Had a bucket's min been
// cleared before its left neighbour was compared, the expected output would differ.
TEST(EncodeHistogramDeltaTest, LeavesOutWhatAReaderRestores) {
  struct Case {
    const char* what;
    std::vector<FakeBucket> in;
    std::vector<EncodedBucket> out;
  } cases[] = {
      {"contiguous buckets keep min; a count of 1 is left out",
       {{1, 2, 1}, {2, 5, 3}},
       {{1, kAbsent, kAbsent}, {2, 5, 3}}},
      {"a lone bucket of width 1 keeps max",
       {{7, 8, 4}},
       {{kAbsent, 8, 4}}},
      {"the next bucket's min wins over width 1",
       {{3, 4, 2}, {4, 9, 2}},
       {{3, kAbsent, 2}, {4, 9, 2}}},
      {"comparisons use the bounds as read",
       {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}},
       {{1, kAbsent, 5}, {2, kAbsent, 5}, {kAbsent, 4, 5}}},
      {"a gap keeps both bounds; counts 0 and negative are written",
       {{1, 3, 0}, {5, 9, -2}},
       {{1, 3, 0}, {5, 9, -2}}},
      {"negative bounds",
       {{-5, -4, 1}},
       {{kAbsent, -4, kAbsent}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Encode(c.in), c.out) << c.what;
}

// Both events go into one log, which shows that the encoder appends. The sum -3 is written because
// the test is for non-zero, not for positive.
TEST(EncodeHistogramDeltaTest, EventHoldsTheNameHashAndANonZeroSum) {
  OstrelUserMetricsExtension log;
  EncodeHistogramDelta("Zero.Sum", FakeSamples({}, 0), &log);
  EncodeHistogramDelta("Some.Sum", FakeSamples({{-3, -2, 1}}, -3), &log);
  ASSERT_EQ(log.histogram_events_size(), 2);
  const HistogramEventProto& zero = log.histogram_events(0);
  EXPECT_EQ(zero.name_hash(), base::HashMetricName("Zero.Sum"));
  EXPECT_FALSE(zero.has_sum());
  EXPECT_EQ(zero.buckets_size(), 0);
  const HistogramEventProto& some = log.histogram_events(1);
  EXPECT_EQ(some.sum(), -3);

  // The log holds only field 6 records; the negative max is a ten-byte varint.
  const std::string bytes = log.SerializeAsString();
  ASSERT_GE(bytes.size(), 2u);
  // The tag of field 6 with wire type 2 (length-delimited): 6 << 3 | 2 = 50 = 0x32.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x32);
  OstrelUserMetricsExtension parsed;
  ASSERT_TRUE(parsed.ParseFromString(bytes));
  EXPECT_EQ(parsed.histogram_events(1).buckets(0).max(), -2);
  EXPECT_EQ(parsed.histogram_events(1).buckets(0).count(), 1);
  // One tag byte and ten bytes for max. The min -3 is left out because it is max - 1, and the
  // count of 1 above is read back from the default.
  EXPECT_EQ(parsed.histogram_events(1).buckets(0).ByteSizeLong(), 11u);
}

class HistogramDeltaCollectorTest : public testing::Test {
 protected:
  // TEST_F bodies are subclasses of this fixture and friendship is not inherited, so these helpers
  // reach lock_ for them. A successful HoldLock needs a matching ReleaseLock.
  static bool HoldLock(HistogramDeltaCollector& c) { return c.lock_.Try(); }
  static void ReleaseLock(HistogramDeltaCollector& c) { c.lock_.Unlock(); }

  // Gives each test a recorder of its own, so histograms recorded elsewhere do not show up in the
  // deltas.
  std::unique_ptr<base::StatisticsRecorder> recorder_ =
      base::StatisticsRecorder::CreateTemporaryForTesting();
};

TEST_F(HistogramDeltaCollectorTest, SerializesEachHistogramsNewSamplesOnce) {
  HistogramDeltaCollector collector;
  // Starts non-empty to show that the call replaces the old contents even when there is nothing to
  // report.
  std::vector<uint8_t> out = {1, 2, 3};
  EXPECT_TRUE(collector.SerializeDeltas(&out));
  EXPECT_TRUE(out.empty()) << "nothing recorded yet";

  base::UmaHistogramExactLinear("Test.A", 3, 10);
  base::UmaHistogramExactLinear("Test.A", 3, 10);
  base::UmaHistogramExactLinear("Test.B", 5, 10);
  ASSERT_TRUE(collector.SerializeDeltas(&out));
  OstrelUserMetricsExtension log;
  ASSERT_TRUE(log.ParseFromArray(out.data(), static_cast<int>(out.size())));
  ASSERT_EQ(log.histogram_events_size(), 2);
  EXPECT_EQ(log.histogram_events(0).name_hash(), base::HashMetricName("Test.A"));
  EXPECT_EQ(log.histogram_events(0).sum(), 6);
  ASSERT_EQ(log.histogram_events(0).buckets_size(), 1);
  // The value 3 has its own bucket from 3 to 4. It is one wide with no bucket after it, so max 4
  // stays and min is left out; the two samples give the sum 6.
  EXPECT_EQ(log.histogram_events(0).buckets(0).max(), 4);
  EXPECT_FALSE(log.histogram_events(0).buckets(0).has_min());
  EXPECT_EQ(log.histogram_events(0).buckets(0).count(), 2);
  EXPECT_EQ(log.histogram_events(1).name_hash(), base::HashMetricName("Test.B"));

  EXPECT_TRUE(collector.SerializeDeltas(&out));
  EXPECT_TRUE(out.empty()) << "the deltas were reported already";

  base::UmaHistogramExactLinear("Test.B", 5, 10);
  ASSERT_TRUE(collector.SerializeDeltas(&out));
  ASSERT_TRUE(log.ParseFromArray(out.data(), static_cast<int>(out.size())));
  ASSERT_EQ(log.histogram_events_size(), 1);
  // The sum is 5, not 10: the earlier sample of Test.B was reported before. Test.A has nothing new
  // and gets no event.
  EXPECT_EQ(log.histogram_events(0).sum(), 5);
}

TEST_F(HistogramDeltaCollectorTest, RefusesAtOnceWhileAnotherCallCollects) {
  HistogramDeltaCollector collector;
  base::UmaHistogramExactLinear("Test.Busy", 1, 10);
  ASSERT_TRUE(HoldLock(collector));
  std::vector<uint8_t> out = {9};
  // The lock is held by this very thread, so a call that waited would hang here instead of
  // returning false.
  EXPECT_FALSE(collector.SerializeDeltas(&out));
  EXPECT_TRUE(out.empty());
  ReleaseLock(collector);
  // The refused call took nothing from the recorder.
  ASSERT_TRUE(collector.SerializeDeltas(&out));
  EXPECT_FALSE(out.empty());
}

TEST_F(HistogramDeltaCollectorTest, SteadyStateEncodingAllocatesOnlyTheIterators) {
  if (!base::test::ScopedAllocationCounter::IsAvailable())
    GTEST_SKIP() << "operator new belongs to the thread sanitizer here";
  // The log lives outside the lambda so that Clear can keep its events and buckets for the next
  // round. The samples are also built before counting starts.
  OstrelUserMetricsExtension log;
  const FakeSamples a({{1, 2, 3}, {2, 4, 1}, {4, 8, 7}}, 20);
  const FakeSamples b({{0, 1, 1}}, 0);
  auto collect = [&] {
    log.Clear();
    EncodeHistogramDelta("Steady.A", a, &log);
    EncodeHistogramDelta("Steady.B", b, &log);
    return log.ByteSizeLong();
  };
  const size_t size = collect();  // Warm-up grows the log once.
  base::test::ScopedAllocationCounter allocations;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(collect(), size);
  // One bucket iterator per histogram and collection, nothing for the log.
  EXPECT_EQ(allocations.count(), 3 * 2);
}

TEST(HistogramDeltaCollectorInstanceTest, IsOneObjectForTheProcess) {
  HistogramDeltaCollector* first = GetHistogramDeltaCollector();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetHistogramDeltaCollector(), first);
}

}  // namespace metrics

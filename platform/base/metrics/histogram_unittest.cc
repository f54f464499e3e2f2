/*
 * Exercises the histogram types end to end: bucket layouts, counting, deltas, the recording
 * functions and macros, the registry and the tester. Except for the digest test, the cases run on
 * a fixture that installs a temporary StatisticsRecorder. Samples go in through a factory,
 * function or macro and are read back through snapshots, the tester or a flattener. Histograms are
 * found by name, so within one case a repeated name means the same object.
 */
#include "base/metrics/histogram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/metrics/histogram_flattener.h"
#include "base/metrics/histogram_functions.h"
#include "base/metrics/histogram_macros.h"
#include "base/metrics/histogram_snapshot_manager.h"
#include "base/metrics/metrics_hashes.h"
#include "base/metrics/sparse_histogram.h"
#include "base/metrics/statistics_recorder.h"
#include "base/test/metrics/histogram_tester.h"

namespace base {
namespace {

class HistogramTest : public testing::Test {
 protected:
  // gtest builds a new fixture for each test, so this registry lives just as long as one test
  // body. Histograms left by other tests could otherwise show up in RecorderQueries.
  std::unique_ptr<StatisticsRecorder> recorder_ = StatisticsRecorder::CreateTemporaryForTesting();
};

// The cast is unchecked, so the argument must be a Histogram or derived from it; a SparseHistogram
// derives straight from HistogramBase and has no boundaries to read.
std::vector<HistogramBase::Sample> RangesOf(HistogramBase* histogram) {
  return static_cast<Histogram*>(histogram)->bucket_ranges()->ranges();
}

TEST_F(HistogramTest, ExponentialLayouts) {
  struct Case {
    HistogramBase::Sample min, max;
    size_t buckets;
    std::vector<HistogramBase::Sample> prefix;  // First boundaries.
  };
  const Case cases[] = {
      {1, 1000, 50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 23, 26, 29}},
      {1, 10000, 50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 17, 20, 24, 29, 34}},
      {1, 100, 50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {5, 10000, 50, {0, 5, 6, 7, 8, 9, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << "/" << c.buckets);
    // Both min and max go into the name because two rows share max 10000; with max alone, the
    // second of them would get the first one's histogram back and check the wrong layout.
    std::string name = "Exp." + std::to_string(c.max) + "." + std::to_string(c.min);
    std::vector<HistogramBase::Sample> ranges =
        RangesOf(Histogram::FactoryGet(name, c.min, c.max, c.buckets, 0));
    // N buckets have N + 1 boundaries. For 50 buckets, index 0 holds 0, index 1 min, index 49 max
    // and index 50 the closing kSampleType_MAX. ASSERT stops here because the checks below index
    // by c.buckets.
    ASSERT_EQ(c.buckets + 1, ranges.size());
    EXPECT_EQ(0, ranges.front());
    EXPECT_EQ(c.min, ranges[1]);
    EXPECT_EQ(c.max, ranges[c.buckets - 1]);
    EXPECT_EQ(HistogramBase::kSampleType_MAX, ranges.back());
    for (size_t i = 1; i < ranges.size(); ++i)
      EXPECT_LT(ranges[i - 1], ranges[i]) << "at " << i;
    // Widths never shrink between min and max (geometric growth, rounded).
    for (size_t i = 2; i + 1 < c.buckets; ++i)
      EXPECT_LE(ranges[i] - ranges[i - 1], ranges[i + 1] - ranges[i] + 1) << "at " << i;
    ASSERT_LE(c.prefix.size(), ranges.size());
    EXPECT_EQ(c.prefix, std::vector<HistogramBase::Sample>(ranges.begin(),
                                                           ranges.begin() + c.prefix.size()));
  }
}

TEST_F(HistogramTest, SameArgumentsGiveSameLayout) {
  auto a = RangesOf(Histogram::FactoryGet("Same.A", 1, 1000000, 50, 0));
  auto b = RangesOf(Histogram::FactoryGet("Same.B", 1, 1000000, 50, 0));
  EXPECT_EQ(a, b);
}

TEST_F(HistogramTest, LinearAndBooleanLayouts) {
  // With n buckets, the inner boundaries are (max - min) / (n - 2) apart. Here that is (3 - 1) / 2
  // = 1, and for Lin.Wide below (10 - 1) / 3 = 3, giving 1, 4, 7, 10.
  EXPECT_EQ((std::vector<HistogramBase::Sample>{0, 1, 2, 3, HistogramBase::kSampleType_MAX}),
            RangesOf(LinearHistogram::FactoryGet("Lin.Gamut", 1, 3, 4, 0)));
  EXPECT_EQ((std::vector<HistogramBase::Sample>{0, 1, 4, 7, 10, HistogramBase::kSampleType_MAX}),
            RangesOf(LinearHistogram::FactoryGet("Lin.Wide", 1, 10, 5, 0)));
  std::vector<HistogramBase::Sample> exact = RangesOf(LinearHistogram::FactoryGet("Lin.Exact", 1, 8, 9, 0));
  EXPECT_EQ((std::vector<HistogramBase::Sample>{0, 1, 2, 3, 4, 5, 6, 7, 8,
                                                HistogramBase::kSampleType_MAX}),
            exact);
  EXPECT_EQ((std::vector<HistogramBase::Sample>{0, 1, 2, HistogramBase::kSampleType_MAX}),
            RangesOf(BooleanHistogram::FactoryGet("Lin.Bool", 0)));
}

TEST_F(HistogramTest, CustomLayoutDropsInvalidBoundaries) {
  // Of the six inputs, -5 and the repeated 10 are dropped and the rest is sorted; 0 is added in
  // front, and kSampleType_MAX stands once at the end.
  HistogramBase* h = CustomHistogram::FactoryGet(
      "Custom", {10, -5, 3, 10, HistogramBase::kSampleType_MAX, 7}, 0);
  EXPECT_EQ(CUSTOM_HISTOGRAM, h->GetHistogramType());
  EXPECT_EQ((std::vector<HistogramBase::Sample>{0, 3, 7, 10, HistogramBase::kSampleType_MAX}),
            RangesOf(h));
  // The four samples fall into [0, 3), [3, 7), [7, 10) and [10, kSampleType_MAX). GetCount() below
  // finds the bucket that contains its argument, so asking for 5 returns the count of the sample
  // 3.
  h->Add(2);
  h->Add(3);
  h->Add(9);
  h->Add(1000);
  auto samples = h->SnapshotSamples();
  EXPECT_EQ(1, samples->GetCount(0));
  EXPECT_EQ(1, samples->GetCount(5));
  EXPECT_EQ(1, samples->GetCount(7));
  EXPECT_EQ(1, samples->GetCount(10));
}

TEST_F(HistogramTest, SamplesLandOnBoundaries) {
  HistogramBase* h = Histogram::FactoryGet("Place", 1, 1000, 50, 0);
  std::vector<HistogramBase::Sample> ranges = RangesOf(h);
  // Each boundary, and the value just below it, against the bucket index.
  for (size_t i = 1; i + 1 < ranges.size(); ++i) {
    // Boundary i opens bucket i, while the value below it is the last one of bucket i - 1, so an
    // off-by-one in the bucket search would shift a count and break the 2 per bucket.
    h->Add(ranges[i]);
    h->Add(ranges[i] - 1);
  }
  h->Add(-7);           // Underflow.
  h->Add(INT32_MAX);    // Overflow.
  auto samples = h->SnapshotSamples();
  for (auto it = samples->Iterator(); !it->Done(); it->Next()) {
    HistogramBase::Sample min;
    int64_t max;
    HistogramBase::Count count;
    it->Get(&min, &max, &count);
    size_t index;
    ASSERT_TRUE(it->GetBucketIndex(&index));
    EXPECT_EQ(ranges[index], min);
    EXPECT_EQ(ranges[index + 1], max);
    // Bucket i holds boundary i and the value below boundary i + 1 (two
    // samples), except the underflow bucket ({0, -7}) and the overflow
    // bucket ({1000, INT32_MAX}).
    EXPECT_EQ(2, count) << "bucket " << index;
  }
  // 51 boundaries give 49 loop rounds of two samples plus the two outliers: 2 * 49 + 2 = 100, or
  // two for each of the 50 buckets.
  EXPECT_EQ(static_cast<int>(2 * (ranges.size() - 2) + 2), samples->TotalCount());
}

TEST_F(HistogramTest, InvalidArgumentsAreRepaired) {
  // A range takes at most max - min + 2 buckets: underflow, one for each value from min to max -
  // 1, and overflow. So 1..5 is cut from 100 buckets to 6. Fewer than 3 buckets are raised to 3. A
  // max not above min becomes min + 1; the two are not swapped.
  struct Case {
    HistogramBase::Sample min, max;
    size_t buckets;
    HistogramBase::Sample want_min, want_max;
    size_t want_buckets;
  } const cases[] = {
      {0, 100, 10, 1, 100, 10},     // min below 1
      {-5, 10, 5, 1, 10, 5},        //
      {10, 10, 5, 10, 11, 3},       // max <= min
      {50, 20, 5, 50, 51, 3},       //
      {1, 5, 100, 1, 5, 6},         // more buckets than values
      {1, 100, 1, 1, 100, 3},       // too few buckets
      {1, INT32_MAX, 50, 1, INT32_MAX - 1, 50},
  };
  int n = 0;
  for (const Case& c : cases) {
    HistogramBase* h = Histogram::FactoryGet("Repair." + std::to_string(n++), c.min, c.max, c.buckets, 0);
    auto* histogram = static_cast<Histogram*>(h);
    EXPECT_EQ(c.want_min, histogram->declared_min());
    EXPECT_EQ(c.want_max, histogram->declared_max());
    EXPECT_EQ(c.want_buckets, histogram->bucket_count());
    // Passes the arguments as the caller gave them, so the comparison has to allow for the same
    // repairs before it matches the stored values.
    EXPECT_TRUE(h->HasConstructionArguments(c.min, c.max, c.buckets));
    std::vector<HistogramBase::Sample> ranges = RangesOf(h);
    for (size_t i = 1; i < ranges.size(); ++i)
      EXPECT_LT(ranges[i - 1], ranges[i]);
  }
}

TEST_F(HistogramTest, SecondFactoryGetReturnsExisting) {
  HistogramBase* first = Histogram::FactoryGet("Twice", 1, 100, 10, 0);
  // The differing layout arguments have no effect on a known name, and max stays 100; the flag is
  // still applied.
  HistogramBase* second = Histogram::FactoryGet("Twice", 1, 5000, 20, HistogramBase::kUmaTargetedHistogramFlag);
  HistogramBase* other_type = LinearHistogram::FactoryGet("Twice", 1, 10, 11, 0);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, other_type);
  EXPECT_EQ(100, static_cast<Histogram*>(first)->declared_max());
  // The third call passed flags 0, yet the flag from the second is still set: flags are added, not
  // replaced.
  EXPECT_TRUE(first->HasFlags(HistogramBase::kUmaTargetedHistogramFlag));
}

TEST_F(HistogramTest, SparseHistogramCountsExactValues) {
  HistogramBase* h = SparseHistogram::FactoryGet("Sparse", 0);
  h->Add(-3);
  h->AddCount(1000000007, 3);
  h->Add(-3);
  h->AddCount(5, 0);  // Ignored.
  auto samples = h->SnapshotSamples();
  EXPECT_EQ(2, samples->GetCount(-3));
  EXPECT_EQ(3, samples->GetCount(1000000007));
  EXPECT_EQ(0, samples->GetCount(5));
  EXPECT_EQ(5, samples->TotalCount());
  // 3 * 1000000007 - 6 = 3000000015 does not fit in 32 signed bits, so the sum has to be kept in
  // 64.
  EXPECT_EQ(-6 + 3 * int64_t{1000000007}, samples->sum());
  auto it = samples->Iterator();
  HistogramBase::Sample min;
  int64_t max;
  HistogramBase::Count count;
  it->Get(&min, &max, &count);
  EXPECT_EQ(-3, min);
  EXPECT_EQ(-2, max);
  EXPECT_EQ(2, count);
}

// Keeps what the snapshot manager passes on, so a test can check it after PrepareDeltas() returns.
// The three vectors run in parallel and grow until the test clears them.
class CollectingFlattener : public HistogramFlattener {
 public:
  void RecordDelta(const HistogramBase& histogram, const HistogramSamples& snapshot) override {
    names.push_back(histogram.histogram_name());
    counts.push_back(snapshot.TotalCount());
    sums.push_back(snapshot.sum());
  }
  std::vector<std::string> names;
  std::vector<HistogramBase::Count> counts;
  std::vector<int64_t> sums;
};

TEST_F(HistogramTest, DeltasReportEachSampleOnce) {
  HistogramBase* uma = Histogram::FactoryGet("Delta.Uma", 1, 1000, 50,
                                             HistogramBase::kUmaTargetedHistogramFlag);
  HistogramBase* sparse =
      SparseHistogram::FactoryGet("Delta.Sparse", HistogramBase::kUmaTargetedHistogramFlag);
  HistogramBase* local = Histogram::FactoryGet("Delta.Local", 1, 1000, 50, 0);
  uma->Add(5);
  uma->Add(7);
  sparse->Add(42);
  local->Add(1);

  CollectingFlattener flattener;
  HistogramSnapshotManager manager(&flattener);
  StatisticsRecorder::PrepareDeltas(false, 0, HistogramBase::kUmaTargetedHistogramFlag, &manager);
  EXPECT_EQ((std::vector<std::string>{"Delta.Sparse", "Delta.Uma"}), flattener.names);
  EXPECT_EQ((std::vector<HistogramBase::Count>{1, 2}), flattener.counts);
  EXPECT_EQ((std::vector<int64_t>{42, 12}), flattener.sums);

  // Nothing new: nothing reported.
  flattener.names.clear();
  StatisticsRecorder::PrepareDeltas(false, 0, HistogramBase::kUmaTargetedHistogramFlag, &manager);
  EXPECT_TRUE(flattener.names.empty());

  // Only the new sample of a histogram logged before.
  uma->Add(100);
  flattener.names.clear();
  flattener.counts.clear();
  flattener.sums.clear();
  StatisticsRecorder::PrepareDeltas(false, 0, HistogramBase::kUmaTargetedHistogramFlag, &manager);
  EXPECT_EQ((std::vector<std::string>{"Delta.Uma"}), flattener.names);
  EXPECT_EQ((std::vector<HistogramBase::Count>{1}), flattener.counts);
  EXPECT_EQ((std::vector<int64_t>{100}), flattener.sums);
  // The total is kept.
  EXPECT_EQ(3, uma->SnapshotSamples()->TotalCount());
}

TEST_F(HistogramTest, ConcurrentAddsAreAllCountedOnce) {
  HistogramBase* h = Histogram::FactoryGet("Threads", 1, 1000, 50, 0);
  constexpr int kThreads = 4, kPerThread = 5000;
  int64_t delta_total = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([h] {
      // Values run from 0 to 1199, past the maximum of 1000, so the underflow and overflow buckets
      // are shared between threads as well.
      for (int i = 0; i < kPerThread; ++i)
        h->Add(i % 1200);
    });
  }
  // Deltas are taken while the threads may still be adding. Each must hold just the samples not in
  // an earlier one, so a lost or doubled sample would show in delta_total.
  for (int i = 0; i < 20; ++i)
    delta_total += h->SnapshotDelta()->TotalCount();
  for (auto& thread : threads)
    thread.join();
  // Once the threads are joined, this picks up what the loop missed; without it the total could
  // fall short of 4 * 5000 = 20000.
  delta_total += h->SnapshotDelta()->TotalCount();
  EXPECT_EQ(kThreads * kPerThread, delta_total);
  EXPECT_EQ(kThreads * kPerThread, h->SnapshotSamples()->TotalCount());
}

TEST(MetricsHashesTest, KnownDigests) {
  // MD5("") = d41d8cd98f00b204..., MD5("abc") = 900150983cd24fb0...
  EXPECT_EQ(0xd41d8cd98f00b204ULL, HashMetricName(""));
  EXPECT_EQ(0x900150983cd24fb0ULL, HashMetricName("abc"));
  EXPECT_EQ(0x90015098u, HashMetricNameAs32Bits("abc"));
}

// kMaxValue has to equal the last enumerator, as the layout is derived from it: with kPlum = 2,
// the table below expects max 3 and 4 buckets.
enum class Fruit { kApple, kPear, kPlum, kMaxValue = kPlum };

TEST_F(HistogramTest, FunctionsUseStandardLayouts) {
  HistogramTester tester;
  UmaHistogramBoolean("F.Bool", true);
  UmaHistogramEnumeration("F.Enum", Fruit::kPlum);
  UmaHistogramExactLinear("F.Exact", 12, 8);  // Overflow bucket.
  UmaHistogramPercentage("F.Pct", 100);
  // 150 is above the maximum and is checked below as 100, where the overflow bucket starts.
  // Likewise the 0 in F.Custom is below min 1 and lands in the underflow bucket.
  UmaHistogramCounts100("F.C100", 150);
  UmaHistogramCustomCounts("F.Custom", 0, 1, 1000000, 50);
  UmaHistogramTimes("F.Times", Milliseconds(1500));
  UmaHistogramMicrosecondsTimes("F.Micro", Microseconds(25));
  UmaHistogramSparse(std::string("F.Sparse"), -12);
  UmaHistogramMemoryKB("F.KB", 2048);

  tester.ExpectUniqueSample("F.Bool", 1, 1);
  tester.ExpectUniqueSample("F.Enum", Fruit::kPlum, 1);
  tester.ExpectUniqueSample("F.Exact", 8, 1);
  tester.ExpectUniqueSample("F.Pct", 100, 1);
  tester.ExpectUniqueSample("F.C100", 100, 1);
  tester.ExpectUniqueSample("F.Custom", 0, 1);
  tester.ExpectUniqueTimeSample("F.Times", Milliseconds(1500), 1);
  tester.ExpectUniqueSample("F.Micro", 25, 1);
  tester.ExpectUniqueSample("F.Sparse", -12, 1);
  tester.ExpectTotalCount("F.KB", 1);

  // Each row gives the factory arguments that the function is expected to use. An exact linear
  // layout with exclusive maximum N is 1, N, N + 1, so percentages use 101 to leave 100 a bucket
  // of its own.
  struct Layout {
    const char* name;
    HistogramType type;
    HistogramBase::Sample min, max;
    size_t buckets;
  } const layouts[] = {
      {"F.Enum", LINEAR_HISTOGRAM, 1, 3, 4},
      {"F.Exact", LINEAR_HISTOGRAM, 1, 8, 9},
      {"F.Pct", LINEAR_HISTOGRAM, 1, 101, 102},
      {"F.C100", HISTOGRAM, 1, 100, 50},
      {"F.Times", HISTOGRAM, 1, 10000, 50},
      {"F.Micro", HISTOGRAM, 1, 10000000, 50},
      {"F.KB", HISTOGRAM, 1000, 500000, 50},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    HistogramBase* h = StatisticsRecorder::FindHistogram(layout.name);
    ASSERT_TRUE(h);
    EXPECT_EQ(layout.type, h->GetHistogramType());
    EXPECT_TRUE(h->HasConstructionArguments(layout.min, layout.max, layout.buckets));
    EXPECT_TRUE(h->HasFlags(HistogramBase::kUmaTargetedHistogramFlag));
  }
}

TEST_F(HistogramTest, MacrosCacheTheirHistogramPerRegistry) {
  // One lambda gives one macro call site, so all calls to record share whatever histogram pointer
  // that site has cached.
  auto record = [](int sample) { UMA_HISTOGRAM_COUNTS_1000("M.Counts", sample); };
  record(3);
  record(3);
  HistogramBase* h = StatisticsRecorder::FindHistogram("M.Counts");
  ASSERT_TRUE(h);
  EXPECT_EQ(2, h->SnapshotSamples()->GetCount(3));
  {
    auto nested = StatisticsRecorder::CreateTemporaryForTesting();
    record(4);  // Looks the histogram up again in the new registry.
    HistogramBase* inner = StatisticsRecorder::FindHistogram("M.Counts");
    ASSERT_TRUE(inner);
    EXPECT_NE(h, inner);
    EXPECT_EQ(1, inner->SnapshotSamples()->TotalCount());
  }
  record(5);
  EXPECT_EQ(h, StatisticsRecorder::FindHistogram("M.Counts"));
  // These are the samples 3, 3 and 5; the 4 went to the nested registry's histogram, so a stale
  // cached pointer would show up here as another total.
  EXPECT_EQ(3, h->SnapshotSamples()->TotalCount());
}

TEST_F(HistogramTest, MacroFamilies) {
  HistogramTester tester;
  UMA_HISTOGRAM_BOOLEAN("M.Bool", false);
  UMA_HISTOGRAM_ENUMERATION("M.Enum", Fruit::kPear);
  UMA_HISTOGRAM_ENUMERATION("M.EnumBound", 2, 5);
  UMA_HISTOGRAM_EXACT_LINEAR("M.Exact", 4, 10);
  UMA_HISTOGRAM_PERCENTAGE("M.Pct", 50);
  // Plain truncation to 32 bits would turn 2^40 into 0 and count it in the underflow bucket;
  // saturation puts it in the overflow bucket at 100.
  UMA_HISTOGRAM_CUSTOM_COUNTS("M.Custom", size_t{1} << 40, 1, 100, 10);  // Saturated.
  UMA_HISTOGRAM_TIMES("M.Times", Milliseconds(20));
  UMA_HISTOGRAM_MEDIUM_TIMES("M.Medium", Seconds(2));
  UMA_HISTOGRAM_LONG_TIMES("M.Long", Minutes(2));
  UMA_HISTOGRAM_CUSTOM_MICROSECONDS_TIMES("M.Micros", Microseconds(700), Microseconds(1),
                                          Milliseconds(50), 50);
  UMA_HISTOGRAM_MEMORY_MB("M.MB", 12);
  UMA_HISTOGRAM_SPARSE("M.Sparse", 123456);
  LOCAL_HISTOGRAM_COUNTS_100("M.Local", 7);
  { SCOPED_UMA_HISTOGRAM_TIMER("M.Scoped"); }

  tester.ExpectUniqueSample("M.Bool", 0, 1);
  tester.ExpectUniqueSample("M.Enum", Fruit::kPear, 1);
  tester.ExpectUniqueSample("M.EnumBound", 2, 1);
  tester.ExpectUniqueSample("M.Exact", 4, 1);
  tester.ExpectUniqueSample("M.Pct", 50, 1);
  tester.ExpectUniqueSample("M.Custom", 100, 1);
  tester.ExpectUniqueTimeSample("M.Times", Milliseconds(20), 1);
  tester.ExpectTimeBucketCount("M.Medium", Seconds(2), 1);
  tester.ExpectTotalCount("M.Long", 1);
  tester.ExpectTotalCount("M.Micros", 1);
  tester.ExpectUniqueSample("M.MB", 12, 1);
  tester.ExpectUniqueSample("M.Sparse", 123456, 1);
  tester.ExpectUniqueSample("M.Local", 7, 1);
  // The elapsed time varies, so only the count is checked. The braces around the timer end its
  // scope, and so record the sample, before this line.
  tester.ExpectTotalCount("M.Scoped", 1);
  EXPECT_FALSE(StatisticsRecorder::FindHistogram("M.Local")->HasFlags(
      HistogramBase::kUmaTargetedHistogramFlag));
  EXPECT_EQ(LINEAR_HISTOGRAM, StatisticsRecorder::FindHistogram("M.Enum")->GetHistogramType());
}

TEST_F(HistogramTest, TesterSeesOnlyLaterSamples) {
  UmaHistogramCounts100("T.Old", 5);
  UmaHistogramCounts100("T.Old", 6);
  HistogramTester tester;
  tester.ExpectTotalCount("T.Old", 0);
  tester.ExpectTotalCount("T.Missing", 0);
  EXPECT_TRUE(tester.GetAllSamples("T.Missing").empty());
  UmaHistogramCounts100("T.Old", 5);
  UmaHistogramCounts100("T.Old", 50);
  UmaHistogramCounts100("T.Old", 50);
  UmaHistogramCounts100("T.New", 1);

  // 50 lands in the bucket [48, 51) of the 1..100 layout.
  EXPECT_EQ((std::vector<Bucket>{{5, 1}, {48, 2}}), tester.GetAllSamples("T.Old"));
  tester.ExpectBucketCount("T.Old", 5, 1);
  tester.ExpectBucketCount("T.Old", 6, 0);
  // 5 + 50 + 50: the sum uses the raw values, where bucket starts would give 5 + 48 + 48 = 101.
  EXPECT_EQ(105, tester.GetTotalSum("T.Old"));
  EXPECT_EQ((HistogramTester::CountsMap{{"T.New", 1}, {"T.Old", 3}}),
            tester.GetTotalCountsForPrefix("T."));
  EXPECT_EQ((std::vector<std::string>{"T.New", "T.Old"}), tester.GetAllHistogramsRecorded());
  EXPECT_EQ(3, tester.GetHistogramSamplesSinceCreation("T.Old")->TotalCount());
  EXPECT_EQ(5, StatisticsRecorder::FindHistogram("T.Old")->SnapshotSamples()->TotalCount());
}

TEST_F(HistogramTest, RecorderQueries) {
  UmaHistogramCounts100("Q.b", 1);
  UmaHistogramCounts100("Q.a", 1);
  UmaHistogramCounts100("R.a", 1);
  auto names = [](const StatisticsRecorder::Histograms& hs) {
    std::vector<std::string> out;
    for (auto* h : hs)
      out.push_back(h->histogram_name());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"Q.a", "Q.b", "R.a"}), names(StatisticsRecorder::GetHistograms()));
  EXPECT_EQ((std::vector<std::string>{"Q.a", "Q.b"}), names(StatisticsRecorder::GetSnapshot("Q.")));
  // With false as the last argument the match ignores case, so ".A" finds the names that contain
  // ".a".
  EXPECT_EQ((std::vector<std::string>{"Q.a", "R.a"}),
            names(StatisticsRecorder::WithName(StatisticsRecorder::GetHistograms(), ".A", false)));
  EXPECT_EQ(nullptr, StatisticsRecorder::FindHistogram("Q"));
}

}  // namespace
}  // namespace base

#ifndef BASE_TEST_METRICS_HISTOGRAM_TESTER_H_
#define BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

#include <stdint.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/location.h"
#include "base/metrics/histogram_base.h"
#include "base/metrics/histogram_samples.h"
#include "base/time/time.h"

namespace base {

// One non-empty bucket of a histogram: its lower bound and its count.
struct Bucket {
  Bucket(HistogramBase::Sample min, HistogramBase::Count count) : min(min), count(count) {}
  // Enums are accepted as their values.
  template <typename T, typename = std::enable_if_t<std::is_enum_v<T>>>
  Bucket(T min, HistogramBase::Count count) : Bucket(static_cast<HistogramBase::Sample>(min), count) {}

  friend bool operator==(const Bucket&, const Bucket&) = default;

  HistogramBase::Sample min;
  HistogramBase::Count count;
};

void PrintTo(const Bucket& bucket, std::ostream* os);
std::ostream& operator<<(std::ostream& os, const Bucket& bucket);

// Records the state of every histogram when it is created and answers
// questions about the samples recorded since then, so earlier samples (of
// other tests or of set-up) do not count. The Expect* functions report
// failures through gtest at `location`.
class HistogramTester {
 public:
  using CountsMap = std::map<std::string, HistogramBase::Count, std::less<>>;

  HistogramTester();
  HistogramTester(const HistogramTester&) = delete;
  HistogramTester& operator=(const HistogramTester&) = delete;
  ~HistogramTester();

  // Exactly `expected_bucket_count` samples, all of value `sample`.
  template <typename T>
  void ExpectUniqueSample(std::string_view name,
                          T sample,
                          HistogramBase::Count expected_bucket_count,
                          const Location& location = Location::Current()) const {
    ExpectUniqueSampleImpl(name, ToSample(sample), expected_bucket_count, location);
  }
  void ExpectUniqueTimeSample(std::string_view name,
                              TimeDelta sample,
                              HistogramBase::Count expected_bucket_count,
                              const Location& location = Location::Current()) const;

  // The bucket that holds `sample` got `expected_count` samples.
  template <typename T>
  void ExpectBucketCount(std::string_view name,
                         T sample,
                         HistogramBase::Count expected_count,
                         const Location& location = Location::Current()) const {
    ExpectBucketCountImpl(name, ToSample(sample), expected_count, location);
  }
  void ExpectTimeBucketCount(std::string_view name,
                             TimeDelta sample,
                             HistogramBase::Count expected_count,
                             const Location& location = Location::Current()) const;

  void ExpectTotalCount(std::string_view name,
                        HistogramBase::Count expected_count,
                        const Location& location = Location::Current()) const;

  // The non-empty buckets since creation, in ascending order; empty when the
  // histogram does not exist.
  std::vector<Bucket> GetAllSamples(std::string_view name) const;
  HistogramBase::Count GetBucketCount(std::string_view name, HistogramBase::Sample sample) const;
  HistogramBase::Count GetTotalCount(std::string_view name) const;
  int64_t GetTotalSum(std::string_view name) const;

  // Sample counts since creation of the histograms whose names start with
  // `prefix`, leaving out those without new samples.
  CountsMap GetTotalCountsForPrefix(std::string_view prefix) const;

  // The samples since creation; null when the histogram does not exist.
  std::unique_ptr<HistogramSamples> GetHistogramSamplesSinceCreation(std::string_view name) const;

  // Names of every histogram with samples since creation, sorted.
  std::vector<std::string> GetAllHistogramsRecorded() const;

 private:
  template <typename T>
  static HistogramBase::Sample ToSample(T sample) {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "samples are integers or enums");
    return static_cast<HistogramBase::Sample>(sample);
  }

  void ExpectUniqueSampleImpl(std::string_view name,
                              HistogramBase::Sample sample,
                              HistogramBase::Count expected_bucket_count,
                              const Location& location) const;
  void ExpectBucketCountImpl(std::string_view name,
                             HistogramBase::Sample sample,
                             HistogramBase::Count expected_count,
                             const Location& location) const;

  struct Baseline {
    const HistogramBase* histogram;
    std::unique_ptr<HistogramSamples> samples;
  };
  // Samples of every histogram at creation, by name.
  std::map<std::string, Baseline, std::less<>> baseline_;
};

}  // namespace base

#endif  // BASE_TEST_METRICS_HISTOGRAM_TESTER_H_

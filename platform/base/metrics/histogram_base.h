#ifndef BASE_METRICS_HISTOGRAM_BASE_H_
#define BASE_METRICS_HISTOGRAM_BASE_H_

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "base/base_export.h"

namespace base {

class HistogramSamples;
class TimeDelta;

enum HistogramType {
  HISTOGRAM,
  LINEAR_HISTOGRAM,
  BOOLEAN_HISTOGRAM,
  CUSTOM_HISTOGRAM,
  SPARSE_HISTOGRAM,
  DUMMY_HISTOGRAM,
};

std::string HistogramTypeToString(HistogramType type);

// A named series of integer samples. Histograms are created through the
// factories of the subclasses, registered with the StatisticsRecorder and
// never destroyed while the process runs. Adding samples is thread-safe.
class BASE_EXPORT HistogramBase {
 public:
  using Sample = int32_t;
  using Count = int32_t;
  using AtomicCount = std::atomic<int32_t>;

  static constexpr Sample kSampleType_MAX = std::numeric_limits<Sample>::max();

  enum Flags : int32_t {
    kNoFlags = 0x0,
    // The histogram is reported in the metrics logs.
    kUmaTargetedHistogramFlag = 0x1,
    // Reported in the logs that are written before a possible crash.
    kUmaStabilityHistogramFlag = kUmaTargetedHistogramFlag | 0x2,
    kIPCSerializationSourceFlag = 0x10,
    kCallbackExists = 0x20,
    kIsPersistent = 0x40,
  };

  explicit HistogramBase(std::string_view name);
  HistogramBase(const HistogramBase&) = delete;
  HistogramBase& operator=(const HistogramBase&) = delete;
  virtual ~HistogramBase();

  // The name, NUL-terminated, owned by the histogram.
  const char* histogram_name() const { return name_.c_str(); }
  // HashMetricName of the name.
  uint64_t name_hash() const { return name_hash_; }

  int32_t flags() const { return flags_.load(std::memory_order_relaxed); }
  void SetFlags(int32_t flags);
  void ClearFlags(int32_t flags);
  bool HasFlags(int32_t flags) const { return (this->flags() & flags) == flags; }

  virtual HistogramType GetHistogramType() const = 0;

  // Whether the histogram was built from these arguments (after the same
  // repairs the factories apply).
  virtual bool HasConstructionArguments(Sample expected_minimum,
                                        Sample expected_maximum,
                                        size_t expected_bucket_count) const = 0;

  virtual void Add(Sample value) = 0;
  // Adds `count` samples of `value`; a count of 0 or below is ignored.
  virtual void AddCount(Sample value, int count) = 0;
  void AddBoolean(bool value) { Add(value ? 1 : 0); }
  // The delta in whole milliseconds / microseconds, saturated to Sample.
  void AddTimeMillisecondsGranularity(const TimeDelta& time);
  void AddTimeMicrosecondsGranularity(const TimeDelta& time);
  // Adds `count` samples of a value scaled by `scale` ("kilo" samples).
  void AddScaled(Sample value, int count, int scale);

  // Adds all samples of `other`, which must have a compatible layout.
  virtual void AddSamples(const HistogramSamples& other) = 0;

  // Every sample recorded so far.
  virtual std::unique_ptr<HistogramSamples> SnapshotSamples() const = 0;
  // The samples recorded since the previous SnapshotDelta, which are then
  // marked as logged: every sample is reported by exactly one delta.
  virtual std::unique_ptr<HistogramSamples> SnapshotDelta() = 0;
  // The samples that no SnapshotDelta has reported yet, without marking them.
  virtual std::unique_ptr<HistogramSamples> SnapshotUnloggedSamples() const = 0;

  // A short text dump ("Histogram: name recorded N samples, mean = ...").
  std::string ToString() const;

 private:
  const std::string name_;
  const uint64_t name_hash_;
  std::atomic<int32_t> flags_{0};
};

}  // namespace base

#endif  // BASE_METRICS_HISTOGRAM_BASE_H_

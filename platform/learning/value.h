#ifndef LEARNING_VALUE_H_
#define LEARNING_VALUE_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace media::learning {

// A feature or target value: one number, ordered and compared as such.
class Value {
 public:
  Value() = default;
  explicit Value(double value) : value_(value) {}

  double value() const { return value_; }
  // The number as text ("0.5").
  std::string ToString() const;

  friend bool operator==(const Value&, const Value&) = default;
  friend bool operator<(const Value& a, const Value& b) { return a.value_ < b.value_; }

 private:
  double value_ = 0;
};

using FeatureValue = Value;
using TargetValue = Value;
using FeatureVector = std::vector<FeatureValue>;
using WeightType = uint64_t;

// How an observation ended: its target and how much it counts.
struct ObservationCompletion {
  ObservationCompletion() = default;
  explicit ObservationCompletion(const TargetValue& target_value, WeightType weight = 1)
      : target_value(target_value), weight(weight) {}

  friend bool operator==(const ObservationCompletion&, const ObservationCompletion&) = default;

  TargetValue target_value;
  WeightType weight = 1;
};

}  // namespace media::learning

#endif  // LEARNING_VALUE_H_

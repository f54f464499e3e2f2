#ifndef COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_VALUES_H_
#define COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_VALUES_H_

// Contribution values of a trigger registration: at most 50 key ids of at
// most 25 bytes, each with a value from 1 to 65536. Values are JSON numbers
// (unlike the registrations' 64-bit numbers, which are strings).

#include <stdint.h>

#include <optional>
#include <string>

#include "base/containers/flat_map.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

class ATTRIBUTION_RULES_EXPORT AggregatableValues {
 public:
  using Values = base::flat_map<std::string, uint32_t>;

  // None when a limit fails.
  static std::optional<AggregatableValues> Create(Values values);

  // `input_value` is null when the key was absent (no values).
  static base::expected<AggregatableValues, wirram::TriggerRegistrationError> FromJSON(
      const base::Value* input_value);

  AggregatableValues();
  AggregatableValues(const AggregatableValues&);
  AggregatableValues& operator=(const AggregatableValues&);
  AggregatableValues(AggregatableValues&&) noexcept;
  AggregatableValues& operator=(AggregatableValues&&) noexcept;
  ~AggregatableValues();

  const Values& values() const { return values_; }

  base::Value::Dict ToJson() const;

  friend bool operator==(const AggregatableValues& a, const AggregatableValues& b) {
    return a.values_ == b.values_;
  }

 private:
  explicit AggregatableValues(Values values);

  Values values_;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_VALUES_H_

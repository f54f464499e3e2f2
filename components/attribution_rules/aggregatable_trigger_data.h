#ifndef COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_TRIGGER_DATA_H_
#define COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_TRIGGER_DATA_H_

// One entry of a trigger registration's "aggregatable_trigger_data" list: a
// required key piece, up to 50 source key ids (of at most 25 bytes, order
// and repeats kept) and filters.

#include <optional>
#include <string>
#include <vector>

#include "absl/numeric/int128.h"
#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

class ATTRIBUTION_RULES_EXPORT AggregatableTriggerData {
 public:
  // None when there are more than 50 source keys or one is too long.
  static std::optional<AggregatableTriggerData> Create(absl::uint128 key_piece,
                                                       std::vector<std::string> source_keys,
                                                       Filters filters,
                                                       Filters not_filters);

  static base::expected<AggregatableTriggerData, wirram::TriggerRegistrationError> FromJSON(
      base::Value& value);

  AggregatableTriggerData();
  AggregatableTriggerData(const AggregatableTriggerData&);
  AggregatableTriggerData& operator=(const AggregatableTriggerData&);
  AggregatableTriggerData(AggregatableTriggerData&&) noexcept;
  AggregatableTriggerData& operator=(AggregatableTriggerData&&) noexcept;
  ~AggregatableTriggerData();

  absl::uint128 key_piece() const { return key_piece_; }
  const std::vector<std::string>& source_keys() const { return source_keys_; }
  const Filters& filters() const { return filters_; }
  const Filters& not_filters() const { return not_filters_; }

  base::Value::Dict ToJson() const;

  friend bool operator==(const AggregatableTriggerData&,
                         const AggregatableTriggerData&) = default;

 private:
  AggregatableTriggerData(absl::uint128 key_piece,
                          std::vector<std::string> source_keys,
                          Filters filters,
                          Filters not_filters);

  absl::uint128 key_piece_ = 0;
  std::vector<std::string> source_keys_;
  Filters filters_;
  Filters not_filters_;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_AGGREGATABLE_TRIGGER_DATA_H_

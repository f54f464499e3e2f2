#ifndef COMPONENTS_ATTRIBUTION_RULES_TRIGGER_REGISTRATION_H_
#define COMPONENTS_ATTRIBUTION_RULES_TRIGGER_REGISTRATION_H_

// An attribution trigger registration, parsed and validated from the JSON a
// server sends in a response header.
//
// Decisions:
// - Parse(text) reads strict JSON nested at most 200 deep, like source
//   registrations; strings of a parsed registration are valid UTF-8.
// - Checks run in a fixed order and the first failure is the result:
//   filters, not-filters, event trigger data (list type, then length, then
//   each entry), aggregatable trigger data (likewise), aggregatable values,
//   aggregation coordinator. The number fields cannot fail; a malformed
//   number reads as absent.
// - "Conversions.AggregatableTriggerDataLength" is recorded once the
//   aggregatable trigger data list has been read, so also when a later
//   check fails.
// - Filter errors do not say where they arose (top level or inside an
//   entry).

#include <stdint.h>

#include <optional>
#include <string_view>

#include "base/types/expected.h"
#include "base/values.h"
#include "components/aggregation_common/aggregation_coordinator.h"
#include "components/attribution_rules/aggregatable_trigger_data.h"
#include "components/attribution_rules/aggregatable_values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/bounded_list.h"
#include "components/attribution_rules/constants.h"
#include "components/attribution_rules/event_trigger_data.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

struct ATTRIBUTION_RULES_EXPORT TriggerRegistration {
  using EventTriggerDataList = BoundedList<EventTriggerData, kMaxEventTriggerData>;
  using AggregatableTriggerDataList =
      BoundedList<AggregatableTriggerData, kMaxAggregatableTriggerData>;

  static base::expected<TriggerRegistration, wirram::TriggerRegistrationError> Parse(
      std::string_view json);
  static base::expected<TriggerRegistration, wirram::TriggerRegistrationError> Parse(
      base::Value::Dict registration);

  TriggerRegistration();
  TriggerRegistration(Filters filters,
                      Filters not_filters,
                      std::optional<uint64_t> debug_key,
                      std::optional<uint64_t> aggregatable_dedup_key,
                      EventTriggerDataList event_triggers,
                      AggregatableTriggerDataList aggregatable_trigger_data,
                      AggregatableValues aggregatable_values,
                      bool debug_reporting,
                      aggregation_common::wirram::AggregationCoordinator
                          aggregation_coordinator_identifier);
  TriggerRegistration(const TriggerRegistration&);
  TriggerRegistration& operator=(const TriggerRegistration&);
  TriggerRegistration(TriggerRegistration&&) noexcept;
  TriggerRegistration& operator=(TriggerRegistration&&) noexcept;
  ~TriggerRegistration();

  base::Value::Dict ToJson() const;

  friend bool operator==(const TriggerRegistration&, const TriggerRegistration&) = default;

  Filters filters;
  Filters not_filters;
  std::optional<uint64_t> debug_key;
  std::optional<uint64_t> aggregatable_deduplication_key;
  EventTriggerDataList event_trigger_data;
  AggregatableTriggerDataList aggregatable_trigger_data;
  AggregatableValues aggregatable_values;
  bool debug_reporting = false;
  aggregation_common::wirram::AggregationCoordinator aggregation_coordinator_identifier =
      aggregation_common::wirram::AggregationCoordinator::kDefault;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_TRIGGER_REGISTRATION_H_

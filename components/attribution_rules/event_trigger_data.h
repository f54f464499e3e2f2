/*
 * Defines the value type that holds one parsed trigger entry and can be copied, moved, compared
 * and written back as JSON. Its fields are public and the numbers may take any value of their
 * type, while each Filters member keeps its own limits.
 */
#ifndef COMPONENTS_ATTRIBUTION_RULES_EVENT_TRIGGER_DATA_H_
#define COMPONENTS_ATTRIBUTION_RULES_EVENT_TRIGGER_DATA_H_

// One entry of a trigger registration's "event_trigger_data" list. The
// 64-bit numbers are decimal strings; a malformed one reads as absent.

#include <stdint.h>

#include <optional>

#include "base/types/expected.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/filters.h"
#include "components/attribution_rules/registration_errors.h"

namespace attribution_rules {

struct ATTRIBUTION_RULES_EXPORT EventTriggerData {
  // Takes a mutable value because the filter strings are moved out of it.
  static base::expected<EventTriggerData, wirram::TriggerRegistrationError> FromJSON(
      base::Value& value);

  EventTriggerData();
  EventTriggerData(uint64_t trigger_data,
                   int64_t priority,
                   std::optional<uint64_t> dedup_key,
                   Filters filters,
                   Filters not_filters);
  EventTriggerData(const EventTriggerData&);
  EventTriggerData& operator=(const EventTriggerData&);
  EventTriggerData(EventTriggerData&&) noexcept;
  EventTriggerData& operator=(EventTriggerData&&) noexcept;
  ~EventTriggerData();

  base::Value::Dict ToJson() const;

  friend bool operator==(const EventTriggerData&, const EventTriggerData&) = default;

  uint64_t trigger_data = 0;
  int64_t priority = 0;
  // Empty means that no key was given, which compares unequal to a key of 0.
  std::optional<uint64_t> deduplication_key;
  Filters filters;
  // Has the same form and limits as `filters` but its own JSON key, so the two must not be swapped
  // in the constructor call; the compiler would accept it.
  Filters not_filters;
};

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_EVENT_TRIGGER_DATA_H_

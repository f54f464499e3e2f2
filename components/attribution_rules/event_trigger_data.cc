/*
 * Converts one trigger entry between a JSON dictionary and EventTriggerData. FromJSON() is strict
 * about the dictionary and its two filter maps, whose first error ends the read, but falls back to
 * defaults for the numbers. ToJson() writes the same field names.
 */
#include "components/attribution_rules/event_trigger_data.h"

#include <utility>

#include "components/attribution_rules/parsing_utils.h"
#include "components/attribution_rules/registration_fields.h"

namespace attribution_rules {

namespace {
constexpr char kTriggerData[] = "trigger_data";
constexpr char kDeduplicationKey[] = "deduplication_key";
}  // namespace

// static
base::expected<EventTriggerData, wirram::TriggerRegistrationError> EventTriggerData::FromJSON(
    base::Value& value) {
  base::Value::Dict* dict = value.GetIfDict();
  if (!dict)
    return base::unexpected(wirram::TriggerRegistrationError::kEventTriggerDataWrongType);

  // Find() gives null for an absent key, which reads as empty filters. The filter strings are
  // moved out of `value`, so the entry cannot be read a second time.
  auto filters = Filters::FromJSON(dict->Find(Filters::kFilters));
  if (!filters.has_value())
    return base::unexpected(filters.error());

  // Read second, so when both maps are bad the error comes from "filters". The error itself does
  // not tell which map it was.
  auto not_filters = Filters::FromJSON(dict->Find(Filters::kNotFilters));
  if (!not_filters.has_value())
    return base::unexpected(not_filters.error());

  uint64_t trigger_data = ParseUint64(*dict, kTriggerData).value_or(0);
  int64_t priority = ReadPriorityField(*dict);
  // Kept optional, unlike trigger_data above, so that a missing key is not mistaken for key 0.
  std::optional<uint64_t> dedup_key = ParseUint64(*dict, kDeduplicationKey);

  return EventTriggerData(trigger_data, priority, dedup_key, std::move(*filters),
                          std::move(*not_filters));
}

EventTriggerData::EventTriggerData() = default;

EventTriggerData::EventTriggerData(uint64_t trigger_data,
                                   int64_t priority,
                                   std::optional<uint64_t> dedup_key,
                                   Filters filters,
                                   Filters not_filters)
    : trigger_data(trigger_data),
      priority(priority),
      deduplication_key(dedup_key),
      filters(std::move(filters)),
      not_filters(std::move(not_filters)) {}

EventTriggerData::EventTriggerData(const EventTriggerData&) = default;
EventTriggerData& EventTriggerData::operator=(const EventTriggerData&) = default;
EventTriggerData::EventTriggerData(EventTriggerData&&) noexcept = default;
EventTriggerData& EventTriggerData::operator=(EventTriggerData&&) noexcept = default;
EventTriggerData::~EventTriggerData() = default;

base::Value::Dict EventTriggerData::ToJson() const {
  base::Value::Dict dict;
  // An empty map is left out, and FromJSON() reads its absence as empty again.
  filters.SerializeIfNotEmpty(dict, Filters::kFilters);
  not_filters.SerializeIfNotEmpty(dict, Filters::kNotFilters);
  WriteUint64Field(dict, kTriggerData, trigger_data);
  WritePriorityField(dict, priority);
  // Tests presence, not the number: a key of 0 is still written.
  if (deduplication_key)
    WriteUint64Field(dict, kDeduplicationKey, *deduplication_key);
  return dict;
}

}  // namespace attribution_rules

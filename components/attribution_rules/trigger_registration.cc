/*
 * Converts a trigger registration from JSON to a validated object and back. The text overload of
 * Parse deals with syntax and the root type, then hands the dictionary to the second overload.
 * That one reads field by field and returns at the first error, building the object only once the
 * fallible fields have passed. ToJson writes under the same key names but leaves out empty parts,
 * so its output can be shorter than the text that was parsed.
 */
#include "components/attribution_rules/trigger_registration.h"

#include <utility>

#include "base/json/json_reader.h"
#include "base/metrics/histogram_functions.h"
#include "components/aggregation_common/aggregation_common.h"
#include "components/attribution_rules/parsing_utils.h"
#include "components/attribution_rules/registration_fields.h"

namespace attribution_rules {

namespace {

using aggregation_common::wirram::AggregationCoordinator;
using wirram::TriggerRegistrationError;

// Parse and ToJson share these names, so changing one alters both the accepted and the written
// format.
constexpr char kEventTriggerData[] = "event_trigger_data";
constexpr char kAggregatableTriggerData[] = "aggregatable_trigger_data";
constexpr char kAggregatableValues[] = "aggregatable_values";
constexpr char kAggregatableDeduplicationKey[] = "aggregatable_deduplication_key";
constexpr char kAggregationCoordinatorIdentifier[] = "aggregation_coordinator_identifier";

// An absent key selects the default, but a present key has to be a known string. JSON null counts
// as present: Find returns a pointer to a none value, which is not a string and gives the wrong
// type error.
base::expected<AggregationCoordinator, TriggerRegistrationError> ReadCoordinator(
    const base::Value* value) {
  if (!value)
    return AggregationCoordinator::kDefault;
  const std::string* s = value->GetIfString();
  if (!s)
    return base::unexpected(TriggerRegistrationError::kAggregationCoordinatorWrongType);
  std::optional<AggregationCoordinator> coordinator =
      aggregation_common::ParseAggregationCoordinator(*s);
  if (!coordinator)
    return base::unexpected(TriggerRegistrationError::kAggregationCoordinatorUnknownValue);
  return *coordinator;
}

template <typename List>
void WriteList(base::Value::Dict& dict, std::string_view key, const List& list) {
  // An empty list is written as no key at all, so a registration with "event_trigger_data":[]
  // loses that key when serialized.
  if (list.vec().empty())
    return;
  base::Value::List out;
  out.reserve(list.vec().size());
  for (const auto& entry : list.vec())
    out.Append(entry.ToJson());
  dict.Set(key, std::move(out));
}

}  // namespace

// static
base::expected<TriggerRegistration, TriggerRegistrationError> TriggerRegistration::Parse(
    std::string_view json) {
  // Read gives nullopt both for bad syntax and for nesting beyond the limit, so the two share
  // kInvalidJson.
  std::optional<base::Value> value =
      base::JSONReader::Read(json, base::JSON_PARSE_RFC, kMaxRegistrationJsonDepth);
  if (!value)
    return base::unexpected(TriggerRegistrationError::kInvalidJson);
  // Has to come before TakeDict, which requires a dictionary; [] is valid JSON but stops here.
  if (!value->is_dict())
    return base::unexpected(TriggerRegistrationError::kRootWrongType);
  return Parse(std::move(*value).TakeDict());
}

// static
base::expected<TriggerRegistration, TriggerRegistrationError> TriggerRegistration::Parse(
    base::Value::Dict registration) {
  auto filters = Filters::FromJSON(registration.Find(Filters::kFilters));
  if (!filters.has_value())
    return base::unexpected(filters.error());

  auto not_filters = Filters::FromJSON(registration.Find(Filters::kNotFilters));
  if (!not_filters.has_value())
    return base::unexpected(not_filters.error());

  // The two errors passed in cover the list as a whole, while the errors of single entries come
  // from EventTriggerData::FromJSON. The bound is the one in EventTriggerDataList, which lets the
  // result move straight into the constructor.
  auto event_triggers = ReadBoundedList<EventTriggerData, kMaxEventTriggerData>(
      registration.Find(kEventTriggerData), TriggerRegistrationError::kEventTriggerDataListWrongType,
      TriggerRegistrationError::kEventTriggerDataListTooLong, &EventTriggerData::FromJSON);
  if (!event_triggers.has_value())
    return base::unexpected(event_triggers.error());

  auto aggregatable_trigger_data =
      ReadBoundedList<AggregatableTriggerData, kMaxAggregatableTriggerData>(
          registration.Find(kAggregatableTriggerData),
          TriggerRegistrationError::kAggregatableTriggerDataListWrongType,
          TriggerRegistrationError::kAggregatableTriggerDataListTooLong,
          &AggregatableTriggerData::FromJSON);
  if (!aggregatable_trigger_data.has_value())
    return base::unexpected(aggregatable_trigger_data.error());

  // Has to stay above the move at the end of this function, which gives the list away. An absent
  // list is recorded as length 0, and the list bound keeps the cast to int within range.
  base::UmaHistogramCounts100("Conversions.AggregatableTriggerDataLength",
                              static_cast<int>(aggregatable_trigger_data->vec().size()));

  auto aggregatable_values = AggregatableValues::FromJSON(registration.Find(kAggregatableValues));
  if (!aggregatable_values.has_value())
    return base::unexpected(aggregatable_values.error());

  auto coordinator = ReadCoordinator(registration.Find(kAggregationCoordinatorIdentifier));
  if (!coordinator.has_value())
    return base::unexpected(coordinator.error());

  // The fields read inline here cannot reject the registration: a debug_key given as the JSON
  // number 1 simply becomes nullopt. The dereferences rely on the has_value checks above.
  return TriggerRegistration(std::move(*filters), std::move(*not_filters),
                             ReadDebugKeyField(registration),
                             ParseUint64(registration, kAggregatableDeduplicationKey),
                             std::move(*event_triggers), std::move(*aggregatable_trigger_data),
                             std::move(*aggregatable_values), ReadDebugReportingField(registration),
                             *coordinator);
}

TriggerRegistration::TriggerRegistration() = default;

// Inside the initializers a name in parentheses means the parameter, even where a member has the
// same name, so the moves take from the arguments.
TriggerRegistration::TriggerRegistration(
    Filters filters,
    Filters not_filters,
    std::optional<uint64_t> debug_key,
    std::optional<uint64_t> aggregatable_dedup_key,
    EventTriggerDataList event_triggers,
    AggregatableTriggerDataList aggregatable_trigger_data,
    AggregatableValues aggregatable_values,
    bool debug_reporting,
    AggregationCoordinator aggregation_coordinator_identifier)
    : filters(std::move(filters)),
      not_filters(std::move(not_filters)),
      debug_key(debug_key),
      aggregatable_deduplication_key(aggregatable_dedup_key),
      event_trigger_data(std::move(event_triggers)),
      aggregatable_trigger_data(std::move(aggregatable_trigger_data)),
      aggregatable_values(std::move(aggregatable_values)),
      debug_reporting(debug_reporting),
      aggregation_coordinator_identifier(aggregation_coordinator_identifier) {}

TriggerRegistration::TriggerRegistration(const TriggerRegistration&) = default;
TriggerRegistration& TriggerRegistration::operator=(const TriggerRegistration&) = default;
// Being noexcept lets a std::vector of registrations move its elements when it grows instead of
// copying their lists.
TriggerRegistration::TriggerRegistration(TriggerRegistration&&) noexcept = default;
TriggerRegistration& TriggerRegistration::operator=(TriggerRegistration&&) noexcept = default;
TriggerRegistration::~TriggerRegistration() = default;

// For a default object just the coordinator and debug_reporting remain, since those two are
// written even at their default values.
base::Value::Dict TriggerRegistration::ToJson() const {
  base::Value::Dict dict;
  filters.SerializeIfNotEmpty(dict, Filters::kFilters);
  not_filters.SerializeIfNotEmpty(dict, Filters::kNotFilters);
  WriteList(dict, kEventTriggerData, event_trigger_data);
  WriteList(dict, kAggregatableTriggerData, aggregatable_trigger_data);
  if (!aggregatable_values.values().empty())
    dict.Set(kAggregatableValues, aggregatable_values.ToJson());
  WriteDebugKeyField(dict, debug_key);
  // Tests for presence, not value, so a key of 0 is still written.
  if (aggregatable_deduplication_key)
    WriteUint64Field(dict, kAggregatableDeduplicationKey, *aggregatable_deduplication_key);
  WriteDebugReportingField(dict, debug_reporting);
  dict.Set(kAggregationCoordinatorIdentifier,
           aggregation_common::SerializeAggregationCoordinator(aggregation_coordinator_identifier));
  return dict;
}

}  // namespace attribution_rules

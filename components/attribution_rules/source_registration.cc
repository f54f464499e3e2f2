/*
 * Turns the JSON text of a source registration into a validated SourceRegistration and back. The
 * text overload of Parse checks syntax and the root type, then hands the dictionary to the other
 * overload, which validates the destination, filter data and aggregation keys before it builds a
 * result. Number and flag fields are read last and fall back to defaults. ToJson writes the same
 * keys in the forms that Parse reads, so its output can be parsed again into an equal
 * registration.
 */
#include "components/attribution_rules/source_registration.h"

#include <utility>

#include "base/json/json_reader.h"
#include "components/attribution_rules/constants.h"
#include "components/attribution_rules/parsing_utils.h"
#include "components/attribution_rules/registration_fields.h"

namespace attribution_rules {

namespace {

using wirram::SourceRegistrationError;

constexpr char kDestination[] = "destination";
constexpr char kSourceEventId[] = "source_event_id";
constexpr char kExpiry[] = "expiry";
constexpr char kEventReportWindow[] = "event_report_window";
constexpr char kAggregatableReportWindow[] = "aggregatable_report_window";
constexpr char kFilterData[] = "filter_data";
constexpr char kAggregationKeys[] = "aggregation_keys";

// Zero and negative durations are accepted as they are. base::Seconds saturates, so a count whose
// microseconds overflow int64, such as 9223372036854775807, becomes TimeDelta::Max().
std::optional<base::TimeDelta> ReadDuration(const base::Value::Dict& dict, std::string_view key) {
  std::optional<int64_t> seconds = ParseInt64(dict, key);
  if (!seconds)
    return std::nullopt;
  return base::Seconds(*seconds);
}

// An empty duration leaves the key out, which reads back as empty, whereas a zero duration is
// written as "0".
void WriteDuration(base::Value::Dict& dict,
                   std::string_view key,
                   const std::optional<base::TimeDelta>& duration) {
  if (!duration)
    return;
  // Truncates toward zero; the infinities give the int64 bounds.
  WriteInt64Field(dict, key, duration->InSeconds());
}

}  // namespace

// static
base::expected<SourceRegistration, SourceRegistrationError> SourceRegistration::Parse(
    std::string_view json) {
  // The depth limit makes the reader give up on deeply nested text, which is then reported as
  // kInvalidJson like a syntax error.
  std::optional<base::Value> value =
      base::JSONReader::Read(json, base::JSON_PARSE_RFC, kMaxRegistrationJsonDepth);
  if (!value)
    return base::unexpected(SourceRegistrationError::kInvalidJson);
  if (!value->is_dict())
    return base::unexpected(SourceRegistrationError::kRootWrongType);
  return Parse(std::move(*value).TakeDict());
}

// static
base::expected<SourceRegistration, SourceRegistrationError> SourceRegistration::Parse(
    base::Value::Dict registration) {
  // Find returns null only when the key is absent. A JSON null is a value that is present but not
  // a string, so it gives kDestinationWrongType and not kDestinationMissing.
  const base::Value* destination_value = registration.Find(kDestination);
  if (!destination_value)
    return base::unexpected(SourceRegistrationError::kDestinationMissing);
  const std::string* destination_string = destination_value->GetIfString();
  if (!destination_string)
    return base::unexpected(SourceRegistrationError::kDestinationWrongType);
  std::optional<SuitableOrigin> destination = SuitableOrigin::Deserialize(*destination_string);
  if (!destination)
    return base::unexpected(SourceRegistrationError::kDestinationUntrustworthy);

  // FromJSON gets a null pointer when the key is absent, and an absent part is not an error.
  // Swapping this step with the next would change which error a registration with both parts
  // malformed reports.
  auto filter_data = FilterData::FromJSON(registration.Find(kFilterData));
  if (!filter_data.has_value())
    return base::unexpected(filter_data.error());

  auto aggregation_keys = AggregationKeys::FromJSON(registration.Find(kAggregationKeys));
  if (!aggregation_keys.has_value())
    return base::unexpected(aggregation_keys.error());

  // Built only after all the checks that can fail, so no partly filled registration is returned.
  // The explicit constructor ensures the destination is valid from the start.
  SourceRegistration result(std::move(*destination));
  result.source_event_id = ParseUint64(registration, kSourceEventId).value_or(0);
  result.priority = ReadPriorityField(registration);
  result.expiry = ReadDuration(registration, kExpiry);
  result.event_report_window = ReadDuration(registration, kEventReportWindow);
  result.aggregatable_report_window = ReadDuration(registration, kAggregatableReportWindow);
  result.debug_key = ReadDebugKeyField(registration);
  result.debug_reporting = ReadDebugReportingField(registration);
  result.filter_data = std::move(*filter_data);
  result.aggregation_keys = std::move(*aggregation_keys);
  return result;
}

SourceRegistration::SourceRegistration() = default;
// Inside the parentheses the name means the parameter, which hides the member of the same name.
SourceRegistration::SourceRegistration(SuitableOrigin destination)
    : destination(std::move(destination)) {}
SourceRegistration::SourceRegistration(const SourceRegistration&) = default;
SourceRegistration& SourceRegistration::operator=(const SourceRegistration&) = default;
SourceRegistration::SourceRegistration(SourceRegistration&&) noexcept = default;
SourceRegistration& SourceRegistration::operator=(SourceRegistration&&) noexcept = default;
SourceRegistration::~SourceRegistration() = default;

// Empty filter data and aggregation keys are left out, as are unset optionals. The event id,
// priority and debug flag are written even at their defaults, so a registration parsed with only a
// destination gains "0", "0" and false.
base::Value::Dict SourceRegistration::ToJson() const {
  base::Value::Dict dict;
  dict.Set(kDestination, destination.Serialize());
  if (!filter_data.filter_values().empty())
    dict.Set(kFilterData, filter_data.ToJson());
  if (!aggregation_keys.keys().empty())
    dict.Set(kAggregationKeys, aggregation_keys.ToJson());
  WriteUint64Field(dict, kSourceEventId, source_event_id);
  WritePriorityField(dict, priority);
  WriteDuration(dict, kExpiry, expiry);
  WriteDuration(dict, kEventReportWindow, event_report_window);
  WriteDuration(dict, kAggregatableReportWindow, aggregatable_report_window);
  WriteDebugKeyField(dict, debug_key);
  WriteDebugReportingField(dict, debug_reporting);
  return dict;
}

}  // namespace attribution_rules

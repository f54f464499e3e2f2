/*
 * Holds contribution values by key id, built from a typed map or from parsed JSON and written back
 * as JSON integers. Both ways in apply the same count, key length and range limits before the
 * private constructor, which relies on them. Create gives none on failure, FromJSON the error of
 * the first check that fails.
 */
#include "components/attribution_rules/aggregatable_values.h"

#include <utility>
#include <vector>

#include "components/attribution_rules/constants.h"
#include "components/attribution_rules/parsing_utils.h"

namespace attribution_rules {

using wirram::TriggerRegistrationError;

namespace {

// An int64_t holds both callers' types unchanged, the map's uint32_t and JSON's int, so a JSON
// value of -1 stays negative and fails the lower bound.
bool IsValueInRange(int64_t value) {
  return value >= kMinAggregatableValue && value <= kMaxAggregatableValue;
}

}  // namespace

// static
std::optional<AggregatableValues> AggregatableValues::Create(Values values) {
  if (values.size() > kMaxAggregatableValuesPerTrigger)
    return std::nullopt;
  for (const auto& [key_id, value] : values) {
    if (!AggregationKeyIdHasValidLength(key_id) || !IsValueInRange(value))
      return std::nullopt;
  }
  return AggregatableValues(std::move(values));
}

// static
base::expected<AggregatableValues, TriggerRegistrationError> AggregatableValues::FromJSON(
    const base::Value* input_value) {
  if (!input_value)
    return AggregatableValues();

  const base::Value::Dict* dict = input_value->GetIfDict();
  if (!dict)
    return base::unexpected(TriggerRegistrationError::kAggregatableValuesWrongType);

  if (dict->size() > kMaxAggregatableValuesPerTrigger)
    return base::unexpected(TriggerRegistrationError::kAggregatableValuesTooManyKeys);

  // Gathered in a vector first so that the map is built once instead of shifting elements on each
  // insertion.
  std::vector<Values::value_type> entries;
  entries.reserve(dict->size());
  for (const auto [key_id, value] : *dict) {
    if (!AggregationKeyIdHasValidLength(key_id))
      return base::unexpected(TriggerRegistrationError::kAggregatableValuesKeyTooLong);
    std::optional<int> int_value = value.GetIfInt();
    if (!int_value)
      return base::unexpected(TriggerRegistrationError::kAggregatableValuesValueWrongType);
    if (!IsValueInRange(*int_value))
      return base::unexpected(TriggerRegistrationError::kAggregatableValuesValueOutOfRange);
    // The range check above makes this cast lossless.
    entries.emplace_back(key_id, static_cast<uint32_t>(*int_value));
  }
  // sorted_unique skips sorting and duplicate removal; it holds because a Dict iterates in key
  // order with unique keys and the loop keeps that order.
  return AggregatableValues(Values(base::sorted_unique, std::move(entries)));
}

AggregatableValues::AggregatableValues() = default;
AggregatableValues::AggregatableValues(Values values) : values_(std::move(values)) {}
AggregatableValues::AggregatableValues(const AggregatableValues&) = default;
AggregatableValues& AggregatableValues::operator=(const AggregatableValues&) = default;
AggregatableValues::AggregatableValues(AggregatableValues&&) noexcept = default;
AggregatableValues& AggregatableValues::operator=(AggregatableValues&&) noexcept = default;
AggregatableValues::~AggregatableValues() = default;

base::Value::Dict AggregatableValues::ToJson() const {
  base::Value::Dict dict;
  // At most 65536, so the value fits an int.
  for (const auto& [key_id, value] : values_)
    dict.Set(key_id, static_cast<int>(value));
  return dict;
}

}  // namespace attribution_rules

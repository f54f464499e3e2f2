/*
 * Holds a source's aggregation key ids, each with a 128-bit key piece, built from a typed map or
 * from parsed JSON and written back as hex strings. FromKeys gives none when a limit fails;
 * FromJSON checks the same limits and the piece's format, and returns the error of the first
 * failure. The private constructor relies on both having checked.
 */
#include "components/attribution_rules/aggregation_keys.h"

#include <utility>
#include <vector>

#include "base/metrics/histogram_functions.h"
#include "components/attribution_rules/constants.h"
#include "components/attribution_rules/parsing_utils.h"

namespace attribution_rules {

using wirram::SourceRegistrationError;

// static
std::optional<AggregationKeys> AggregationKeys::FromKeys(Keys keys) {
  if (keys.size() > kMaxAggregationKeysPerSource)
    return std::nullopt;
  for (const auto& [key_id, key_piece] : keys) {
    if (!AggregationKeyIdHasValidLength(key_id))
      return std::nullopt;
  }
  return AggregationKeys(std::move(keys));
}

// static
base::expected<AggregationKeys, SourceRegistrationError> AggregationKeys::FromJSON(
    const base::Value* value) {
  // An absent key is valid and means no keys; it returns before the histogram, so it isn't
  // counted.
  if (!value)
    return AggregationKeys();

  const base::Value::Dict* dict = value->GetIfDict();
  if (!dict)
    return base::unexpected(SourceRegistrationError::kAggregationKeysWrongType);

  if (dict->size() > kMaxAggregationKeysPerSource)
    return base::unexpected(SourceRegistrationError::kAggregationKeysTooManyKeys);

  // Recorded after the size check but before the entries are read: oversized dictionaries never
  // appear, while an empty one counts as 0 and one with a bad entry still counts.
  base::UmaHistogramCounts100("Conversions.AggregatableKeysPerSource",
                              static_cast<int>(dict->size()));

  std::vector<Keys::value_type> entries;
  entries.reserve(dict->size());
  for (const auto [key_id, key_value] : *dict) {
    if (!AggregationKeyIdHasValidLength(key_id))
      return base::unexpected(SourceRegistrationError::kAggregationKeysKeyTooLong);
    const std::string* s = key_value.GetIfString();
    if (!s)
      return base::unexpected(SourceRegistrationError::kAggregationKeysValueWrongType);
    std::optional<absl::uint128> key_piece = StringToAggregationKeyPiece(*s);
    if (!key_piece)
      return base::unexpected(SourceRegistrationError::kAggregationKeysValueWrongFormat);
    entries.emplace_back(key_id, *key_piece);
  }
  // The entries are in the Dict's own order, sorted by key without repeats, which is what
  // sorted_unique requires.
  return AggregationKeys(Keys(base::sorted_unique, std::move(entries)));
}

AggregationKeys::AggregationKeys() = default;
AggregationKeys::AggregationKeys(Keys keys) : keys_(std::move(keys)) {}
AggregationKeys::AggregationKeys(const AggregationKeys&) = default;
AggregationKeys& AggregationKeys::operator=(const AggregationKeys&) = default;
AggregationKeys::AggregationKeys(AggregationKeys&&) noexcept = default;
AggregationKeys& AggregationKeys::operator=(AggregationKeys&&) noexcept = default;
AggregationKeys::~AggregationKeys() = default;

// Yields an empty dictionary, not an absent one, when there are no keys; FromJSON reads both as
// equal.
base::Value::Dict AggregationKeys::ToJson() const {
  base::Value::Dict dict;
  for (const auto& [key_id, key_piece] : keys_)
    dict.Set(key_id, HexEncodeAggregationKey(key_piece));
  return dict;
}

}  // namespace attribution_rules

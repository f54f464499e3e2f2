/*
 * Builds trigger data entries from typed values or from parsed JSON, and writes them back to JSON.
 * Both ways in enforce the same source key limits before reaching the private constructor, which
 * checks nothing itself. Create answers a failure with none, while FromJSON names the first one it
 * meets. FromJSON also moves key strings out of its input, so that value must not be reused
 * afterwards.
 */
#include "components/attribution_rules/aggregatable_trigger_data.h"

#include <utility>

#include "components/attribution_rules/constants.h"
#include "components/attribution_rules/parsing_utils.h"

namespace attribution_rules {

using wirram::TriggerRegistrationError;

namespace {

constexpr char kKeyPiece[] = "key_piece";
constexpr char kSourceKeys[] = "source_keys";

// An empty list passes, and so do repeated keys, as neither order nor uniqueness is looked at.
bool AreSourceKeysValid(const std::vector<std::string>& source_keys) {
  if (source_keys.size() > kMaxSourceKeysPerAggregatableTriggerData)
    return false;
  for (const std::string& key : source_keys) {
    if (!AggregationKeyIdHasValidLength(key))
      return false;
  }
  return true;
}

}  // namespace

// static
std::optional<AggregatableTriggerData> AggregatableTriggerData::Create(
    absl::uint128 key_piece,
    std::vector<std::string> source_keys,
    Filters filters,
    Filters not_filters) {
  if (!AreSourceKeysValid(source_keys))
    return std::nullopt;
  return AggregatableTriggerData(key_piece, std::move(source_keys), std::move(filters),
                                 std::move(not_filters));
}

// static
base::expected<AggregatableTriggerData, TriggerRegistrationError>
AggregatableTriggerData::FromJSON(base::Value& value) {
  // Checks run in a fixed order, key piece, source keys, filters, then not-filters, and the first
  // failure decides the error: an entry with no key piece and 51 source keys reports only the key
  // piece.
  base::Value::Dict* dict = value.GetIfDict();
  if (!dict)
    return base::unexpected(TriggerRegistrationError::kAggregatableTriggerDataWrongType);

  // Find gives null for an absent key, which keeps a missing key piece distinct from one of the
  // wrong type.
  const base::Value* key_piece_value = dict->Find(kKeyPiece);
  if (!key_piece_value)
    return base::unexpected(TriggerRegistrationError::kAggregatableTriggerDataKeyPieceMissing);
  const std::string* key_piece_string = key_piece_value->GetIfString();
  if (!key_piece_string)
    return base::unexpected(TriggerRegistrationError::kAggregatableTriggerDataKeyPieceWrongType);
  std::optional<absl::uint128> key_piece = StringToAggregationKeyPiece(*key_piece_string);
  if (!key_piece)
    return base::unexpected(
        TriggerRegistrationError::kAggregatableTriggerDataKeyPieceWrongFormat);

  // Stays empty when the key is absent, so absence and an empty list give the same source keys.
  std::vector<std::string> source_keys;
  if (base::Value* source_keys_value = dict->Find(kSourceKeys)) {
    base::Value::List* list = source_keys_value->GetIfList();
    if (!list)
      return base::unexpected(
          TriggerRegistrationError::kAggregatableTriggerDataSourceKeysWrongType);
    // Tested before any item is read: a list of 51 numbers reports too many keys, not a wrong key
    // type.
    if (list->size() > kMaxSourceKeysPerAggregatableTriggerData)
      return base::unexpected(
          TriggerRegistrationError::kAggregatableTriggerDataSourceKeysTooManyKeys);
    source_keys.reserve(list->size());
    for (base::Value& item : *list) {
      std::string* key = item.GetIfString();
      if (!key)
        return base::unexpected(
            TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyWrongType);
      if (!AggregationKeyIdHasValidLength(*key))
        return base::unexpected(
            TriggerRegistrationError::kAggregatableTriggerDataSourceKeysKeyTooLong);
      // Takes the string out of the input list. When a later item fails, the earlier ones have
      // already been moved from.
      source_keys.push_back(std::move(*key));
    }
  }

  // The pointer is null when the key is absent; Filters::FromJSON decides what that means.
  auto filters = Filters::FromJSON(dict->Find(Filters::kFilters));
  if (!filters.has_value())
    return base::unexpected(filters.error());

  auto not_filters = Filters::FromJSON(dict->Find(Filters::kNotFilters));
  if (!not_filters.has_value())
    return base::unexpected(not_filters.error());

  return AggregatableTriggerData(*key_piece, std::move(source_keys), std::move(*filters),
                                 std::move(*not_filters));
}

AggregatableTriggerData::AggregatableTriggerData() = default;

AggregatableTriggerData::AggregatableTriggerData(absl::uint128 key_piece,
                                                 std::vector<std::string> source_keys,
                                                 Filters filters,
                                                 Filters not_filters)
    : key_piece_(key_piece),
      source_keys_(std::move(source_keys)),
      filters_(std::move(filters)),
      not_filters_(std::move(not_filters)) {}

AggregatableTriggerData::AggregatableTriggerData(const AggregatableTriggerData&) = default;
AggregatableTriggerData& AggregatableTriggerData::operator=(const AggregatableTriggerData&) =
    default;
// Being noexcept lets std::vector move entries rather than copy them when it grows.
AggregatableTriggerData::AggregatableTriggerData(AggregatableTriggerData&&) noexcept = default;
AggregatableTriggerData& AggregatableTriggerData::operator=(AggregatableTriggerData&&) noexcept =
    default;
AggregatableTriggerData::~AggregatableTriggerData() = default;

base::Value::Dict AggregatableTriggerData::ToJson() const {
  base::Value::Dict dict;
  dict.Set(kKeyPiece, HexEncodeAggregationKey(key_piece_));
  // An empty list is left out, so "source_keys": [] in the input is not reproduced, though it
  // parses back to the same keys.
  if (!source_keys_.empty()) {
    base::Value::List list;
    list.reserve(source_keys_.size());
    for (const std::string& key : source_keys_)
      list.Append(key);
    dict.Set(kSourceKeys, std::move(list));
  }
  filters_.SerializeIfNotEmpty(dict, Filters::kFilters);
  not_filters_.SerializeIfNotEmpty(dict, Filters::kNotFilters);
  return dict;
}

}  // namespace attribution_rules

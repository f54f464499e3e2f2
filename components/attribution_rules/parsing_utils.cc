/*
 * Converts registration fields between text and numbers without keeping any state. The readers
 * hand back nullopt instead of an error, and what HexEncodeAggregationKey writes can be read again
 * by StringToAggregationKeyPiece.
 */
#include "components/attribution_rules/parsing_utils.h"

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "components/attribution_rules/constants.h"

namespace attribution_rules {

bool AggregationKeyIdHasValidLength(const std::string& key) {
  return key.size() <= kMaxBytesPerAggregationKeyId;
}

std::optional<absl::uint128> StringToAggregationKeyPiece(const std::string& s) {
  // Makes the prefix compulsory: "1F" stops here, whatever forms the number parser itself would
  // take.
  if (!base::StartsWith(s, "0x", base::CompareCase::INSENSITIVE_ASCII))
    return std::nullopt;
  absl::uint128 value;
  if (!base::HexStringToUInt128(s, &value))
    return std::nullopt;
  return value;
}

std::string HexEncodeAggregationKey(absl::uint128 value) {
  const auto high = static_cast<unsigned long long>(absl::Uint128High64(value));
  const auto low = static_cast<unsigned long long>(absl::Uint128Low64(value));
  // Without this branch 31 would come out as "0x0" and sixteen more digits instead of "0x1f".
  if (!high)
    return base::StringPrintf("0x%llx", low);
  // The low half is padded to 16 digits so its leading zeros keep their place: high 1 and low 0
  // must not give "0x10".
  return base::StringPrintf("0x%llx%016llx", high, low);
}

std::optional<uint64_t> ParseUint64(const base::Value::Dict& dict, std::string_view key) {
  const std::string* s = dict.FindString(key);
  if (!s)
    return std::nullopt;
  uint64_t value;
  if (!base::StringToUint64(*s, &value))
    return std::nullopt;
  return value;
}

std::optional<int64_t> ParseInt64(const base::Value::Dict& dict, std::string_view key) {
  const std::string* s = dict.FindString(key);
  if (!s)
    return std::nullopt;
  int64_t value;
  if (!base::StringToInt64(*s, &value))
    return std::nullopt;
  return value;
}

}  // namespace attribution_rules

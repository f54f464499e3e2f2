#ifndef COMPONENTS_ATTRIBUTION_RULES_PARSING_UTILS_H_
#define COMPONENTS_ATTRIBUTION_RULES_PARSING_UTILS_H_

// Text forms shared by the registration readers and writers.
//
// - Key ids are strings of at most 25 bytes.
// - Key pieces are read as "0x"/"0X" followed by hexadecimal digits in
//   either case with a value below 2^128 (leading zeros allowed), and
//   written as "0x" and lower-case digits without leading zeros ("0x0").
// - 64-bit numbers travel as JSON strings holding a decimal number within
//   the type's range; anything else (a JSON number included) reads as
//   absent. That a malformed number is no error is the registration
//   format's rule; callers that need to tell absent from malformed look at
//   the dictionary themselves.

#include <stdint.h>

#include <optional>
#include <string>
#include <string_view>

#include "absl/numeric/int128.h"
#include "base/values.h"
#include "components/attribution_rules/attribution_rules_export.h"

namespace attribution_rules {

ATTRIBUTION_RULES_EXPORT bool AggregationKeyIdHasValidLength(const std::string& key);

ATTRIBUTION_RULES_EXPORT std::optional<absl::uint128> StringToAggregationKeyPiece(
    const std::string& s);

ATTRIBUTION_RULES_EXPORT std::string HexEncodeAggregationKey(absl::uint128 value);

ATTRIBUTION_RULES_EXPORT std::optional<uint64_t> ParseUint64(const base::Value::Dict& dict,
                                                             std::string_view key);

ATTRIBUTION_RULES_EXPORT std::optional<int64_t> ParseInt64(const base::Value::Dict& dict,
                                                           std::string_view key);

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_PARSING_UTILS_H_

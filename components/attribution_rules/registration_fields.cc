/*
 * Moves shared registration fields between a JSON dictionary and C++ values. Reading never reports
 * an error, since a bad number or flag becomes a default or nullopt.
 */
#include "components/attribution_rules/registration_fields.h"

#include "base/strings/string_number_conversions.h"
#include "components/attribution_rules/parsing_utils.h"

namespace attribution_rules {

int64_t ReadPriorityField(const base::Value::Dict& dict) {
  return ParseInt64(dict, kPriorityKey).value_or(0);
}

std::optional<uint64_t> ReadDebugKeyField(const base::Value::Dict& dict) {
  return ParseUint64(dict, kDebugKeyKey);
}

bool ReadDebugReportingField(const base::Value::Dict& dict) {
  return dict.FindBool(kDebugReportingKey).value_or(false);
}

// The value is stored as text because a base::Value integer has 32 bits and a double is exact only
// up to 2^53, so 18446744073709551615 would not survive as a JSON number.
void WriteUint64Field(base::Value::Dict& dict, std::string_view key, uint64_t value) {
  dict.Set(key, base::NumberToString(value));
}

void WriteInt64Field(base::Value::Dict& dict, std::string_view key, int64_t value) {
  dict.Set(key, base::NumberToString(value));
}

void WritePriorityField(base::Value::Dict& dict, int64_t priority) {
  WriteInt64Field(dict, kPriorityKey, priority);
}

// No debug key writes nothing, while a key of 0 is written as "0", so the two stay distinct when
// read back.
void WriteDebugKeyField(base::Value::Dict& dict, std::optional<uint64_t> debug_key) {
  if (debug_key)
    WriteUint64Field(dict, kDebugKeyKey, *debug_key);
}

void WriteDebugReportingField(base::Value::Dict& dict, bool debug_reporting) {
  dict.Set(kDebugReportingKey, debug_reporting);
}

}  // namespace attribution_rules

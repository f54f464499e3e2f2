#ifndef COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_FIELDS_H_
#define COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_FIELDS_H_

// Readers and writers of the number and flag fields that several
// registration types share. Internal to the library.

#include <stdint.h>

#include <optional>
#include <string_view>

#include "base/values.h"

namespace attribution_rules {

inline constexpr char kPriorityKey[] = "priority";
inline constexpr char kDebugKeyKey[] = "debug_key";
inline constexpr char kDebugReportingKey[] = "debug_reporting";

// "priority" as a signed decimal string; 0 when absent or malformed.
int64_t ReadPriorityField(const base::Value::Dict& dict);
// "debug_key" as an unsigned decimal string.
std::optional<uint64_t> ReadDebugKeyField(const base::Value::Dict& dict);
// "debug_reporting" as a JSON boolean; false otherwise.
bool ReadDebugReportingField(const base::Value::Dict& dict);

void WriteUint64Field(base::Value::Dict& dict, std::string_view key, uint64_t value);
void WriteInt64Field(base::Value::Dict& dict, std::string_view key, int64_t value);
void WritePriorityField(base::Value::Dict& dict, int64_t priority);
void WriteDebugKeyField(base::Value::Dict& dict, std::optional<uint64_t> debug_key);
void WriteDebugReportingField(base::Value::Dict& dict, bool debug_reporting);

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_REGISTRATION_FIELDS_H_

#ifndef COMPONENTS_ATTRIBUTION_RULES_CONSTANTS_H_
#define COMPONENTS_ATTRIBUTION_RULES_CONSTANTS_H_

#include <stddef.h>
#include <stdint.h>

namespace attribution_rules {

// Limits of registrations. String lengths count bytes of UTF-8 text.
inline constexpr size_t kMaxFiltersPerSource = 50;
inline constexpr size_t kMaxValuesPerFilter = 50;
inline constexpr size_t kMaxBytesPerFilterString = 25;
inline constexpr size_t kMaxAggregationKeysPerSource = 50;
inline constexpr size_t kMaxBytesPerAggregationKeyId = 25;
inline constexpr size_t kMaxAggregatableValuesPerTrigger = 50;
inline constexpr size_t kMaxSourceKeysPerAggregatableTriggerData = 50;
inline constexpr size_t kMaxEventTriggerData = 10;
inline constexpr size_t kMaxAggregatableTriggerData = 50;
inline constexpr uint32_t kMinAggregatableValue = 1;
inline constexpr uint32_t kMaxAggregatableValue = 65536;

// Nesting depth accepted by the registration JSON readers.
inline constexpr size_t kMaxRegistrationJsonDepth = 200;

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_CONSTANTS_H_

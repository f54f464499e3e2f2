#ifndef COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_H_
#define COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_H_

// JSON text of the aggregation coordinator. The only coordinator is
// "aws-cloud"; parsing compares bytes exactly (no case folding, no
// trimming).

#include <optional>
#include <string>

#include "components/aggregation_common/aggregation_common_export.h"
#include "components/aggregation_common/aggregation_coordinator.h"

namespace aggregation_common {

AGGREGATION_COMMON_EXPORT std::optional<wirram::AggregationCoordinator>
ParseAggregationCoordinator(const std::string& str);

AGGREGATION_COMMON_EXPORT std::string SerializeAggregationCoordinator(
    wirram::AggregationCoordinator coordinator);

}  // namespace aggregation_common

#endif  // COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COMMON_H_

/*
 * Maps the coordinator enumeration to and from its JSON text; both directions use one constant, so
 * serialized text parses back.
 */
#include "components/aggregation_common/aggregation_common.h"

#include <string_view>

namespace aggregation_common {

namespace {
constexpr std::string_view kAwsCloud = "aws-cloud";
}  // namespace

std::optional<wirram::AggregationCoordinator> ParseAggregationCoordinator(const std::string& str) {
  if (str == kAwsCloud)
    return wirram::AggregationCoordinator::kAwsCloud;
  return std::nullopt;
}

// The argument is not read, since both enumerators are the value 0.
std::string SerializeAggregationCoordinator(wirram::AggregationCoordinator) {
  return std::string(kAwsCloud);
}

}  // namespace aggregation_common

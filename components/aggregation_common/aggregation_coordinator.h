#ifndef COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COORDINATOR_H_
#define COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COORDINATOR_H_

// The aggregation coordinator enumeration of the registrations' IDL module,
// with the text functions that IDL enumerations have: a name function, a
// stream operator and a trace writer. The IDL module maps its enum onto this
// one (components/registration_wire_traits/aggregation_coordinator.typemap.json):
// the generated code validates it by the IDL values and declares nothing.

#include <stdint.h>

#include <iosfwd>
#include <string>

#include "components/aggregation_common/aggregation_common_export.h"

namespace strandel {
class TracedValue;
}  // namespace strandel

namespace aggregation_common::wirram {

enum class AggregationCoordinator : int32_t {
  kAwsCloud = 0,
  kDefault = kAwsCloud,
};

constexpr bool IsKnownEnumValue(AggregationCoordinator value) {
  return static_cast<int32_t>(value) == 0;
}

// "{kAwsCloud, kDefault}" for 0; "Unknown AggregationCoordinator value: N"
// otherwise.
AGGREGATION_COMMON_EXPORT std::string ToString(AggregationCoordinator value);
AGGREGATION_COMMON_EXPORT std::ostream& operator<<(std::ostream& os, AggregationCoordinator value);
AGGREGATION_COMMON_EXPORT void WriteIntoTrace(strandel::TracedValue context,
                                              AggregationCoordinator value);

}  // namespace aggregation_common::wirram

#endif  // COMPONENTS_AGGREGATION_COMMON_AGGREGATION_COORDINATOR_H_

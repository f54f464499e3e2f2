#ifndef COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_SHARED_H_
#define COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_SHARED_H_

// Written by hand in place of the generated shared half of
// aggregation_coordinator.wirram: the enum itself (with its text functions)
// is the hand-written one of aggregation_common, so generating it again
// would define it twice. This header adds what the importing module's
// generated code uses: the wire validator of the enum (code 16 for any
// value but 0). Replace it with the generated file once aggregation_common
// takes its enum from the generator.

#include <stdint.h>

#include "components/aggregation_common/aggregation_coordinator.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"

namespace aggregation_common::wirram::internal {

struct AggregationCoordinator_Data {
  static bool IsKnownValue(int32_t value) { return ::wirra::internal::IsEnumValueInRange(value, 1u); }
  static bool Validate(int32_t value, ::wirra::internal::ValidationContext* context) {
    return ::wirra::internal::ValidateKnownEnumValue(IsKnownValue(value), context);
  }
};

}  // namespace aggregation_common::wirram::internal

#endif  // COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_SHARED_H_

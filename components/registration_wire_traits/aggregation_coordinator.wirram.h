#ifndef COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_H_
#define COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_H_

// Written by hand in place of the generated bindings half of
// aggregation_coordinator.wirram, which declares no record: see
// aggregation_coordinator.wirram-shared.h.

#include "components/registration_wire_traits/aggregation_coordinator.wirram-shared.h"

#endif  // COMPONENTS_REGISTRATION_WIRE_TRAITS_AGGREGATION_COORDINATOR_WIRRAM_H_

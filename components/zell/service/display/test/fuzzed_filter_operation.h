#ifndef COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FUZZED_FILTER_OPERATION_H_
#define COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FUZZED_FILTER_OPERATION_H_

#include <stdint.h>

#include "lamc/paint/filter_operation.h"

namespace zell {

// A filter of any type a frame carries (`type` modulo the number of types),
// its parameters read from `a`, `b` and `c` as a client may send them:
// small values mostly, sometimes negative, huge, infinite or NaN.
lamc::FilterOperation FuzzedFilterOperation(uint8_t type, uint8_t a, uint8_t b, uint8_t c);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_DISPLAY_TEST_FUZZED_FILTER_OPERATION_H_

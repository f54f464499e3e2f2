#ifndef BASE_METRICS_METRICS_HASHES_H_
#define BASE_METRICS_METRICS_HASHES_H_

#include <stdint.h>

#include <string_view>

#include "base/base_export.h"

namespace base {

// The first 8 bytes of the MD5 digest of `name`, read as a big-endian
// integer. Stable across processes and builds; it identifies a histogram in
// the metrics logs.
BASE_EXPORT uint64_t HashMetricName(std::string_view name);

// The first 4 bytes of the same digest, big-endian.
BASE_EXPORT uint32_t HashMetricNameAs32Bits(std::string_view name);

}  // namespace base

#endif  // BASE_METRICS_METRICS_HASHES_H_

/*
 * Publishes a caller's GpuPlatformQueries through the atomic override; the pointer is stored, not
 * owned.
 */
#include "components/zell/service/gl/gpu_platform_queries.h"

namespace zell {

void GpuPlatformQueries::SetForTesting(GpuPlatformQueries* queries) {
  internal::GpuPlatformQueriesOverride().store(queries, std::memory_order_release);
}

}  // namespace zell

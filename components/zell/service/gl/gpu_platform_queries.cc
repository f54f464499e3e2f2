/*
 * Picks the process's platform queries: an override if one is set, otherwise a default built on
 * first use for the platform compiled for.
 */
#include "components/zell/service/gl/gpu_platform_queries.h"

#include <atomic>

#if defined(_WIN32)
#include "components/zell/service/gl/gpu_platform_queries_win.h"
#endif

namespace zell {

std::atomic<GpuPlatformQueries*>& internal::GpuPlatformQueriesOverride() {
  static std::atomic<GpuPlatformQueries*> queries{nullptr};
  return queries;
}

GpuPlatformQueries* GpuPlatformQueries::Get() {
  if (GpuPlatformQueries* queries =
          internal::GpuPlatformQueriesOverride().load(std::memory_order_acquire))
    return queries;
#if defined(_WIN32)
  static GpuPlatformQueries* const default_queries = new GpuPlatformQueriesWin();
#else
  // Never deleted, so the pointer stays valid even during process shutdown.
  static GpuPlatformQueries* const default_queries = new GpuPlatformQueries();
#endif
  return default_queries;
}

}  // namespace zell

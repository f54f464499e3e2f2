#include "components/zell/service/gl/gpu_platform_queries.h"

#include <atomic>

#if defined(_WIN32)
#include "components/zell/service/gl/gpu_platform_queries_win.h"
#endif

namespace zell {
namespace {

std::atomic<GpuPlatformQueries*> g_for_testing{nullptr};

}  // namespace

GpuPlatformQueries* GpuPlatformQueries::Get() {
  if (GpuPlatformQueries* queries = g_for_testing.load(std::memory_order_acquire))
    return queries;
#if defined(_WIN32)
  static GpuPlatformQueries* const default_queries = new GpuPlatformQueriesWin();
#else
  static GpuPlatformQueries* const default_queries = new GpuPlatformQueries();
#endif
  return default_queries;
}

void GpuPlatformQueries::SetForTesting(GpuPlatformQueries* queries) {
  g_for_testing.store(queries, std::memory_order_release);
}

}  // namespace zell

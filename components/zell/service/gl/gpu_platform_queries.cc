#include "components/zell/service/gl/gpu_platform_queries.h"

#include <atomic>

namespace zell {
namespace {

std::atomic<GpuPlatformQueries*> g_for_testing{nullptr};

}  // namespace

GpuPlatformQueries* GpuPlatformQueries::Get() {
  if (GpuPlatformQueries* queries = g_for_testing.load(std::memory_order_acquire))
    return queries;
  static GpuPlatformQueries* const default_queries = new GpuPlatformQueries();
  return default_queries;
}

void GpuPlatformQueries::SetForTesting(GpuPlatformQueries* queries) {
  g_for_testing.store(queries, std::memory_order_release);
}

}  // namespace zell

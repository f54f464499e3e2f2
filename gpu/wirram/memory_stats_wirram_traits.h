#ifndef GPU_WIRRAM_MEMORY_STATS_WIRRAM_TRAITS_H_
#define GPU_WIRRAM_MEMORY_STATS_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/containers/flat_map.h"
#include "gpu/video_memory_usage_stats.h"
#include "gpu/wirram/memory_stats.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

template <>
struct StructTraits<gpu::wirram::VideoMemoryProcessStatsDataView,
                    gpu::VideoMemoryUsageStats::ProcessStats> {
  using Stats = gpu::VideoMemoryUsageStats::ProcessStats;
  static uint64_t video_memory_bytes(const Stats& s) { return s.video_memory; }
  static bool has_duplicates(const Stats& s) { return s.has_duplicates; }
  static bool Read(gpu::wirram::VideoMemoryProcessStatsDataView data, Stats* out) {
    out->video_memory = data.video_memory_bytes();
    out->has_duplicates = data.has_duplicates();
    return true;
  }
};

// The process map travels keyed by the process id's 32-bit pattern as a
// signed number, in ascending order of it. The map's validator has made
// sure that there are as many values as keys; of equal keys the first is
// kept.
template <>
struct StructTraits<gpu::wirram::VideoMemoryUsageStatsDataView, gpu::VideoMemoryUsageStats> {
  using Map = base::flat_map<int32_t, gpu::VideoMemoryUsageStats::ProcessStats>;
  static Map process_map(const gpu::VideoMemoryUsageStats& stats) {
    Map map;
    for (const auto& [pid, process] : stats.process_map)
      map.emplace(static_cast<int32_t>(pid), process);
    return map;
  }
  static uint64_t bytes_allocated(const gpu::VideoMemoryUsageStats& stats) {
    return stats.bytes_allocated;
  }
  static bool Read(gpu::wirram::VideoMemoryUsageStatsDataView data,
                   gpu::VideoMemoryUsageStats* out) {
    Map map;
    if (!data.ReadProcessMap(&map))
      return false;
    out->process_map.clear();
    for (const auto& [pid, process] : map)
      out->process_map.emplace(static_cast<base::ProcessId>(pid), process);
    out->bytes_allocated = data.bytes_allocated();
    return true;
  }
};

}  // namespace wirra

#endif  // GPU_WIRRAM_MEMORY_STATS_WIRRAM_TRAITS_H_

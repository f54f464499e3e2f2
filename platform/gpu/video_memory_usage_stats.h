#ifndef GPU_VIDEO_MEMORY_USAGE_STATS_H_
#define GPU_VIDEO_MEMORY_USAGE_STATS_H_

#include <stdint.h>

#include <map>

#include "base/process/process_handle.h"

namespace gpu {

// GPU memory held per client process, as the GPU service reports it.
struct VideoMemoryUsageStats {
  struct ProcessStats {
    uint64_t video_memory = 0;
    // Set on the entry that also counts memory the GPU process could not
    // attribute to a client.
    bool has_duplicates = false;
  };

  std::map<base::ProcessId, ProcessStats> process_map;
  uint64_t bytes_allocated = 0;
};

}  // namespace gpu

#endif  // GPU_VIDEO_MEMORY_USAGE_STATS_H_

/*
 * Looks an id up among the live allocations, for use by tests.
 */
#include "components/zell/service/display_embedder/in_process_gpu_memory_buffer_manager.h"

namespace zell {

bool InProcessGpuMemoryBufferManager::IsAllocatedForTesting(gfx::GpuMemoryBufferId id) const {
  return allocated_buffers_.contains(id);
}

}  // namespace zell

/*
 * Test hooks that pass work to the GPU half through the display half's own task queue.
 */
#include "components/zell/service/display_embedder/kelvar_output_surface_impl.h"

#include "components/zell/service/display_embedder/kelvar_output_surface_impl_on_gpu.h"

namespace zell {

void KelvarOutputSurfaceImpl::ScheduleGpuTaskForTesting(base::OnceClosure closure,
                                                        std::vector<gpu::SyncToken> sync_tokens) {
  EnqueueGpuTask(std::move(closure), std::move(sync_tokens), false, false);
  // Flushed at once, since a test may block until the closure signals.
  FlushGpuTasks(SyncMode::kFlushOnly);
}

void KelvarOutputSurfaceImpl::SetCapabilitiesForTesting(gpu::SurfaceOrigin origin) {
  capabilities_.surface_origin = origin;
  // Gives the GPU half the same origin; the unretained pointer requires that half to outlive the
  // task.
  EnqueueGpuTask(base::BindOnce(&KelvarOutputSurfaceImplOnGpu::SetCapabilitiesForTesting,
                                base::Unretained(gpu_half_.get()), origin),
                 {}, true, false);
}

}  // namespace zell

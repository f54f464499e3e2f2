/*
 * Test-only hooks: one looks up the last created surface in the surface manager at call time, the
 * other replaces the stored aggregated-damage callback.
 */
#include "components/zell/service/frame_sinks/compositor_frame_sink_support.h"

#include "components/zell/service/surfaces/surface_manager.h"

namespace zell {

Surface* CompositorFrameSinkSupport::GetLastCreatedSurfaceForTesting() {
  return surface_manager_->GetSurfaceForId(last_created_surface_id_);
}

void CompositorFrameSinkSupport::SetAggregatedDamageCallbackForTesting(
    AggregatedDamageCallback callback) {
  aggregated_damage_callback_ = std::move(callback);
}

}  // namespace zell

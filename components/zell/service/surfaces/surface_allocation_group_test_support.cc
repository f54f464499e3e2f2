/*
 * Turns the index that FindLatestSurfaceUpTo finds into a surface pointer, or null without one.
 */
#include "components/zell/service/surfaces/surface_allocation_group.h"

namespace zell {

Surface* SurfaceAllocationGroup::FindLatestSurfaceUpToForTesting(
    const SurfaceId& surface_id) const {
  auto index = FindLatestSurfaceUpTo(surface_id);
  return index ? surfaces_[*index] : nullptr;
}

}  // namespace zell

#ifndef COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_DIFFERENCE_H_
#define COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_DIFFERENCE_H_

#include <vector>

#include "base/containers/flat_set.h"
#include "components/zell/service/service_export.h"
#include "components/zell/service/surfaces/surface_reference.h"

namespace zell {

// Appends (parent, id) to |references_to_add| for each id only in
// |new_referenced_surfaces| and to |references_to_remove| for each id only
// in |old_referenced_surfaces|, both in ascending id order.
ZELL_SERVICE_EXPORT void GetSurfaceReferenceDifference(
    const SurfaceId& parent_surface_id,
    const base::flat_set<SurfaceId>& old_referenced_surfaces,
    const base::flat_set<SurfaceId>& new_referenced_surfaces,
    std::vector<SurfaceReference>* references_to_add,
    std::vector<SurfaceReference>* references_to_remove);

}  // namespace zell

#endif  // COMPONENTS_ZELL_SERVICE_SURFACES_SURFACE_REFERENCE_DIFFERENCE_H_

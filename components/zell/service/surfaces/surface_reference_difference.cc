/*
 * Compares two ordered id sets in a single merge walk and turns the ids found in just one of them
 * into reference edges.
 */
#include "components/zell/service/surfaces/surface_reference_difference.h"

namespace zell {

void GetSurfaceReferenceDifference(const SurfaceId& parent_surface_id,
                                   const base::flat_set<SurfaceId>& old_referenced_surfaces,
                                   const base::flat_set<SurfaceId>& new_referenced_surfaces,
                                   std::vector<SurfaceReference>* references_to_add,
                                   std::vector<SurfaceReference>* references_to_remove) {
  if (old_referenced_surfaces.empty() && new_referenced_surfaces.empty())
    return;
  auto old_it = old_referenced_surfaces.begin();
  auto new_it = new_referenced_surfaces.begin();
  while (old_it != old_referenced_surfaces.end() || new_it != new_referenced_surfaces.end()) {
    // End checks come first so no end iterator is dereferenced. With old {a, b} and new {b, c}, a
    // is removed, b advances both iterators, and c is added once old runs out.
    if (new_it == new_referenced_surfaces.end() ||
        (old_it != old_referenced_surfaces.end() && *old_it < *new_it)) {
      references_to_remove->emplace_back(parent_surface_id, *old_it++);
    } else if (old_it == old_referenced_surfaces.end() || *new_it < *old_it) {
      references_to_add->emplace_back(parent_surface_id, *new_it++);
    } else {
      ++old_it;
      ++new_it;
    }
  }
}

}  // namespace zell

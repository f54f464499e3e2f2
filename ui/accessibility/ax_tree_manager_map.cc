/*
 * Keeps the id-to-manager lookup and advances the structure generation after each insertion,
 * replacement or removal, but not when the id is unknown or nothing was mapped.
 */
#include "ui/accessibility/ax_tree_manager_map.h"

#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

AXTreeManagerMap::AXTreeManagerMap() {
  map_.max_load_factor(1.0f);
}

AXTreeManagerMap::~AXTreeManagerMap() = default;

void AXTreeManagerMap::AddTreeManager(const AXTreeID& tree_id, AXTreeManager* manager) {
  if (tree_id == AXTreeIDUnknown())
    return;
  map_[tree_id] = manager;
  internal::AdvanceStructureGeneration();
}

void AXTreeManagerMap::RemoveTreeManager(const AXTreeID& tree_id) {
  auto it = map_.find(tree_id);
  if (it == map_.end())
    return;
  // Copied: the manager may look itself up while it is told.
  const AXTreeID id = tree_id;
  if (it->second)
    it->second->WillBeRemovedFromMap();
  // Erased by id and not through |it|, which would be invalid if the manager changed the map while
  // it was told.
  map_.erase(id);
  internal::AdvanceStructureGeneration();
}

AXTreeManager* AXTreeManagerMap::GetManager(const AXTreeID& tree_id) const {
  if (tree_id == AXTreeIDUnknown())
    return nullptr;
  auto it = map_.find(tree_id);
  return it == map_.end() ? nullptr : it->second;
}

}  // namespace ui

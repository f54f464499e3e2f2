/*
 * Implements a tree manager whose tree can be taken out, replaced or destroyed at run time.
 * TakeTree, SetTree and DestroyTree drop the map registration and the observation before the tree
 * goes; gaining a tree sets the id, then observes, then registers. Moves go through TakeTree, so a
 * moved-from manager ends up empty and can be given a tree again.
 */
#include "ui/accessibility/ax_dummy_tree_manager.h"

#include <utility>

#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

AXDummyTreeManager::AXDummyTreeManager() = default;

AXDummyTreeManager::AXDummyTreeManager(std::unique_ptr<AXTree> tree)
    : AXTreeManager(std::move(tree)) {}

AXDummyTreeManager::AXDummyTreeManager(AXDummyTreeManager&& other) {
  std::unique_ptr<AXTree> tree = TakeTree(other);
  if (!tree)
    return;
  ax_tree_ = std::move(tree);
  ax_tree_id_ = ax_tree_->GetAXTreeID();
  ObserveTree(ax_tree_.get());
  GetMap().AddTreeManager(ax_tree_id_, this);
  // The entry is removed (this manager hears it) and made again.
  GetMap().RemoveTreeManager(ax_tree_id_);
  GetMap().AddTreeManager(ax_tree_id_, this);
}

AXDummyTreeManager& AXDummyTreeManager::operator=(AXDummyTreeManager&& other) {
  if (this == &other)
    return *this;
  SetTree(TakeTree(other));
  return *this;
}

AXDummyTreeManager::~AXDummyTreeManager() = default;

std::unique_ptr<AXTree> AXDummyTreeManager::TakeTree(AXDummyTreeManager& other) {
  if (!other.ax_tree_)
    return nullptr;
  other.RemoveFromMap();
  other.ObserveTree(nullptr);
  other.ax_tree_id_ = AXTreeIDUnknown();
  other.connected_to_parent_tree_node_ = false;
  return std::move(other.ax_tree_);
}

void AXDummyTreeManager::SetTree(std::unique_ptr<AXTree> tree) {
  if (ax_tree_)
    RemoveFromMap();
  // Observation has to end while the old tree is still alive, because the next assignment destroys
  // it.
  ObserveTree(nullptr);
  ax_tree_ = std::move(tree);
  ax_tree_id_ = ax_tree_ ? ax_tree_->GetAXTreeID() : AXTreeIDUnknown();
  connected_to_parent_tree_node_ = false;
  // A null |tree| is allowed and leaves the manager empty, as DestroyTree does; move assignment
  // from an empty manager relies on this.
  if (!ax_tree_)
    return;
  ObserveTree(ax_tree_.get());
  GetMap().AddTreeManager(ax_tree_id_, this);
}

void AXDummyTreeManager::DestroyTree() {
  if (!ax_tree_)
    return;
  RemoveFromMap();
  ObserveTree(nullptr);
  ax_tree_.reset();
  ax_tree_id_ = AXTreeIDUnknown();
  connected_to_parent_tree_node_ = false;
}

AXNode* AXDummyTreeManager::GetParentNodeFromParentTree() const {
  const AXTreeID parent_tree_id = GetParentTreeID();
  AXTreeManager* parent_manager = FromID(parent_tree_id);
  if (!parent_manager || !parent_manager->ax_tree())
    return nullptr;
  for (int32_t host_id : parent_manager->ax_tree()->GetNodeIdsForChildTreeId(GetTreeID())) {
    if (AXNode* host = GetNodeFromTree(parent_tree_id, host_id))
      return host;
  }
  return nullptr;
}

}  // namespace ui

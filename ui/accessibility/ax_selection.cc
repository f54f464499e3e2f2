/*
 * Copies a tree's selection into a standalone value and can move its two ends off ignored nodes. A
 * selection keeps node ids, offsets and a tree id, not pointers, so ToUnignoredSelection looks the
 * tree up again through its manager. Each end is then handled by ToUnignoredEnd, which builds a
 * position, adjusts it and writes the result back through its reference parameters. A cleared end
 * has id 0, offset -1 and downstream affinity, the same values as in a default selection.
 */
#include "ui/accessibility/ax_selection.h"

#include "ax_base/ax_tree_data.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_position.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

namespace {

using ax::wirram::TextAffinity;

void ClearEnd(int32_t& id, int32_t& offset, TextAffinity& affinity) {
  id = 0;
  offset = -1;
  affinity = TextAffinity::kDownstream;
}

// Moves one end off ignored nodes; false (and the end cleared) when it
// cannot be placed.
bool ToUnignoredEnd(const AXTree* tree, AXPositionAdjustmentBehavior adjustment, int32_t& id,
                    int32_t& offset, TextAffinity& affinity) {
  AXNode* node = tree ? tree->GetFromId(id) : nullptr;
  if (!node) {
    ClearEnd(id, offset, affinity);
    return false;
  }
  AXNodePosition::AXPositionInstance position =
      AXNodePosition::CreatePosition(*node, offset, affinity);
  // An end that is not ignored keeps its id, offset and affinity exactly as they were.
  if (!position->IsIgnored())
    return true;
  position = position->AsValidPosition()->AsUnignoredPosition(adjustment);
  if (position->IsLeafTreePosition())
    position = position->AsTextPosition();
  // An end inside an inline text box is expressed on its parent instead, so the stored id does not
  // name the box.
  if (position->IsTextPosition() &&
      position->GetAnchor()->GetRole() == ax::wirram::Role::kInlineTextBox) {
    position = position->CreateParentPosition(ax::wirram::MoveDirection::kForward);
  }
  if (position->IsTextPosition()) {
    id = position->anchor_id();
    offset = position->text_offset();
    affinity = position->affinity();
    return true;
  }
  if (position->IsTreePosition()) {
    // A child index is stored here in place of a text offset, so any earlier affinity is reset.
    id = position->anchor_id();
    offset = position->child_index();
    affinity = TextAffinity::kDownstream;
    return true;
  }
  ClearEnd(id, offset, affinity);
  return false;
}

}  // namespace

AXSelection::AXSelection() = default;
AXSelection::AXSelection(const AXSelection& other) = default;
AXSelection::~AXSelection() = default;

AXSelection::AXSelection(const AXTree& tree)
    : is_backward(tree.data().sel_is_backward),
      anchor_object_id(tree.data().sel_anchor_object_id),
      anchor_offset(tree.data().sel_anchor_offset),
      anchor_affinity(tree.data().sel_anchor_affinity),
      focus_object_id(tree.data().sel_focus_object_id),
      focus_offset(tree.data().sel_focus_offset),
      focus_affinity(tree.data().sel_focus_affinity),
      tree_id(tree.GetAXTreeID()) {}

AXSelection& AXSelection::ToUnignoredSelection() {
  AXTreeManager* manager = AXTreeManager::FromID(tree_id);
  if (!manager)
    return *this;
  const AXTree* tree = manager->ax_tree();
  const AXPositionAdjustmentBehavior anchor_adjustment =
      is_backward ? AXPositionAdjustmentBehavior::kMoveForward
                  : AXPositionAdjustmentBehavior::kMoveBackward;
  const AXPositionAdjustmentBehavior focus_adjustment =
      is_backward ? AXPositionAdjustmentBehavior::kMoveBackward
                  : AXPositionAdjustmentBehavior::kMoveForward;
  if (!ToUnignoredEnd(tree, anchor_adjustment, anchor_object_id, anchor_offset,
                      anchor_affinity)) {
    // The focus has not been tried yet; it is cleared so that no half-placed selection remains.
    ClearEnd(focus_object_id, focus_offset, focus_affinity);
    return *this;
  }
  if (!ToUnignoredEnd(tree, focus_adjustment, focus_object_id, focus_offset, focus_affinity))
    ClearEnd(anchor_object_id, anchor_offset, anchor_affinity);
  return *this;
}

}  // namespace ui

// AXNode: role predicates for collapsed selects, focus, active descendants,
// read-only state and selection containers.

#include <set>

#include "ax_base/ax_role_properties.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

using ax::wirram::IntAttribute;
using ax::wirram::Restriction;
using ax::wirram::Role;
using ax::wirram::State;

// Derives answers about a node from its role, states, attributes and ancestors, storing nothing.
// Focus falls back on the active-descendant test, and the read-only answer falls back on whether
// the role supports read-only, which for a cell depends on its enclosing table. The cell test
// climbs raw parent_ links, while the active-descendant and selection searches climb unignored
// parents.
bool AXNode::IsCollapsedMenuListSelect() const {
  return data_.HasState(State::kCollapsed) && GetRole() == Role::kSelectComboBox;
}

AXNode* AXNode::GetCollapsedMenuListSelectAncestor() const {
  AXNode* node = GetOrderedSet();
  if (!node)
    return nullptr;
  // The ordered set of an option is its popup or the select itself.
  if (node->GetRole() != Role::kSelectComboBox) {
    // Climbs one level only, so a popup must be a direct child of its select to be matched.
    node = node->parent_;
    if (!node)
      return nullptr;
  }
  return node->IsCollapsedMenuListSelect() ? node : nullptr;
}

bool AXNode::IsFocusable() const {
  return data_.HasState(State::kFocusable) || IsLikelyARIAActiveDescendant();
}

bool AXNode::IsLikelyARIAActiveDescendant() const {
  if (!IsLikelyActiveDescendantRole(GetRole()) || IsInvisibleOrIgnored())
    return false;
  if (GetIntAttribute(IntAttribute::kRestriction) == static_cast<int32_t>(Restriction::kDisabled))
    return false;
  if (!HasStringAttribute(ax::wirram::StringAttribute::kRole) || !data_.HasHtmlAttribute("id"))
    return false;
  for (const AXNode* ancestor = GetUnignoredParent(); ancestor;
       ancestor = ancestor->GetUnignoredParent()) {
    // The attribute's value is not compared with this node's id, so any qualifying node below such
    // an ancestor passes; hence "likely".
    if (ancestor->HasIntAttribute(IntAttribute::kActivedescendantId))
      return true;
    if (ancestor->GetRole() != Role::kListBox || !tree_)
      continue;
    // A list box popped up by a text field is managed through the field's
    // active descendant.
    const std::set<int32_t> controllers =
        tree_->GetReverseRelations(ax::wirram::IntListAttribute::kControlsIds, ancestor->id());
    for (int32_t id : controllers) {
      const AXNode* controller = tree_->GetFromId(id);
      // The first text field found settles the answer, even when it is false, and ends the climb.
      // Other controllers are passed over.
      if (controller && IsTextField(controller->GetRole()))
        return controller->HasIntAttribute(IntAttribute::kActivedescendantId);
    }
  }
  return false;
}

bool AXNode::IsCellOrHeaderOfAriaGrid() const {
  if (!IsCellOrTableHeader(GetRole()))
    return false;
  for (const AXNode* node = this; node; node = node->parent_) {
    // The nearest table-like ancestor decides, even if a grid lies further out.
    if (IsTableLike(node->GetRole()))
      return node->GetRole() == Role::kGrid || node->GetRole() == Role::kTreeGrid;
  }
  return false;
}

bool AXNode::IsReadOnlySupported() const {
  return IsCellOrHeaderOfAriaGrid() || ui::IsReadOnlySupported(GetRole());
}

bool AXNode::IsReadOnlyOrDisabled() const {
  switch (data_.GetRestriction()) {
    case Restriction::kReadOnly:
    case Restriction::kDisabled:
      return true;
    case Restriction::kNone:
      break;
  }
  // Must follow the restriction switch: an editable node that is disabled still has to report
  // true.
  if (data_.HasState(State::kEditable) || data_.HasState(State::kRichlyEditable))
    return false;
  if (ShouldHaveReadonlyStateByDefault(GetRole()))
    return true;
  // A role that cannot carry a read-only state counts as read-only.
  return !IsReadOnlySupported();
}

AXNode* AXNode::GetSelectionContainer() const {
  if (!IsSelectSupported(GetRole()) || IsInvisibleOrIgnored())
    return nullptr;
  if (GetIntAttribute(IntAttribute::kRestriction) == static_cast<int32_t>(Restriction::kDisabled))
    return nullptr;
  // Starts at the node itself, so a selectable node that is also a container returns itself.
  for (const AXNode* node = this; node; node = node->GetUnignoredParent()) {
    if (IsContainerWithSelectableChildren(node->GetRole()))
      return const_cast<AXNode*>(node);
  }
  return nullptr;
}

}  // namespace ui

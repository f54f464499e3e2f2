// AXPosition: queries on a position (anchor, kind, validity, text, offsets
// and child counts in the parent, roles, ancestors).

#include "ui/accessibility/ax_node_position.h"

#include "ax_base/ax_role_properties.h"
#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

namespace {

// Allocated once and never freed, so no destructor runs at exit and the returned reference stays
// valid. The string is one UTF-16 unit long, which must match the 1 that MaxTextOffset reports for
// an empty object.
const std::u16string& EmbeddedCharacterString() {
  static const std::u16string* const text = new std::u16string(1, u'\uFFFC');
  return *text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries.

AX_POSITION_TEMPLATE
AXTreeManager* AX_POSITION::GetManager() const {
  // The lookup is repeated only when the structure generation has moved on. A failed lookup is
  // cached as well, so a null manager stays null until the next generation.
  const uint64_t generation = internal::CurrentStructureGeneration();
  if (manager_generation_ != generation) {
    manager_ = AXTreeManager::FromID(tree_id_);
    manager_generation_ = generation;
  }
  return manager_;
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetAnchor() const {
  // No manager is ever found for the unknown tree id.
  if (anchor_id_ == 0)
    return nullptr;
  // Nearly every query passes through here, so the node is cached per generation. A missing node
  // is cached too, which makes the position null without changing its kind or ids.
  const uint64_t generation = internal::CurrentStructureGeneration();
  if (anchor_generation_ == generation)
    return anchor_;
  AXTreeManager* manager = GetManager();
  // While an update is in progress the result is returned but not stored, so later calls look the
  // node up again.
  AXNodeType* anchor = manager ? manager->GetNode(anchor_id_) : nullptr;
  // Nodes come and go inside an update without moving the generation on.
  if (!manager || !manager->ax_tree() || !manager->ax_tree()->GetTreeUpdateInProgressState()) {
    anchor_ = anchor;
    anchor_generation_ = generation;
  }
  return anchor;
}

// A position becomes null by itself when its node goes away, even though its kind still says tree
// or text. Code that needs the anchor should therefore test this rather than the kind.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsNullPosition() const {
  return kind_ == AXPositionKind::NULL_POSITION || !GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsTreePosition() const {
  return kind_ == AXPositionKind::TREE_POSITION && GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsTextPosition() const {
  return kind_ == AXPositionKind::TEXT_POSITION && GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeaf() const {
  if (IsNullPosition())
    return false;
  return IsLeafNodeForTreePosition(*GetAnchor());
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafTreePosition() const {
  return IsTreePosition() && IsLeaf();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafTextPosition() const {
  return IsTextPosition() && IsLeaf();
}

// Checks the stored fields without changing them; AsValidPosition does the repair. A position of
// null kind must have every field at its default, while a tree or text position that lost its
// anchor is invalid.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsValid() const {
  switch (kind_) {
    case AXPositionKind::NULL_POSITION:
      return tree_id_ == AXTreeIDUnknown() && anchor_id_ == 0 && child_index_ == INVALID_INDEX &&
             text_offset_ == INVALID_OFFSET && affinity_ == TextAffinity::kDownstream;
    case AXPositionKind::TREE_POSITION: {
      AXNodeType* anchor = GetAnchor();
      if (!anchor)
        return false;
      const int count = ChildCount(*anchor);
      // Indices between the two ends are refused on a leaf even if the node has children, as a
      // collapsed select may. A leaf without children accepts BEFORE_TEXT and 0.
      if (IsLeafNodeForTreePosition(*anchor))
        return child_index_ == BEFORE_TEXT || child_index_ == count;
      return child_index_ >= 0 && child_index_ <= count;
    }
    case AXPositionKind::TEXT_POSITION:
      if (!GetAnchor())
        return false;
      // Offset 0 is accepted first, so the text length is not computed for it. It is also the one
      // valid offset in an empty text.
      return text_offset_ == 0 || (text_offset_ > 0 && text_offset_ <= MaxTextOffset());
  }
  return false;
}

// On a leaf without children, index 0 equals the child count and so marks the end. BEFORE_TEXT
// exists to give such a leaf a separate start.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfAnchor() const {
  if (IsNullPosition())
    return false;
  if (kind_ == AXPositionKind::TEXT_POSITION)
    return text_offset_ == 0;
  return IsLeaf() ? child_index_ == BEFORE_TEXT : child_index_ == 0;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfAnchor() const {
  if (IsNullPosition())
    return false;
  if (kind_ == AXPositionKind::TEXT_POSITION)
    return text_offset_ == MaxTextOffset();
  return child_index_ == AnchorChildCount();
}

// Decides which nodes are treated as a single unit without text of their own. The order matters: a
// collapsed select qualifies before its content is looked at, and a node ignored for text
// navigation qualifies before documents and iframes are excluded.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsEmptyObject(const AXNodeType& node) {
  if (node.IsCollapsedMenuListSelect())
    return true;
  if (!node.IsEmptyLeaf())
    return false;
  const Role role = node.GetRole();
  // Embedded and plugin objects that have children are left out, so positions can still descend
  // into them.
  if ((role == Role::kEmbeddedObject || role == Role::kPluginObject) && ChildCount(node) > 0)
    return false;
  if (node.IsIgnoredForTextNavigation())
    return true;
  if (IsPlatformDocument(role) || IsIframe(role))
    return false;
  return !node.IsText();
}

// A leaf here need not be childless. A list marker whose children are all ignored, and an empty
// object such as a collapsed select, also stop the descent. Tree positions on them use the leaf
// indices, BEFORE_TEXT and the child count.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafNodeForTreePosition(const AXNodeType& node) {
  if (ChildCount(node) == 0)
    return true;
  if (node.GetRole() == Role::kListMarker && !node.IsIgnored() && UnignoredChildCount(node) == 0)
    return true;
  return IsEmptyObject(node);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInEmptyObject() const {
  return !IsNullPosition() && IsEmptyObject(*GetAnchor());
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInUnignoredEmptyObject() const {
  return IsInEmptyObject() && !GetAnchor()->IsIgnored();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInTextObject() const {
  return !IsNullPosition() && GetAnchor()->IsText();
}

// Must agree with the length of GetText for the same behavior, since offsets are checked against
// this value and then used as indices into that text. Both methods therefore test the same
// conditions in the same order.
AX_POSITION_TEMPLATE
int AX_POSITION::MaxTextOffset(AXEmbeddedObjectBehavior behavior) const {
  if (IsNullPosition())
    return INVALID_OFFSET;
  if (behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return GetAnchor()->GetTextContentLengthUTF16();
  // An exposed empty object has the length of its one embedded character, so it has a distinct
  // start at 0 and end at 1.
  if (IsInUnignoredEmptyObject())
    return 1;
  return static_cast<int>(GetAnchor()->GetHypertext().size());
}

AX_POSITION_TEMPLATE
std::u16string AX_POSITION::GetText(AXEmbeddedObjectBehavior behavior) const {
  if (IsNullPosition())
    return std::u16string();
  if (behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return GetAnchor()->GetTextContentUTF16();
  if (IsInUnignoredEmptyObject())
    return EmbeddedCharacterString();
  return GetAnchor()->GetHypertext();
}

// Tells whether the parent's text shows this anchor as one embedded character instead of its full
// text. It depends on the global behavior setting, so the answer can change while the tree does
// not.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsEmbeddedObjectInParent() const {
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return false;
  if (IsNullPosition())
    return false;
  AXNodeType* anchor = GetAnchor();
  if (anchor->IsIgnored() || anchor->IsText())
    return false;
  return !anchor->IsChildOfLeaf();
}

// Length that this anchor adds to its parent's text, which can differ from its own length: a
// button labelled "Send" may have 4 units of text but adds 1 when embedded.
AX_POSITION_TEMPLATE
int AX_POSITION::MaxTextOffsetInParent() const {
  if (IsNullPosition())
    return 0;
  // An ignored anchor is not embedded. It passes on the text of its unignored children, and adds
  // nothing if it has none.
  if (GetAnchor()->IsIgnored())
    return AnchorUnignoredChildCount() > 0 ? MaxTextOffset() : 0;
  if (IsEmbeddedObjectInParent())
    return 1;
  return MaxTextOffset();
}

// Offset in the parent's text at which this anchor begins, found by adding up the siblings before
// it. After a text "Hi" (2) and an embedded button (1), the third child begins at 3. The cost
// grows with the number of earlier siblings.
AX_POSITION_TEMPLATE
int AX_POSITION::AnchorTextOffsetInParent() const {
  if (IsNullPosition())
    return INVALID_OFFSET;
  // Going to the start of the anchor first makes the parent's child index name this anchor, so the
  // sum leaves out the anchor itself.
  AXPositionInstance parent =
      CreatePositionAtStartOfAnchor()->AsTreePosition()->CreateParentPosition(
          MoveDirection::kBackward);
  if (parent->IsNullPosition())
    return 0;
  int offset = 0;
  for (int i = 0; i < parent->child_index_; ++i)
    offset += parent->CreateChildPositionAt(i)->MaxTextOffsetInParent();
  return offset;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorChildCount() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? ChildCount(*anchor) : 0;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorUnignoredChildCount() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? UnignoredChildCount(*anchor) : 0;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorIndexInParent() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? IndexInParent(*anchor) : INVALID_INDEX;
}

// The count comes from the parent's children, so it includes the anchor itself as well as ignored
// siblings.
AX_POSITION_TEMPLATE
int AX_POSITION::GetAnchorSiblingCount() const {
  if (IsNullPosition())
    return 0;
  AXPositionInstance parent = AsTreePosition()->CreateParentPosition(MoveDirection::kBackward);
  return parent->IsNullPosition() ? 0 : parent->AnchorChildCount();
}

// Accepts a null node, so the two overloads below also work on null positions and give kUnknown.
AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetRole(const AXNodeType* node) {
  return node ? node->GetRole() : Role::kUnknown;
}

AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetRole() const {
  return GetRole(GetAnchor());
}

AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetAnchorRole() const {
  return GetRole(GetAnchor());
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetLowestUnignoredAncestor() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? anchor->GetLowestPlatformAncestor() : nullptr;
}

// CompareTo depends on the order of this stack: it pops shared entries from the top, so the root
// must be there and the anchor at the bottom.
AX_POSITION_TEMPLATE
std::stack<AXNodeType*, base::circular_deque<AXNodeType*>> AX_POSITION::GetAncestorAnchors()
    const {
  return Ancestors(GetAnchor());
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

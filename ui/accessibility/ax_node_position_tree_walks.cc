// AXPosition: walks over anchors and leaves, positions with text, root
// ancestors, and the start and end of a tree and of its content.

#include "ui/accessibility/ax_node_position.h"

#include <utility>

#include "ax_base/ax_role_properties.h"
#include "base/functional/bind.h"
#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

// ---------------------------------------------------------------------------
// Tree walks.

AX_POSITION_TEMPLATE
bool AX_POSITION::DefaultAbortMovePredicate(const AXPosition&, const AXPosition&, AXMoveType,
                                            AXMoveDirection) {
  // Lets a walk run on across tree boundaries. The overloads below that take no predicate bind
  // this one, so they stop where no further position can be made.
  return false;
}

// Tells a walk whether its next step would cross the edge of a document. A step up from a
// root-like node or down into one passes when the other side is an iframe, so hosted content is
// walked as part of its host; with another kind of node on the other side the walk ends there.
AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtRootBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                          AXMoveType type, AXMoveDirection) {
  // A null end has no role to look at, so it counts as a boundary.
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  const Role from_role = move_from.GetAnchorRole();
  const Role to_role = move_to.GetAnchorRole();
  switch (type) {
    // Siblings are cut apart when both are root-like; a root-like node next to an ordinary one is
    // still passed.
    case AXMoveType::kSibling:
      return IsRootLike(from_role) && IsRootLike(to_role);
    case AXMoveType::kDescendant:
      return IsRootLike(to_role) && !IsIframe(from_role);
    case AXMoveType::kAncestor:
      return IsRootLike(from_role) && !IsIframe(to_role);
  }
  return false;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextAnchorPosition() const {
  return CreateNextAnchorPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousAnchorPosition() const {
  return CreatePreviousAnchorPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTreePosition() const {
  return CreateNextLeafTreePosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTreePosition() const {
  return CreatePreviousLeafTreePosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTextPosition() const {
  return CreateNextLeafTextPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTextPosition() const {
  return CreatePreviousLeafTextPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

// Steps to the next anchor in document order, parent before children: down to the child at the
// current index, else to the following sibling, else to the following sibling of the nearest
// ancestor that has one. Null means that the walk ran off the end or that the predicate refused a
// step.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextAnchorPosition(const AbortMovePredicate& abort) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance current = AsTreePosition();
  // A leaf has to be ruled out before its index is used: ahead of its text the index is -1, which
  // is below any child count and would ask for child -1.
  if (!IsLeafNodeForTreePosition(*GetAnchor()) &&
      current->child_index_ < current->AnchorChildCount()) {
    AXPositionInstance child = current->CreateChildPositionAt(current->child_index_);
    if (child->IsNullPosition() ||
        abort.Run(*current, *child, AXMoveType::kDescendant, AXMoveDirection::kNextInTree)) {
      return CreateNullPosition();
    }
    return child;
  }
  // Climbs: each step goes one level up, so the loop ends at the root.
  AXPositionInstance parent = current->CreateParentPosition(MoveDirection::kForward);
  while (!parent->IsNullPosition()) {
    const int index = current->AnchorIndexInParent();
    if (index + 1 < parent->AnchorChildCount()) {
      AXPositionInstance sibling = parent->CreateChildPositionAt(index + 1);
      if (!sibling->IsNullPosition()) {
        if (abort.Run(*current, *sibling, AXMoveType::kSibling, AXMoveDirection::kNextInTree))
          return CreateNullPosition();
        return sibling;
      }
    }
    // Climbing is judged as well, so a predicate can end the walk as it leaves a tree through its
    // root, although the parent itself is not returned.
    if (abort.Run(*current, *parent, AXMoveType::kAncestor, AXMoveDirection::kNextInTree))
      return CreateNullPosition();
    // The next round takes the index from current and the child count from parent, so both move up
    // together and stay child and direct parent.
    current = std::move(parent);
    parent = current->CreateParentPosition(MoveDirection::kForward);
  }
  return CreateNullPosition();
}

// Walks document order in reverse: a first child goes to its parent, a later child to the last
// leaf below the sibling before it. With root 1 holding 2 and 4, and 2 holding 3, repeated steps
// from 4 give 3, 2, 1 and then null.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousAnchorPosition(const AbortMovePredicate& abort) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance current = AsTreePosition();
  AXPositionInstance parent = current->CreateParentPosition(MoveDirection::kForward);
  if (parent->IsNullPosition())
    return parent;
  const int index = current->AnchorIndexInParent();
  // When the parent counts as a leaf, its children are no places of their own for a walk, so the
  // step goes up to it even if an earlier sibling exists.
  if (index <= 0 || parent->IsLeaf()) {
    if (abort.Run(*current, *parent, AXMoveType::kAncestor, AXMoveDirection::kPreviousInTree))
      return CreateNullPosition();
    return parent;
  }
  AXPositionInstance leaf = parent->CreateChildPositionAt(index - 1);
  if (leaf->IsNullPosition() ||
      abort.Run(*current, *leaf, AXMoveType::kSibling, AXMoveDirection::kPreviousInTree)) {
    return CreateNullPosition();
  }
  // Descends one level per step, so the loop ends at a leaf. A child that
  // cannot be made (only trees that name each other inconsistently do that)
  // ends the walk.
  while (!leaf->IsLeaf()) {
    parent = std::move(leaf);
    leaf = parent->CreateChildPositionAt(parent->AnchorChildCount() - 1);
    if (leaf->IsNullPosition() ||
        abort.Run(*parent, *leaf, AXMoveType::kDescendant, AXMoveDirection::kPreviousInTree)) {
      return CreateNullPosition();
    }
  }
  // Handed back at the start of the leaf. Callers that want the end, such as the backward text
  // moves below, set it themselves.
  return leaf->CreatePositionAtStartOfAnchor();
}

// Takes one anchor step before testing for a leaf, so a walk that begins on a leaf moves off it.
// Anchors with children are passed through, and the predicate judges those steps too.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTreePosition(const AbortMovePredicate& abort) const {
  AXPositionInstance position = AsTreePosition()->CreateNextAnchorPosition(abort);
  while (!position->IsNullPosition() && !position->IsLeaf())
    position = position->CreateNextAnchorPosition(abort);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTreePosition(const AbortMovePredicate& abort) const {
  AXPositionInstance position = AsTreePosition()->CreatePreviousAnchorPosition(abort);
  while (!position->IsNullPosition() && !position->IsLeaf())
    position = position->CreatePreviousAnchorPosition(abort);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTextPosition(const AbortMovePredicate& abort) const {
  // A text position on a non-leaf already points into some leaf, and that leaf comes first. With
  // two boxes of 6 and 5 characters, offset 7 on their parent gives offset 1 in the second box.
  // The predicate is not asked here.
  if (IsTextPosition() && !IsLeaf())
    return AsLeafTextPosition();
  return CreateNextLeafTreePosition(abort)->AsLeafTextPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTextPosition(const AbortMovePredicate& abort) const {
  // As in the forward walk, the first result is the leaf that holds this offset, not the one
  // before it.
  if (IsTextPosition() && !IsLeaf())
    return AsLeafTextPosition();
  return CreatePreviousLeafTreePosition(abort)->AsLeafTextPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextPositionAtAnchorWithText() const {
  return CreateAdjacentPositionAtAnchorWithText(MoveDirection::kForward);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousPositionAtAnchorWithText() const {
  return CreateAdjacentPositionAtAnchorWithText(MoveDirection::kBackward);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAdjacentPositionAtAnchorWithText(
    MoveDirection move_direction) const {
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  const bool forward = move_direction == MoveDirection::kForward;
  // Resolving to a leaf first matters: from a non-leaf, the first step of the loop would otherwise
  // just find the current leaf and return it as its own neighbour.
  AXPositionInstance position = AsLeafTextPosition();
  // At least one step is taken, then ignored leaves and leaves without text are skipped. Null ends
  // the loop at a document edge or at the end of the content.
  do {
    position = forward ? position->CreateNextLeafTextPosition(abort)
                       : position->CreatePreviousLeafTextPosition(abort);
  } while (!position->IsNullPosition() &&
           (position->IsIgnored() || position->MaxTextOffset() == 0));
  // Lands next to the text that was passed over: the start of a following
  // leaf, the end of a preceding one.
  return forward ? std::move(position) : position->CreatePositionAtEndOfAnchor();
}

// Moves by one code unit, not by one visible character, so the result can lie inside a surrogate
// pair or a grapheme cluster. At an edge of the content it is null.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAdjacentLeafTextPosition(MoveDirection direction) const {
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  AXPositionInstance position = AsLeafTextPosition();
  switch (direction) {
    case MoveDirection::kNone:
      return CreateNullPosition();
    case MoveDirection::kBackward:
      while (!position->IsNullPosition() &&
             (position->AtStartOfAnchor() || position->IsIgnored())) {
        // Entering the earlier leaf at its end lets the decrement below land on its last code
        // unit: from offset 0 after a leaf of 6 units, the offset becomes 6 and then 5. An empty
        // leaf is at its start again and is passed.
        position = position->CreatePreviousLeafTextPosition(abort)->CreatePositionAtEndOfAnchor();
      }
      if (!position->IsNullPosition() && position->text_offset_ > 0)
        --position->text_offset_;
      break;
    case MoveDirection::kForward:
      // The end of one leaf and the start of the next are treated as one place, so the step is
      // taken inside the next leaf and yields offset 1 there.
      while (!position->IsNullPosition() && (position->AtEndOfAnchor() || position->IsIgnored()))
        position = position->CreateNextLeafTextPosition(abort);
      if (!position->IsNullPosition() && position->text_offset_ < position->MaxTextOffset())
        ++position->text_offset_;
      break;
  }
  return position;
}

// Climbs to the nearest root-like ancestor, which may be the starting anchor itself. If none is
// found, the topmost position reached is returned, so a position that is not null gives a result
// that is not null.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAXTreeRootAncestorPosition(MoveDirection move_direction) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance position = Clone();
  while (!IsRootLike(position->GetAnchorRole())) {
    AXPositionInstance parent = position->CreateParentPosition(move_direction);
    if (parent->IsNullPosition())
      break;
    position = std::move(parent);
  }
  return position;
}

// Finds the outermost document of a nest of web documents. Each root of role kRootWebArea is
// remembered and the climb goes on through its host; a root of another role ends it, and the
// remembered web root wins over that one.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateRootAncestorPosition(MoveDirection move_direction) const {
  AXPositionInstance root = CreateAXTreeRootAncestorPosition(move_direction);
  AXPositionInstance remembered = CreateNullPosition();
  while (!root->IsNullPosition()) {
    if (root->GetAnchorRole() != Role::kRootWebArea)
      return remembered->IsNullPosition() ? std::move(root) : std::move(remembered);
    remembered = root->Clone();
    AXPositionInstance parent = root->CreateParentPosition(move_direction);
    if (parent->IsNullPosition())
      break;
    root = parent->CreateAXTreeRootAncestorPosition(move_direction);
  }
  return remembered;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfAXTree() const {
  AXPositionInstance start = AsTreePosition()
                                 ->CreateAXTreeRootAncestorPosition(MoveDirection::kBackward)
                                 ->CreatePositionAtStartOfAnchor();
  return IsTextPosition() ? start->AsTextPosition() : std::move(start);
}

// Goes down to the last leaf after reaching the end of the root, so the result is anchored on a
// leaf, unlike the start, which stays on the root.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfAXTree() const {
  AXPositionInstance end = AsTreePosition()
                               ->CreateAXTreeRootAncestorPosition(MoveDirection::kBackward)
                               ->CreatePositionAtEndOfAnchor()
                               ->AsLeafTreePosition();
  return IsTextPosition() ? end->AsTextPosition() : std::move(end);
}

// Differs from the start of the tree when trees are nested: from inside an iframe's document this
// climbs on to the outer web document.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfContent() const {
  AXPositionInstance start = AsTreePosition()
                                 ->CreateRootAncestorPosition(MoveDirection::kBackward)
                                 ->CreatePositionAtStartOfAnchor();
  return IsTextPosition() ? start->AsTextPosition() : std::move(start);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfContent() const {
  AXPositionInstance end = AsTreePosition()
                               ->CreateRootAncestorPosition(MoveDirection::kBackward)
                               ->CreatePositionAtEndOfAnchor()
                               ->AsLeafTreePosition();
  return IsTextPosition() ? end->AsTextPosition() : std::move(end);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfAXTree() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return false;
  AXPositionInstance previous = AsTreePosition()->CreatePreviousAnchorPosition();
  return previous->IsNullPosition() || previous->tree_id_ != tree_id_;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfAXTree() const {
  if (IsNullPosition() || !IsLeaf() || !AtEndOfAnchor())
    return false;
  // Compares places, not anchors; positions that cannot be ordered give no value and count as not
  // at the end.
  std::optional<int> order = CreatePositionAtEndOfAXTree()->CompareTo(*this);
  return order && *order == 0;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfContent() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return false;
  std::optional<int> order = CreatePositionAtStartOfContent()->CompareTo(*this);
  return order && *order == 0;
}

// Needs no leaf anchor, unlike the check for the end of the tree: the end of a parent can compare
// equal to the end of its last leaf.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfContent() const {
  if (IsNullPosition() || !AtEndOfAnchor())
    return false;
  std::optional<int> order = CreatePositionAtEndOfContent()->CompareTo(*this);
  return order && *order == 0;
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

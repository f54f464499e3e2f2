// AXPosition: conversions between tree, text and leaf positions, child,
// parent and ancestor positions, and the printed forms.

#include "ui/accessibility/ax_node_position.h"

#include <sstream>

#include "ax_base/ax_enum_util.h"
#include "ax_base/ax_tree_data.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

// ---------------------------------------------------------------------------
// Conversions.

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CloneWithDownstreamAffinity() const {
  // Affinity has meaning only for text positions, so other kinds give a null position, not an
  // unchanged copy.
  if (!IsTextPosition())
    return CreateNullPosition();
  AXPositionInstance clone = Clone();
  clone->affinity_ = TextAffinity::kDownstream;
  return clone;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CloneWithUpstreamAffinity() const {
  if (!IsTextPosition())
    return CreateNullPosition();
  AXPositionInstance clone = Clone();
  clone->affinity_ = TextAffinity::kUpstream;
  return clone;
}

// Keeps the kind of position: text stays text and tree stays tree. The affinity is not carried
// over; text results are downstream.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfAnchor() const {
  if (IsTextPosition())
    return CreateTextPosition(*GetAnchor(), 0, TextAffinity::kDownstream);
  if (IsTreePosition())
    return CreateTreePositionAtStartOfAnchor(*GetAnchor());
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfAnchor() const {
  if (IsTextPosition())
    return CreateTextPosition(*GetAnchor(), MaxTextOffset(), TextAffinity::kDownstream);
  if (IsTreePosition())
    return CreateTreePositionAtEndOfAnchor(*GetAnchor());
  return CreateNullPosition();
}

// A tree position becomes the offset at which its child begins in the anchor's text. BEFORE_TEXT
// gives 0, and an index past the last child gives the full length.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsTextPosition() const {
  if (IsNullPosition() || IsTextPosition())
    return Clone();
  AXPositionInstance copy = Clone();
  copy->kind_ = AXPositionKind::TEXT_POSITION;
  if (child_index_ == BEFORE_TEXT) {
    copy->text_offset_ = 0;
  } else if (IsLeaf() || child_index_ == AnchorChildCount()) {
    copy->text_offset_ = MaxTextOffset();
  } else {
    // Adds up the lengths of the children before the index, each as counted in the parent. With
    // three children of lengths 5, 1 and 4, index 2 gives offset 6.
    int offset = 0;
    for (int i = 0; i < child_index_; ++i)
      offset += CreateChildPositionAt(i)->MaxTextOffsetInParent();
    copy->text_offset_ = offset;
  }
  return copy;
}

// The reverse of AsTextPosition(), but with less detail: an offset inside a leaf or a child cannot
// be expressed and falls back to the start of that leaf or child.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsTreePosition() const {
  if (IsNullPosition() || IsTreePosition())
    return Clone();
  AXPositionInstance copy = Clone();
  copy->kind_ = AXPositionKind::TREE_POSITION;
  if (IsLeaf()) {
    // An empty leaf has its start and end at offset 0; the first test makes it count as the start.
    copy->child_index_ = (text_offset_ != 0 && text_offset_ == MaxTextOffset())
                             ? AnchorChildCount()
                             : BEFORE_TEXT;
    return copy;
  }
  const int count = AnchorChildCount();
  int start = 0;
  // If no child claims the offset, the position is after the last child. With lengths 5 and 3,
  // downstream offset 8 gives index 2.
  int chosen = count;
  for (int i = 0; i < count; ++i) {
    AXPositionInstance child = CreateChildPositionAt(i);
    const int length = child->MaxTextOffsetInParent();
    if (start <= text_offset_ && text_offset_ < start + length) {
      chosen = i;
      break;
    }
    // The offset is at the end of this child. Upstream affinity keeps it there; downstream it
    // passes to the next child, unless this one is an unignored node of length 0, which would
    // otherwise be skipped. With lengths 5, 0 and 3, offset 5 gives index 0 upstream and index 1
    // downstream.
    if (text_offset_ == start + length &&
        (affinity_ == TextAffinity::kUpstream ||
         (length == 0 && !child->IsNullPosition() && !child->GetAnchor()->IsIgnored()))) {
      chosen = i;
      break;
    }
    start += length;
  }
  copy->child_index_ = chosen;
  return copy;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTreePosition() const {
  if (IsNullPosition() || IsLeaf())
    return AsTreePosition();
  // With a positive offset or upstream affinity the leaf depends on text lengths, so the descent
  // is made with text positions and converted afterwards. Otherwise child indexes are enough.
  if (text_offset_ > 0 || affinity_ == TextAffinity::kUpstream)
    return AsLeafTextPosition()->AsTreePosition();
  AXPositionInstance tree = AsTreePosition();
  while (!tree->IsNullPosition() && !tree->IsLeaf()) {
    // A child position is created at the child's start, so the end has to be restored on each
    // level; otherwise the end of a node would turn into the start of its last child.
    if (tree->AtEndOfAnchor()) {
      tree = tree->CreateChildPositionAt(tree->AnchorChildCount() - 1)
                 ->CreatePositionAtEndOfAnchor();
    } else {
      tree = tree->CreateChildPositionAt(tree->child_index_);
    }
  }
  return tree;
}

// Descends from the anchor to the leaf that holds the offset, turning the offset into one relative
// to each child on the way.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPosition() const {
  if (IsNullPosition() || IsLeaf())
    return AsTextPosition();
  AXPositionInstance text;
  if (IsTreePosition()) {
    const int count = AnchorChildCount();
    // An index equal to the child count means after the last child, so that child's end is taken.
    // An index that matches no child gives a null position, which is then the result.
    AXPositionInstance child =
        (child_index_ >= 1 && child_index_ == count)
            ? CreateChildPositionAt(count - 1)->CreatePositionAtEndOfAnchor()
            : CreateChildPositionAt(child_index_);
    text = child->AsTextPosition();
  } else {
    text = Clone();
  }
  // Each step goes one level down, so the loop ends at a leaf or a null
  // position.
  while (!text->IsNullPosition() && !text->IsLeaf()) {
    int remaining = text->text_offset_;
    const int count = text->AnchorChildCount();
    int index = 0;
    AXPositionInstance child = text->CreateChildPositionAt(0);
    // An only child is taken at once with the offset unchanged, since no earlier sibling has a
    // length to subtract.
    if (count > 1 && remaining >= 0) {
      while (true) {
        const int length = child->MaxTextOffsetInParent();
        // An unignored empty child at exactly this offset is chosen; the length tests below would
        // pass over it.
        if (length == 0 && remaining == 0 && !child->IsNullPosition() &&
            !child->GetAnchor()->IsIgnored()) {
          break;
        }
        if (remaining < length)
          break;
        // The affinity is read from this position and not from text, which is rebuilt as
        // downstream on each level. With lengths 5 and 3, offset 5 stays at the end of the first
        // child upstream and becomes offset 0 of the second downstream.
        if (affinity_ == TextAffinity::kUpstream && remaining == length)
          break;
        // The last child takes whatever remains, even if that is more than its length.
        if (index + 1 >= count)
          break;
        remaining -= length;
        ++index;
        child = text->CreateChildPositionAt(index);
        if (remaining < 0)
          break;
      }
    }
    if (child->IsNullPosition())
      return CreateNullPosition();
    // An embedded object's length in its parent can differ from the length of its own text. If it
    // takes up 1 character there and holds 12, a remaining offset of 1 means its end and becomes
    // 12.
    if (child->IsEmbeddedObjectInParent() && remaining == child->MaxTextOffsetInParent())
      remaining = child->MaxTextOffset();
    text = CreateTextPosition(*child->GetAnchor(), remaining, TextAffinity::kDownstream);
  }
  return text;
}

// The child position starts at the beginning of the child and has the same kind as this one. A
// leaf, an index out of range or a null child gives a null position.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateChildPositionAt(int child_index) const {
  if (IsNullPosition() || IsLeaf())
    return CreateNullPosition();
  if (child_index < 0 || child_index >= AnchorChildCount())
    return CreateNullPosition();
  AXNodeType* child = ChildAt(*GetAnchor(), child_index);
  if (!child)
    return CreateNullPosition();
  if (IsTextPosition())
    return CreateTextPosition(*child, 0, TextAffinity::kDownstream);
  return CreateTreePositionAtStartOfAnchor(*child);
}

// The direction matters only where the parent cannot express the exact place: forward goes past
// this anchor, backward goes before it, and kNone gives a null position.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateParentPosition(MoveDirection move_direction) const {
  if (IsNullPosition())
    return CreateNullPosition();
  AXNodeType* parent = Parent(*GetAnchor());
  if (!parent)
    return CreateNullPosition();

  if (IsTreePosition()) {
    int index;
    // A parent that is a leaf for tree positions has no usable child indexes, so only its start
    // and its end can be given.
    if (IsLeafNodeForTreePosition(*parent)) {
      index = (move_direction == MoveDirection::kForward || AtEndOfAnchor()) ? ChildCount(*parent)
                                                                             : BEFORE_TEXT;
    } else {
      // This index means before the anchor and the next one after it: at the end of child 2, the
      // parent position has index 3.
      index = AnchorIndexInParent();
      if (AtEndOfAnchor()) {
        ++index;
      } else {
        switch (move_direction) {
          case MoveDirection::kForward:
            if (!AtStartOfAnchor() && IsEmbeddedObjectInParent())
              ++index;
            break;
          case MoveDirection::kBackward:
            break;
          case MoveDirection::kNone:
            return CreateNullPosition();
        }
      }
    }
    return CreateTreePosition(*parent, index);
  }

  const int max_offset = MaxTextOffset();
  // An embedded object counts as one character in its parent, however long its own text is.
  const int length_in_parent = IsEmbeddedObjectInParent() ? 1 : max_offset;
  int parent_offset = AnchorTextOffsetInParent();
  TextAffinity parent_affinity = affinity_;
  // With equal lengths each offset has an exact counterpart: if the anchor starts at 5 in the
  // parent, offset 2 becomes 7, and the affinity still applies.
  if (max_offset > 0 && max_offset == length_in_parent) {
    parent_offset = SaturatedAdd(parent_offset, text_offset_);
  } else {
    // Here offsets do not map one to one. For an object of 12 characters at parent offset 5,
    // offset 12 gives 6 and offset 0 gives 5, while offset 4 gives 6 going forward and 5 going
    // backward. The old affinity described a place inside the object, so it is dropped.
    parent_affinity = TextAffinity::kDownstream;
    if (text_offset_ == max_offset) {
      parent_offset += length_in_parent;
    } else if (text_offset_ <= 0 || text_offset_ > max_offset) {
      // Before the anchor's text (or beyond it): the anchor's start.
    } else {
      switch (move_direction) {
        case MoveDirection::kForward:
          parent_offset += length_in_parent;
          break;
        case MoveDirection::kBackward:
          break;
        case MoveDirection::kNone:
          return CreateNullPosition();
      }
    }
  }
  AXPositionInstance result = CreateTextPosition(*parent, parent_offset, parent_affinity);
  // The end of this anchor can share its parent offset with the start of the next line. Upstream
  // affinity keeps the position at the end of its own line; downstream it would be read as the
  // next line.
  if (AtEndOfAnchor() && !result->AtStartOfAnchor() && !result->AtEndOfAnchor() &&
      result->AtStartOfLine()) {
    result->affinity_ = TextAffinity::kUpstream;
  } else if (!IsEmbeddedObjectInParent() && IsFollowedByGeneratedNewline()) {
    result->affinity_ = TextAffinity::kUpstream;
  }
  return result;
}

// Climbs one parent at a time, so the offset or index is adjusted on each level. If the ancestor
// is not on the path, the climb passes the root and ends in a null position; if it is the anchor
// already, the result is a plain copy.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAncestorPosition(const AXNodeType* ancestor,
                                                MoveDirection move_direction) const {
  if (!ancestor)
    return CreateNullPosition();
  AXPositionInstance position = Clone();
  while (!position->IsNullPosition() && position->GetAnchor() != ancestor)
    position = position->CreateParentPosition(move_direction);
  return position;
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::LowestCommonAnchor(const AXPosition& other) const {
  if (IsNullPosition() || other.IsNullPosition())
    return nullptr;
  if (GetAnchor() == other.GetAnchor())
    return GetAnchor();
  AncestorStack ours = GetAncestorAnchors();
  AncestorStack theirs = other.GetAncestorAnchors();
  AXNodeType* common = nullptr;
  // Both stacks are popped from the root down for as long as they agree, so the last match is the
  // deepest shared node. Positions whose roots differ share nothing and give nullptr.
  while (!ours.empty() && !theirs.empty() && ours.top() == theirs.top()) {
    common = ours.top();
    ours.pop();
    theirs.pop();
  }
  return common;
}

// Gives this position, not the other, as seen from the shared anchor. Without a shared anchor the
// result is null.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::LowestCommonAncestorPosition(const AXPosition& other,
                                                      MoveDirection move_direction) const {
  return CreateAncestorPosition(LowestCommonAnchor(other), move_direction);
}

// Changes the position in place, and only at the upper end: on a text of length 5, offset 9
// becomes 5, while a negative offset is left alone.
AX_POSITION_TEMPLATE
void AX_POSITION::SnapToMaxTextOffsetIfBeyond() {
  if (!IsTextPosition())
    return;
  const int max_offset = MaxTextOffset();
  if (text_offset_ > max_offset)
    text_offset_ = max_offset;
}

// ---------------------------------------------------------------------------
// Printed forms.

AX_POSITION_TEMPLATE
std::string AX_POSITION::ToString() const {
  std::string result;
  switch (kind_) {
    case AXPositionKind::NULL_POSITION:
      return "NullPosition";
    case AXPositionKind::TREE_POSITION: {
      std::string index = child_index_ == INVALID_INDEX ? "invalid"
                          : child_index_ == BEFORE_TEXT ? "before_text"
                                                        : base::NumberToString(child_index_);
      result = "TreePosition tree_id=" + tree_id_.ToString() +
               " anchor_id=" + base::NumberToString(anchor_id_) + " child_index=" + index;
      break;
    }
    case AXPositionKind::TEXT_POSITION: {
      std::string offset = text_offset_ == INVALID_OFFSET ? "invalid"
                                                          : base::NumberToString(text_offset_);
      result = "TextPosition anchor_id=" + base::NumberToString(anchor_id_) +
               " text_offset=" + offset + " affinity=" + ui::ToString(affinity_);
      break;
    }
  }
  // The annotation puts the character at the offset in angle brackets: "abc" gives a<b>c at offset
  // 1 and abc<> at offset 3. Offsets out of range get no annotation.
  if (IsTextPosition() && text_offset_ >= 0 && text_offset_ <= MaxTextOffset()) {
    const std::u16string text = GetText();
    const size_t offset = static_cast<size_t>(text_offset_);
    std::u16string annotated;
    if (offset < text.size()) {
      size_t length = 1;
      // A high surrogate followed by a low one is a single character in UTF-16. Both units go
      // inside the brackets, because splitting them would leave invalid halves for the conversion
      // to UTF-8.
      if (offset + 1 < text.size() && (text[offset] & 0xFC00) == 0xD800 &&
          (text[offset + 1] & 0xFC00) == 0xDC00) {
        length = 2;
      }
      annotated = text.substr(0, offset) + u"<" + text.substr(offset, length) + u">" +
                  text.substr(offset + length);
    } else {
      annotated = text + u"<>";
    }
    result += " annotated_text=" + base::UTF16ToUTF8(annotated);
  }
  return result;
}

// Adds details of the anchor and the tree to ToString(). Each part is printed only if its pointer
// is set, so this can be called on a null position.
AX_POSITION_TEMPLATE
std::string AX_POSITION::ToDebugString() const {
  std::ostringstream out;
  out << "* Position: " << ToString();
  if (AXNodeType* anchor = GetAnchor()) {
    out << "\n* Anchor node: " << *anchor;
    if (kind_ == AXPositionKind::TREE_POSITION) {
      out << "\n* AnchorChildCount(): " << AnchorChildCount()
          << "\n* IsLeaf(): " << (IsLeaf() ? 1 : 0);
    } else {
      out << "\n* TextOffset: " << text_offset_ << "\n* MaxTextOffset: " << MaxTextOffset();
    }
  }
  if (AXTreeManager* manager = GetManager())
    out << "\n* Tree: " << manager->GetTreeData().ToString();
  return out.str();
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

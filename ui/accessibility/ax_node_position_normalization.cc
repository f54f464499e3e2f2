// AXPosition: ignored, unignored, valid and DOM-selection positions,
// positions next to a character, generated newlines, and comparison.

#include "ui/accessibility/ax_node_position.h"

#include <utility>

#include "base/i18n/break_iterator.h"
#include "gfx/utf16_indexing.h"
#include "ui/accessibility/ax_node_position_internal.h"

namespace ui {

// ---------------------------------------------------------------------------
// Normalization.

AX_POSITION_TEMPLATE
bool AX_POSITION::IsIgnored() const {
  // A null position is never ignored, so callers such as AsUnignoredPosition must test for null
  // separately.
  if (IsNullPosition())
    return false;
  if (GetAnchor()->IsIgnored())
    return true;
  // An unignored anchor does not settle the matter for a position above the leaves. The content it
  // points at may still be ignored, so a text position is resolved down to its leaf and judged
  // there.
  if (kind_ == AXPositionKind::TEXT_POSITION) {
    if (IsLeaf())
      return false;
    return AsLeafTreePosition()->IsIgnored();
  }
  if (child_index_ == BEFORE_TEXT || IsLeaf())
    return false;
  // The leaf test above guarantees at least one child here. An index equal to the count means
  // "after the last child" and has no child of its own, so the last one is examined: with 3
  // children, index 3 looks at child 2.
  const int count = AnchorChildCount();
  AXPositionInstance child = CreateChildPositionAt(child_index_ == count ? count - 1 : child_index_);
  return child->IsNullPosition() || child->GetAnchor()->IsIgnored();
}

// Finds an unignored position near this one, and keeps its kind: text stays text, tree stays tree.
// The result is null when no unignored leaf lies in the direction given by the adjustment.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsUnignoredPosition(AXPositionAdjustmentBehavior adjustment) const {
  if (IsNullPosition() || !IsIgnored())
    return Clone();
  AXPositionInstance leaf = AsLeafTreePosition();
  // An unignored leaf means that only the anchor made this position ignored. The text itself is
  // still usable, so the position is raised to the nearest unignored ancestor instead of being
  // moved to other content. With no such ancestor, the leaf is used.
  if (IsTextPosition() && !IsLeafTextPosition() && !leaf->IsIgnored()) {
    AXPositionInstance parent = CreateParentPosition(MoveDirection::kForward);
    while (!parent->IsNullPosition() && parent->GetAnchor()->IsIgnored())
      parent = parent->CreateParentPosition(MoveDirection::kForward);
    if (!parent->IsNullPosition())
      return parent;
    return leaf->AsTextPosition();
  }
  // One leaf per step, so the loop ends at the edge of the content.
  while (!leaf->IsNullPosition() && leaf->IsIgnored()) {
    // Going backward, the position must land at the end of the earlier leaf, the point nearest to
    // where the search began.
    if (adjustment == AXPositionAdjustmentBehavior::kMoveBackward)
      leaf = leaf->CreatePreviousLeafTreePosition()->CreatePositionAtEndOfAnchor();
    else
      leaf = leaf->CreateNextLeafTreePosition();
  }
  return IsTextPosition() ? leaf->AsTextPosition() : std::move(leaf);
}

// Returns the node that stands in for the anchor when the anchor lies inside something treated as
// an empty object, or null if there is none. AsValidPosition uses it to lift positions out of such
// subtrees.
AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetEmptyObjectAncestorNode() const {
  AXNodeType* anchor = GetAnchor();
  if (!anchor)
    return nullptr;
  if (anchor->IsIgnored()) {
    // An ignored anchor is replaced only if its lowest unignored ancestor is itself an empty
    // object. A temporary text position is built because that test is a method of positions, not
    // of nodes.
    AXNodeType* ancestor = GetLowestUnignoredAncestor();
    if (ancestor &&
        CreateTextPosition(*ancestor, 0, TextAffinity::kDownstream)->IsInUnignoredEmptyObject()) {
      return ancestor;
    }
    return nullptr;
  }
  if (AXNodeType* select = anchor->GetCollapsedMenuListSelectAncestor())
    return select;
  // An unignored generic container with no unignored children is replaced by the text field around
  // it. Outside a text field this yields null, so the anchor stays.
  if (anchor->GetRole() == Role::kGenericContainer && UnignoredChildCount(*anchor) == 0)
    return anchor->GetTextFieldAncestor();
  return nullptr;
}

// Repairs a position whose offset or child index no longer fits its anchor, for example after the
// text became shorter. IsValid only reports such a mismatch.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsValidPosition() const {
  // A position whose anchor has disappeared also counts as null but still holds its old ids. A
  // fresh null position is returned because a clone would carry them along.
  if (IsNullPosition())
    return CreateNullPosition();
  AXNodeType* empty_ancestor = GetEmptyObjectAncestorNode();
  if (kind_ == AXPositionKind::TEXT_POSITION) {
    if (empty_ancestor) {
      // Offsets inside the replaced subtree mean nothing on the ancestor, so only two outcomes
      // remain: zero or less goes to its start, anything greater to its end.
      AXPositionInstance start =
          CreateTextPosition(*empty_ancestor, 0, TextAffinity::kDownstream);
      return text_offset_ <= 0 ? std::move(start) : start->CreatePositionAtEndOfAnchor();
    }
    AXPositionInstance copy = Clone();
    const int max_offset = MaxTextOffset();
    // Clamps into 0 to max_offset: with 5 units of text, offset 9 becomes 5. Affinity returns to
    // downstream at offset 0 and after a clamp, while other offsets in range keep theirs.
    if (text_offset_ <= 0) {
      copy->text_offset_ = 0;
      copy->affinity_ = TextAffinity::kDownstream;
    } else if (text_offset_ > max_offset) {
      copy->text_offset_ = max_offset;
      copy->affinity_ = TextAffinity::kDownstream;
    }
    return copy;
  }
  // A leaf goes through the same path as an empty object, because a tree position on a leaf has
  // just two valid indices, BEFORE_TEXT and the child count.
  if (!empty_ancestor && IsLeaf())
    empty_ancestor = GetAnchor();
  if (empty_ancestor) {
    const int index = child_index_ == BEFORE_TEXT
                          ? (IsLeafNodeForTreePosition(*empty_ancestor) ? BEFORE_TEXT : 0)
                          : ChildCount(*empty_ancestor);
    return CreateTreePosition(*empty_ancestor, index);
  }
  AXPositionInstance copy = Clone();
  const int count = AnchorChildCount();
  // BEFORE_TEXT is meaningful only on a leaf. On an anchor with children, the start is index 0.
  if (child_index_ == BEFORE_TEXT)
    copy->child_index_ = 0;
  else if (child_index_ > count)
    copy->child_index_ = count;
  return copy;
}

// Inline text boxes are raised to their parent, so the result is not anchored to one. Atomic text
// fields are returned as they are, without descending to a leaf inside them.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsDomSelectionPosition() const {
  if (IsNullPosition() || GetAnchor()->data().IsAtomicTextField())
    return Clone();
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->GetAnchorRole() == Role::kInlineTextBox)
    return leaf->CreateParentPosition(MoveDirection::kForward);
  return leaf;
}

AX_POSITION_TEMPLATE
std::unique_ptr<base::i18n::BreakIterator> AX_POSITION::GetGraphemeIterator() const {
  if (!IsLeafTextPosition())
    return nullptr;
  // The break iterator works on a view of the string it is given, so the text is kept in a member
  // instead of a local. The iterator is usable only while this position lives, and a further call
  // on the same position replaces the text beneath it.
  name_ = GetText();
  auto iterator = std::make_unique<base::i18n::BreakIterator>(
      name_, base::i18n::BreakIterator::BREAK_CHARACTER);
  if (!iterator->Init())
    return nullptr;
  return iterator;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionBeforeCharacter() const {
  return AsLeafTextPositionNextToCharacter(/*after_character=*/false);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionAfterCharacter() const {
  return AsLeafTextPositionNextToCharacter(/*after_character=*/true);
}

// Shared by the two methods above. "Before" looks forward for a character and "after" looks
// backward, so every edge, direction and affinity below is mirrored by the flag.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionNextToCharacter(bool after_character) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance leaf = AsLeafTextPosition();
  // A generated newline counts as the character sought. It belongs to no leaf's text, so the
  // position beside it is already the answer.
  if (after_character ? leaf->IsPrecededByGeneratedNewline()
                      : leaf->IsFollowedByGeneratedNewline()) {
    return leaf;
  }
  const auto at_edge = [](const AXPositionInstance& position, bool end) {
    return end ? position->AtEndOfAnchor() : position->AtStartOfAnchor();
  };
  const MoveDirection towards_character =
      after_character ? MoveDirection::kBackward : MoveDirection::kForward;
  AXPositionInstance text = AsTextPosition();
  // Affinity has to be set before descending to the leaf, so that the descent sees the side on
  // which the character is wanted.
  text->affinity_ = after_character ? TextAffinity::kUpstream : TextAffinity::kDownstream;
  text = text->AsLeafTextPosition();
  // No character on that side of this leaf: the adjacent leaf with text.
  if (text->IsIgnored() || at_edge(text, /*end=*/!after_character))
    return text->CreateAdjacentPositionAtAnchorWithText(towards_character);
  // The snapping loop below stops only at an edge or a boundary, so an offset outside the text has
  // to be rejected first.
  if (text->text_offset_ < 0 || text->text_offset_ > text->MaxTextOffset())
    return CreateNullPosition();
  // Snaps away from the character, onto the nearest grapheme boundary.
  const std::u16string content = text->GetText();
  // The iterator comes from the position that the loop moves. This works because the loop changes
  // only the offset, never the anchor, so the text stays the same.
  internal::LazyGraphemeBoundaries boundaries(text->IsLeafTextPosition(), content,
                                              [&text] { return text->GetGraphemeIterator(); });
  const int step = after_character ? 1 : -1;
  // Both tests are needed: an offset may not split a surrogate pair, nor a grapheme made of
  // several code points. For "e" plus a combining accent, offset 1 moves to 0 when looking before
  // a character and to 2 when looking after one.
  while (!at_edge(text, /*end=*/after_character) &&
         !(gfx::IsValidCodePointIndex(content, static_cast<size_t>(text->text_offset_)) &&
           boundaries.IsBoundary(static_cast<size_t>(text->text_offset_)))) {
    text->text_offset_ += step;
  }
  text->affinity_ = TextAffinity::kDownstream;
  return text;
}

// Reports whether a paragraph boundary right after this position acts as a newline that no node
// contains. This leaf must end a paragraph and the next leaf with text must start one. A real line
// break on either side rules it out, since it already supplies the newline.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsFollowedByGeneratedNewline() const {
  const bool suppress =
      g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter;
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  // With embedded characters suppressed, an empty object has no text, so it cannot border a
  // generated newline. The same holds for the neighbour below.
  if (suppress && leaf->IsInUnignoredEmptyObject())
    return false;
  if (leaf->affinity_ != TextAffinity::kDownstream)
    return false;
  if (leaf->GetAnchor()->IsLineBreak() || !leaf->AtEndOfParagraph())
    return false;
  AXPositionInstance next = leaf->CreateNextPositionAtAnchorWithText();
  if (next->IsNullPosition() || next->GetAnchor()->IsLineBreak())
    return false;
  if (suppress && next->IsInUnignoredEmptyObject())
    return false;
  return next->AtStartOfParagraph();
}

// Mirrors IsFollowedByGeneratedNewline, except that affinity is not examined and there is a
// fallback when no earlier text exists.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsPrecededByGeneratedNewline() const {
  const bool suppress =
      g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter;
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  if (suppress && leaf->IsInUnignoredEmptyObject())
    return false;
  if (leaf->GetAnchor()->IsLineBreak() || !leaf->AtStartOfParagraph())
    return false;
  AXPositionInstance previous = leaf->CreatePreviousPositionAtAnchorWithText();
  if (!previous->IsNullPosition()) {
    if ((suppress && previous->IsInUnignoredEmptyObject()) ||
        previous->GetAnchor()->IsLineBreak()) {
      return false;
    }
    return previous->AtEndOfParagraph();
  }
  // With no text before this leaf, the start of the content may still be followed by a generated
  // newline. It counts only if it lies strictly before this position; otherwise the position would
  // be preceded by itself.
  AXPositionInstance start = CreatePositionAtStartOfContent()->AsLeafTextPosition();
  std::optional<int> order = start->CompareTo(*this);
  return order && *order < 0 && start->IsFollowedByGeneratedNewline();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AllowsCharacterStopsOnGeneratedNewline() const {
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext)
    return true;
  return !IsInUnignoredEmptyObject();
}

// ---------------------------------------------------------------------------
// Comparison.

namespace {

// Orders two positions with equal offsets. At a soft line wrap, one offset names both the end of a
// line (upstream) and the start of the next (downstream), so upstream sorts first.
int CompareAffinity(TextAffinity ours, TextAffinity theirs) {
  if (ours == TextAffinity::kUpstream && theirs == TextAffinity::kDownstream)
    return -1;
  if (ours == TextAffinity::kDownstream && theirs == TextAffinity::kUpstream)
    return 1;
  return 0;
}

}  // namespace

// Negative means this position comes first, zero that they are equal, positive that it comes
// later; no value means they cannot be ordered. Only the sign carries meaning, as the size may be
// a gap between sibling indices or between offsets. Ordering by ancestors is tried first, and
// SlowCompareTo takes the cases this cannot settle.
AX_POSITION_TEMPLATE
std::optional<int> AX_POSITION::CompareTo(const AXPosition& other) const {
  const bool null = IsNullPosition();
  const bool other_null = other.IsNullPosition();
  if (null && other_null)
    return 0;
  if (null || other_null)
    return std::nullopt;
  if (GetAnchor() == other.GetAnchor() || IsIgnored() || other.IsIgnored())
    return SlowCompareTo(other);

  // Moving text positions next to the following character makes equivalent ones agree, such as the
  // end of one leaf and the start of the next when no newline lies between.
  AXPositionInstance ours =
      IsTextPosition() ? AsLeafTextPositionBeforeCharacter() : Clone();
  AXPositionInstance theirs =
      other.IsTextPosition() ? other.AsLeafTextPositionBeforeCharacter() : other.Clone();
  // Neither position has a character after it, so both count as the end of the content.
  if (ours->IsNullPosition() && theirs->IsNullPosition())
    return 0;
  if (ours->IsNullPosition() || theirs->IsNullPosition())
    return SlowCompareTo(other);

  AncestorStack our_ancestors = ours->GetAncestorAnchors();
  AncestorStack their_ancestors = theirs->GetAncestorAnchors();
  bool shared = false;
  // The root is on top of each stack, so popping equal entries walks down to where the two paths
  // part. Nothing shared means separate trees.
  while (!our_ancestors.empty() && !their_ancestors.empty() &&
         our_ancestors.top() == their_ancestors.top()) {
    shared = true;
    our_ancestors.pop();
    their_ancestors.pop();
  }
  if (!shared)
    return std::nullopt;
  // One anchor contains the other, so no pair of siblings is left to compare.
  if (our_ancestors.empty() || their_ancestors.empty())
    return SlowCompareTo(other);
  AXNodeType* our_child = our_ancestors.top();
  AXNodeType* their_child = their_ancestors.top();
  // The first differing ancestors are siblings, and their order decides: indices 2 and 5 give -3.
  const int difference = IndexInParent(*our_child) - IndexInParent(*their_child);
  // An embedded object can count as a single character in its parent, so a text position past its
  // start has no exact place there. Between direct neighbours the sibling order may then be
  // misleading, and offsets in the common ancestor are compared instead.
  if (difference == 1 || difference == -1) {
    auto embedded_inside = [](const AXPositionInstance& side, AXNodeType* child) {
      return side->IsTextPosition() && !side->AtStartOfAnchor() &&
             CreateTreePositionAtStartOfAnchor(*child)->IsEmbeddedObjectInParent();
    };
    if (embedded_inside(ours, our_child) || embedded_inside(theirs, their_child))
      return SlowCompareTo(other);
  }
  return difference;
}

// Brings both positions onto one anchor, then compares text offsets, or child indices where text
// cannot be used. It calls CompareTo nowhere, so the fallback cannot loop.
AX_POSITION_TEMPLATE
std::optional<int> AX_POSITION::SlowCompareTo(const AXPosition& other) const {
  const bool null = IsNullPosition();
  const bool other_null = other.IsNullPosition();
  if (null && other_null)
    return 0;
  if (null || other_null)
    return std::nullopt;

  auto compare_text = [](const AXPositionInstance& a,
                         const AXPositionInstance& b) -> std::optional<int> {
    if (a->IsNullPosition() || b->IsNullPosition())
      return std::nullopt;
    if (a->text_offset_ != b->text_offset_)
      return SaturatedDifference(a->text_offset_, b->text_offset_);
    return CompareAffinity(a->affinity_, b->affinity_);
  };
  auto compare_tree = [](const AXPositionInstance& a,
                         const AXPositionInstance& b) -> std::optional<int> {
    if (a->IsNullPosition() || b->IsNullPosition())
      return std::nullopt;
    return SaturatedDifference(a->child_index_, b->child_index_);
  };

  if (GetAnchor() == other.GetAnchor()) {
    if (IsTreePosition() && other.IsTreePosition())
      return SaturatedDifference(child_index_, other.child_index_);
    // A mixed pair is compared as text, since a child index and a text offset have no common
    // scale.
    return compare_text(AsTextPosition(), other.AsTextPosition());
  }

  AXNodeType* common = LowestCommonAnchor(other);
  if (!common)
    return std::nullopt;
  const bool either_text = IsTextPosition() || other.IsTextPosition();
  if (either_text) {
    // When one anchor contains the other, the containing position stays put and only the inner one
    // is raised, forward. In the text comparison after these two cases, both are raised backward.
    if (common == GetAnchor()) {
      return compare_text(AsTextPosition(), other.AsTextPosition()->CreateAncestorPosition(
                                                common, MoveDirection::kForward));
    }
    if (common == other.GetAnchor()) {
      return compare_text(
          AsTextPosition()->CreateAncestorPosition(common, MoveDirection::kForward),
          other.AsTextPosition());
    }
    if (IsTextPosition() && other.IsTextPosition()) {
      return compare_text(CreateAncestorPosition(common, MoveDirection::kBackward),
                          other.CreateAncestorPosition(common, MoveDirection::kBackward));
    }
  }
  AXPositionInstance ours = AsTreePosition();
  AXPositionInstance theirs = other.AsTreePosition();
  // Reached by two tree positions, or by a mixed pair with neither anchor above the other. In
  // separate branches only the branch matters, so each position first goes to its anchor's start.
  // Otherwise the index within an anchor could affect the result.
  if (common != GetAnchor() && common != other.GetAnchor()) {
    ours = ours->CreatePositionAtStartOfAnchor();
    theirs = theirs->CreatePositionAtStartOfAnchor();
  }
  return compare_tree(ours->CreateAncestorPosition(common, MoveDirection::kBackward),
                      theirs->CreateAncestorPosition(common, MoveDirection::kBackward));
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

// AXPosition: the word, sentence, line, paragraph, page and format
// boundaries at a position, and the predicates that abort moves.

#include "ui/accessibility/ax_node_position.h"

#include <algorithm>

#include "ax_base/ax_role_properties.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "ui/accessibility/ax_node_position_internal.h"

namespace ui {

namespace {

// Fallback for null positions, returned by reference. The vector is allocated once and never
// freed, so the reference stays valid and no destructor runs at exit.
const std::vector<int32_t>& EmptyOffsets() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>();
  return *offsets;
}

// Word starts of an empty object that stands for one character: its single word runs from offset 0
// to offset 1, the end that EmbeddedWordEnds() supplies.
const std::vector<int32_t>& EmbeddedWordStarts() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>{0};
  return *offsets;
}

const std::vector<int32_t>& EmbeddedWordEnds() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>{1};
  return *offsets;
}

// Linear search, so the list need not be sorted; an empty list gives false.
bool Contains(const std::vector<int32_t>& offsets, int offset) {
  return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

}  // namespace

// ---------------------------------------------------------------------------
// Boundaries at a position.

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordStartOffsets() const {
  if (IsNullPosition())
    return EmptyOffsets();
  // In this mode an empty object counts as a one-character word, and any word list on its node is
  // bypassed.
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext &&
      IsInUnignoredEmptyObject()) {
    return EmbeddedWordStarts();
  }
  // The result is a reference rather than a copy, so do not hold on to it while the node's
  // attributes can change.
  return GetAnchor()->GetIntListAttribute(IntListAttribute::kWordStarts);
}

// Takes the same null and empty-object branches as GetWordStartOffsets(), in the same order, so
// that starts and ends stay paired: an empty object gives {0} there and {1} here.
AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordEndOffsets() const {
  if (IsNullPosition())
    return EmptyOffsets();
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext &&
      IsInUnignoredEmptyObject()) {
    return EmbeddedWordEnds();
  }
  return GetAnchor()->GetIntListAttribute(IntListAttribute::kWordEnds);
}

// Static form that takes the position as an argument, so it can be used as a plain function
// pointer. The null check is left to the member it calls.
AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordStartOffsetsFunc(
    const AXPositionInstance& position) {
  return position->GetWordStartOffsets();
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordEndOffsetsFunc(
    const AXPositionInstance& position) {
  return position->GetWordEndOffsets();
}

// Has no member function behind it and no empty-object case, unlike the word lists: it checks for
// null itself and then reads the anchor's attribute.
AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetSentenceStartOffsetsFunc(
    const AXPositionInstance& position) {
  if (position->IsNullPosition())
    return EmptyOffsets();
  return position->GetAnchor()->GetIntListAttribute(IntListAttribute::kSentenceStarts);
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetSentenceEndOffsetsFunc(
    const AXPositionInstance& position) {
  if (position->IsNullPosition())
    return EmptyOffsets();
  return position->GetAnchor()->GetIntListAttribute(IntListAttribute::kSentenceEnds);
}

// The offsets are looked up on a leaf. The end of one leaf and the start of the next are the same
// place in the text, but a word start belongs to the character that follows, so the position is
// tied to that character. At the end of the anchor the plain conversion is used, because tying it
// forward could move it out of the anchor.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfWord() const {
  AXPositionInstance text =
      AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  // The leaf conversion can give a null position, which has no offset worth looking up.
  return text->IsTextPosition() && Contains(text->GetWordStartOffsets(), text->text_offset_);
}

// The mirror of AtStartOfWord(): a word end belongs to the character before it, so the position is
// tied backward, except at the start of the anchor, where that could move it into earlier text.
// With word ends {5} on "Hello", offset 5 matches and offset 4 does not.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfWord() const {
  AXPositionInstance text =
      AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  return text->IsTextPosition() && Contains(text->GetWordEndOffsets(), text->text_offset_);
}

// Normalized in the same way as AtStartOfWord(); only the offset list differs.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfSentence() const {
  AXPositionInstance text =
      AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  return text->IsTextPosition() &&
         Contains(GetSentenceStartOffsetsFunc(text), text->text_offset_);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfSentence() const {
  AXPositionInstance text =
      AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  return text->IsTextPosition() && Contains(GetSentenceEndOffsetsFunc(text), text->text_offset_);
}

// Returns 0 when there is no next node on the line, and also for a null position. The line tests
// below compare with 0 to find the last leaf of a line.
AX_POSITION_TEMPLATE
int32_t AX_POSITION::GetNextOnLineID() const {
  if (IsNullPosition())
    return 0;
  return GetAnchor()->GetIntAttribute(IntAttribute::kNextOnLineId);
}

AX_POSITION_TEMPLATE
int32_t AX_POSITION::GetPreviousOnLineID() const {
  if (IsNullPosition())
    return 0;
  return GetAnchor()->GetIntAttribute(IntAttribute::kPreviousOnLineId);
}

// Judges the whole text of the anchor, not the character at the offset: a box holding "a " gives
// false even when the position is at the space.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsInWhiteSpace() const {
  if (IsNullPosition())
    return false;
  if (GetAnchor()->IsLineBreak())
    return true;
  const std::u16string text = GetText();
  // all_of() is true for an empty range, so without the first test an anchor with no text would
  // count as white space.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
    return base::IsUnicodeWhitespace(static_cast<wchar_t>(c));
  });
}

// True only at the end of the last inline text box of a static text. The line tests use it to tell
// white space that ends a whole text from white space where a line wraps.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfTextSpan() const {
  if (GetAnchorRole() != Role::kInlineTextBox || !AtEndOfAnchor())
    return false;
  // The index is zero-based: the last of three boxes has index 2, and 2 + 1 equals the count of 3.
  if (AnchorIndexInParent() + 1 != GetAnchorSiblingCount())
    return false;
  AXNodeType* parent = Parent(*GetAnchor());
  return parent && parent->GetRole() == Role::kStaticText;
}

// A line starts either at the start of a leaf with nothing before it on its line, or just after
// the white space that ends the previous line.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfLine() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  // White space with no next node on its line closes that line, so its end is already the start of
  // the next one. White space that ends its text span is left out and goes through the ordinary
  // test below.
  if (text->AtEndOfAnchor() && !text->AtEndOfTextSpan() && text->IsInWhiteSpace() &&
      text->GetNextOnLineID() == 0) {
    return true;
  }
  if (text->GetPreviousOnLineID() != 0)
    return false;
  return text->AtStartOfAnchor();
}

// Decided on the leaf. A leaf without text is never a line end, so the search for one goes on to a
// leaf that has content.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfLine() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition() || text->MaxTextOffset() <= 0)
    return false;
  if (text->GetNextOnLineID() == 0) {
    // Trailing white space does not count as part of the line's content: when something precedes
    // it on the line, the line ends at the start of the white space, not after it. For "Hello"
    // followed by a box " ", that is offset 0 of the second box.
    if (text->IsInWhiteSpace() && text->GetPreviousOnLineID() != 0 && !text->AtEndOfTextSpan())
      return text->AtStartOfAnchor();
    return text->AtEndOfAnchor();
  }
  // The end of this leaf is the same place as the start of the next, so the next leaf decides. In
  // the example above, offset 5 of "Hello" is a line end because offset 0 of the white space is
  // one. Running out of leaves gives a null position, which answers false and stops the recursion.
  if (text->AtEndOfAnchor())
    return text->CreateNextLeafTextPosition()->AtEndOfLine();
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInLineBreakingObject() const {
  if (IsNullPosition())
    return false;
  return GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsLineBreakingObject);
}

// A tree position is judged by its anchor alone. A text position is taken to its leaf, where
// either the node is a line break or the character at the offset is a newline.
AX_POSITION_TEMPLATE
bool AX_POSITION::IsPointingToLineBreak() const {
  if (IsNullPosition())
    return false;
  if (IsTreePosition())
    return GetAnchor()->IsLineBreak();
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  if (leaf->GetAnchor()->IsLineBreak())
    return true;
  const std::u16string text = leaf->GetText();
  // The bounds test covers negative offsets and the end of the text, where there is no character
  // to read. In "a\nb", offset 1 gives true and offset 3 gives false.
  return leaf->text_offset_ >= 0 && static_cast<size_t>(leaf->text_offset_) < text.size() &&
         text[static_cast<size_t>(leaf->text_offset_)] == u'\n';
}

// Only one end of the move is tested, and swapping the direction swaps the end. For a paragraph
// start it is the end that comes earlier in the tree (move_to going back, move_from going
// forward); for a paragraph end it is the later one. Other boundaries never abort here.
AX_POSITION_TEMPLATE
bool AX_POSITION::MoveCrossesLineBreakingObject(TextBoundary boundary,
                                                const AXPosition& move_from,
                                                const AXPosition& move_to, AXMoveType,
                                                AXMoveDirection direction) {
  const bool previous = direction == AXMoveDirection::kPreviousInTree;
  const AXPosition* tested = nullptr;
  if (boundary == TextBoundary::kParagraphStart)
    tested = previous ? &move_to : &move_from;
  else if (boundary == TextBoundary::kParagraphEnd)
    tested = previous ? &move_from : &move_to;
  else
    return false;
  return tested->IsInLineBreakingObject() || tested->IsPointingToLineBreak();
}

// The boundary comes first in the parameter list so that BindRepeating() can fix it, leaving the
// four arguments that an abort predicate receives.
AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtParagraphBoundary(TextBoundary boundary, const AXPosition& move_from,
                                               const AXPosition& move_to, AXMoveType type,
                                               AXMoveDirection direction) {
  // An empty object forms a paragraph of its own, so moving into or out of one aborts.
  if (move_from.IsNullPosition() || move_to.IsNullPosition() ||
      move_from.IsInUnignoredEmptyObject() || move_to.IsInUnignoredEmptyObject()) {
    return true;
  }
  return MoveCrossesLineBreakingObject(boundary, move_from, move_to, type, direction);
}

// Shared by the paragraph and page tests. The position must be at the edge of its leaf, and one
// step beyond that edge must give a null position. That happens when the predicate aborts the step
// and also when there is no further leaf, so the first and last leaves of the content have
// boundaries too.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtLeafEdgeWhereMoveAborts(MoveDirection move_direction,
                                            const AbortMovePredicate& abort) const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  switch (move_direction) {
    case MoveDirection::kForward:
      return text->AtEndOfAnchor() && text->CreateNextLeafTextPosition(abort)->IsNullPosition();
    case MoveDirection::kBackward:
      return text->AtStartOfAnchor() &&
             text->CreatePreviousLeafTextPosition(abort)->IsNullPosition();
    // Without a direction there is no edge to test, so the answer is false.
    case MoveDirection::kNone:
      break;
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraph() const {
  return AtLeafEdgeWhereMoveAborts(
      MoveDirection::kBackward,
      base::BindRepeating(&AbortMoveAtParagraphBoundary, TextBoundary::kParagraphStart));
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfParagraph() const {
  return AtLeafEdgeWhereMoveAborts(
      MoveDirection::kForward,
      base::BindRepeating(&AbortMoveAtParagraphBoundary, TextBoundary::kParagraphEnd));
}

// Whether a page-breaking object is crossed depends on the kind of step, not on its direction.
AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtPageBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                          AXMoveType type, AXMoveDirection) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  const bool from_breaks =
      move_from.GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject);
  const bool to_breaks =
      move_to.GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject);
  switch (type) {
    case AXMoveType::kAncestor:
      // Going up leaves move_from, so only its flag matters; the ancestor contains it and is not
      // being entered.
      return from_breaks;
    case AXMoveType::kDescendant:
      // Going down enters move_to, so only its flag matters.
      return to_breaks;
    case AXMoveType::kSibling:
      return from_breaks && to_breaks;
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfPage() const {
  return AtLeafEdgeWhereMoveAborts(MoveDirection::kBackward,
                                   base::BindRepeating(&AbortMoveAtPageBoundary));
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfPage() const {
  return AtLeafEdgeWhereMoveAborts(MoveDirection::kForward,
                                   base::BindRepeating(&AbortMoveAtPageBoundary));
}

// Falls back one level only: if the anchor has no attributes set, its parent's are returned, even
// when those are unset as well.
AX_POSITION_TEMPLATE
AXTextAttributes AX_POSITION::GetTextAttributes() const {
  if (IsNullPosition())
    return AXTextAttributes();
  AXTextAttributes attributes = GetAnchor()->data().GetTextAttributes();
  if (attributes.IsUnset()) {
    AXPositionInstance parent = AsTreePosition()->CreateParentPosition(MoveDirection::kBackward);
    if (!parent->IsNullPosition())
      return parent->GetAnchor()->data().GetTextAttributes();
  }
  return attributes;
}

// A format changes at an empty object, at a change of role where either role is a format boundary,
// or where the text attributes of the two leaves differ. Two different roles that are not format
// boundaries are still compared by their attributes.
AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtFormatBoundary(const AXPosition& move_from,
                                            const AXPosition& move_to, AXMoveType,
                                            AXMoveDirection) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition() ||
      move_from.IsInUnignoredEmptyObject() || move_to.IsInUnignoredEmptyObject()) {
    return true;
  }
  const Role from_role = move_from.GetAnchorRole();
  const Role to_role = move_to.GetAnchorRole();
  if (from_role != to_role && (IsFormatBoundary(from_role) || IsFormatBoundary(to_role)))
    return true;
  return !(move_from.AsLeafTreePosition()->GetTextAttributes() ==
           move_to.AsLeafTreePosition()->GetTextAttributes());
}

// The order of the tests matters. The start of the content is reported before the ignored check,
// so an ignored first leaf still gives kContentStart, while other ignored positions give kNone.
AX_POSITION_TEMPLATE
AXBoundaryType AX_POSITION::GetFormatStartBoundaryType() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return AXBoundaryType::kNone;
  if (CreatePreviousLeafTreePosition(base::BindRepeating(&AbortMoveAtRootBoundary))
          ->IsNullPosition()) {
    return AXBoundaryType::kContentStart;
  }
  if (IsIgnored())
    return AXBoundaryType::kNone;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtFormatBoundary);
  AXPositionInstance position = Clone();
  // Steps back over ignored leaves until it reaches one that is not ignored or the predicate
  // aborts. A null result means that the format changed on the way, which makes this a unit
  // boundary.
  do {
    position = position->CreatePreviousLeafTreePosition(abort);
  } while (!position->IsNullPosition() && position->IsIgnored());
  return position->IsNullPosition() ? AXBoundaryType::kUnitBoundary : AXBoundaryType::kNone;
}

// Runs the same steps forward from the end of the anchor, with kContentEnd in place of
// kContentStart.
AX_POSITION_TEMPLATE
AXBoundaryType AX_POSITION::GetFormatEndBoundaryType() const {
  if (IsNullPosition() || !AtEndOfAnchor())
    return AXBoundaryType::kNone;
  if (CreateNextLeafTreePosition(base::BindRepeating(&AbortMoveAtRootBoundary))
          ->IsNullPosition()) {
    return AXBoundaryType::kContentEnd;
  }
  if (IsIgnored())
    return AXBoundaryType::kNone;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtFormatBoundary);
  AXPositionInstance position = Clone();
  do {
    position = position->CreateNextLeafTreePosition(abort);
  } while (!position->IsNullPosition() && position->IsIgnored());
  return position->IsNullPosition() ? AXBoundaryType::kUnitBoundary : AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfFormat() const {
  return GetFormatStartBoundaryType() != AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfFormat() const {
  return GetFormatEndBoundaryType() != AXBoundaryType::kNone;
}

// Aborts where the edge of an inline block is crossed at its start. The computed display value
// must be exactly "inline-block".
AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtStartOfInlineBlock(const AXPosition& move_from,
                                                const AXPosition& move_to, AXMoveType type,
                                                AXMoveDirection direction) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  auto inline_block = [](const AXPosition& position) {
    return position.GetAnchor()->GetStringAttribute(ax::wirram::StringAttribute::kDisplay) ==
           "inline-block";
  };
  // Going back, the block is left through its start, by a step to its ancestor or to a sibling, so
  // move_from is tested. Going forward, it is entered from a sibling or an ancestor, so move_to is
  // tested.
  if (direction == AXMoveDirection::kPreviousInTree) {
    return inline_block(move_from) &&
           (type == AXMoveType::kAncestor || type == AXMoveType::kSibling);
  }
  return inline_block(move_to) &&
         (type == AXMoveType::kDescendant || type == AXMoveType::kSibling);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfInlineBlock() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtStartOfInlineBlock);
  // The step is tried twice. The first try, without a predicate, proves that a previous leaf
  // exists; only then does a null result from the second mean that the inline block stopped it,
  // and not the start of the content.
  if (text->AtStartOfAnchor() && !text->CreatePreviousLeafTreePosition()->IsNullPosition() &&
      text->CreatePreviousLeafTreePosition(abort)->IsNullPosition()) {
    return true;
  }
  // The end of the leaf just before an inline block is the same place as the block's start, so it
  // counts too.
  if (text->AtEndOfAnchor() && !text->CreateNextLeafTreePosition()->IsNullPosition() &&
      text->CreateNextLeafTreePosition(abort)->IsNullPosition()) {
    return true;
  }
  return false;
}

// The static predicates from here on wrap the member tests. Those for words, sentences and pages
// reject ignored positions first; those for lines, paragraphs and formats pass the position
// straight on.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfWordPredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfWord();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfWordPredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfWord();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfSentencePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfSentence();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfSentencePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfSentence();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfLinePredicate(const AXPositionInstance& position) {
  return position->AtStartOfLine();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfLinePredicate(const AXPositionInstance& position) {
  return position->AtEndOfLine();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraphPredicate(const AXPositionInstance& position) {
  return position->AtStartOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfParagraphPredicate(const AXPositionInstance& position) {
  return position->AtEndOfParagraph();
}

// Skips paragraphs without content: a position on a line break, or in a line-breaking object with
// no text, is refused before the ordinary test, which would accept it when a paragraph starts
// there.
AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraphExcludingEmptyParagraphsPredicate(
    const AXPositionInstance& position) {
  if (position->IsPointingToLineBreak())
    return false;
  if (position->IsInLineBreakingObject() &&
      (position->GetAnchor()->IsEmptyLeaf() || position->GetText().empty())) {
    return false;
  }
  return position->AtStartOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfPagePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfPage();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfPagePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfPage();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfFormatPredicate(const AXPositionInstance& position) {
  return position->AtStartOfFormat();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfFormatPredicate(const AXPositionInstance& position) {
  return position->AtEndOfFormat();
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

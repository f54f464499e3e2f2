// AXPosition: moves by offset, character and text boundary, and the
// expansion of a position to the range of its enclosing boundary.

#include "ui/accessibility/ax_node_position.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/i18n/break_iterator.h"
#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_range.h"

namespace ui {

// ---------------------------------------------------------------------------
// Moves by text boundaries.

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtNextOffsetBoundary(
    MoveDirection move_direction, const BoundaryTextOffsetsFunc& get_offsets) const {
  // The line, format, paragraph and page moves pass a null callback, so for them this is a plain
  // copy and the search in CreateBoundaryPosition depends on leaf edges alone.
  if (IsNullPosition() || get_offsets.is_null())
    return Clone();
  AXPositionInstance text = AsTextPosition();
  // The offsets must be in ascending order, since both searches below are binary searches over
  // them.
  const std::vector<int32_t> offsets = get_offsets.Run(text);
  if (offsets.empty())
    return text;
  // This test comes after the two early returns, so kNone gives a null position only when there
  // are offsets to choose from.
  if (move_direction == MoveDirection::kNone)
    return CreateNullPosition();
  std::optional<int32_t> found;
  if (move_direction == MoveDirection::kForward) {
    // Strictly greater, so that a position already on an offset moves on. With offsets {0, 4, 9}
    // and a position at 4, forward gives 9.
    auto it = std::upper_bound(offsets.begin(), offsets.end(), text->text_offset_);
    if (it != offsets.end())
      found = *it;
  } else {
    // lower_bound finds the first offset not below the position, so the one before it is strictly
    // smaller. With {0, 4, 9} and a position at 4 it points at 4, and the result is 0.
    auto it = std::lower_bound(offsets.begin(), offsets.end(), text->text_offset_);
    if (it != offsets.begin())
      found = *(it - 1);
  }
  // With nothing further in this direction the offset and affinity stay as they were. The caller
  // then tests its condition again, fails, and goes on to another leaf.
  if (found) {
    text->text_offset_ = *found;
    text->affinity_ = TextAffinity::kDownstream;
  }
  return text;
}

// Picks the offset that a move meets first on entering a new leaf: the lowest when going forward,
// the highest when going backward. The position's own offset within the text plays no part, unlike
// in CreatePositionAtNextOffsetBoundary.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtFirstOffsetBoundary(
    MoveDirection move_direction, const BoundaryTextOffsetsFunc& get_offsets) const {
  // Without a callback the position stays on the edge of the leaf where the caller put it, and
  // that edge is what gets tested.
  if (IsNullPosition() || get_offsets.is_null())
    return Clone();
  AXPositionInstance text = AsTextPosition();
  const std::vector<int32_t> offsets = get_offsets.Run(text);
  switch (move_direction) {
    case MoveDirection::kNone:
      return CreateNullPosition();
    case MoveDirection::kForward:
      // A leaf without offsets is crossed to its far side, the end here and 0 when going backward,
      // so the next step of the search leaves it. With {0, 4, 9}, forward gives 0 and backward
      // gives 9.
      text->text_offset_ = offsets.empty() ? text->MaxTextOffset() : offsets.front();
      break;
    case MoveDirection::kBackward:
      text->text_offset_ = offsets.empty() ? 0 : offsets.back();
      break;
  }
  return text;
}

// The result for moves that may not leave their anchor. It starts from this position's own anchor,
// not from the place the search had reached, and skips ignored nodes in the direction of the move.
// kNone has no edge to go to and gives null.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::ClampToAnchorEdge(MoveDirection move_direction) const {
  switch (move_direction) {
    case MoveDirection::kForward:
      return CreatePositionAtEndOfAnchor()->AsUnignoredPosition(
          AXPositionAdjustmentBehavior::kMoveForward);
    case MoveDirection::kBackward:
      return CreatePositionAtStartOfAnchor()->AsUnignoredPosition(
          AXPositionAdjustmentBehavior::kMoveBackward);
    case MoveDirection::kNone:
      break;
  }
  return CreateNullPosition();
}

// Takes the same pair of predicates as CreateBoundaryEndPosition, so AX_BOUNDARY_MOVES can pass
// both to either one. Here the start predicate is used and the end predicate is left unnamed.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryStartPosition(AXMovementOptions options,
                                                     MoveDirection move_direction,
                                                     BoundaryConditionPredicate at_start_condition,
                                                     BoundaryConditionPredicate,
                                                     BoundaryTextOffsetsFunc get_offsets) const {
  return CreateBoundaryPosition(options, move_direction, at_start_condition, get_offsets,
                                /*end_edge=*/false);
}

// The mirror of CreateBoundaryStartPosition: the end predicate decides, and the search treats the
// end of a leaf as the edge where a boundary may sit.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryEndPosition(AXMovementOptions options,
                                                   MoveDirection move_direction,
                                                   BoundaryConditionPredicate,
                                                   BoundaryConditionPredicate at_end_condition,
                                                   BoundaryTextOffsetsFunc get_offsets) const {
  return CreateBoundaryPosition(options, move_direction, at_end_condition, get_offsets,
                                /*end_edge=*/true);
}

// The search behind the start and end moves. It works on leaf text positions: first the starting
// place, then offsets within that leaf, then one leaf after another. What it finds is converted
// back to this position's anchor and kind at the end. `at_boundary` has the last word;
// `get_offsets` only proposes places to test.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryPosition(AXMovementOptions options,
                                                MoveDirection move_direction,
                                                const BoundaryConditionPredicate& at_boundary,
                                                const BoundaryTextOffsetsFunc& get_offsets,
                                                bool end_edge) const {
  const auto at_edge = [end_edge](const AXPositionInstance& position) {
    return end_edge ? position->AtEndOfAnchor() : position->AtStartOfAnchor();
  };
  const auto to_edge = [end_edge](const AXPositionInstance& position) {
    return end_edge ? position->CreatePositionAtEndOfAnchor()
                    : position->CreatePositionAtStartOfAnchor();
  };
  // A boundary sits on this edge of a leaf, so only a move towards it can stop
  // there before leaving the leaf.
  const MoveDirection edge_direction =
      end_edge ? MoveDirection::kForward : MoveDirection::kBackward;

  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  AXPositionInstance text;
  // An end is judged by the text before the position and a start by the text after it, hence the
  // two conversions. At the anchor's own start (for ends) or end (for starts) the plain leaf
  // conversion is used instead.
  if (end_edge)
    text = AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  else
    text = AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  if (text->IsNullPosition())
    return text;
  // One step is taken before the first test, so that a boundary at the starting place is not
  // returned as the answer. If there is nowhere to step, kCrossBoundary gives null and both
  // stopping behaviours stay where they are.
  if (options.boundary_detection == AXBoundaryDetection::kDontCheckInitialPosition) {
    text = text->CreateAdjacentLeafTextPosition(move_direction);
    if (text->IsNullPosition()) {
      return options.boundary_behavior == AXBoundaryBehavior::kCrossBoundary
                 ? CreateNullPosition()
                 : Clone();
    }
  }
  bool found = at_boundary.Run(text);
  if (!found) {
    // Offsets in the current leaf are tried before leaving it. When `get_offsets` is null this
    // returns a copy, and the second test just repeats the first.
    text = text->CreatePositionAtNextOffsetBoundary(move_direction, get_offsets);
    found = at_boundary.Run(text);
  }
  // Without a direction the search cannot go on, and the loop below would have no way to choose a
  // neighbouring leaf.
  if (!found && move_direction == MoveDirection::kNone)
    return CreateNullPosition();
  // Each round moves to the boundary's edge of the leaf or on to another leaf,
  // so the loop ends at the edge of the content.
  while (!found) {
    // The near edge is tested before the leaf is left. Going back to a line start from offset 5,
    // the position goes to offset 0 and is tested there. If that fails, at_edge is true in the
    // next round and the move goes on to the previous leaf.
    if (move_direction == edge_direction && !at_edge(text)) {
      text = to_edge(text);
      found = at_boundary.Run(text);
      continue;
    }
    // Kept apart from `text`, which must still hold the last leaf reached when there is no further
    // one.
    AXPositionInstance candidate;
    if (move_direction == MoveDirection::kForward) {
      candidate = text->CreateNextLeafTextPosition(abort);
    } else {
      candidate = text->CreatePreviousLeafTextPosition(abort);
      // Going backward, the end of the previous leaf is the first place where an end can sit, so
      // the position is put there explicitly before offsets are looked up or the condition is
      // tested.
      if (end_edge)
        candidate = candidate->CreatePositionAtEndOfAnchor();
    }
    if (candidate->IsNullPosition()) {
      switch (options.boundary_behavior) {
        case AXBoundaryBehavior::kStopAtLastAnchorBoundary:
          // `text` is still in the last leaf reached. Its far edge in the direction of the move is
          // taken as the boundary without asking the predicate, and the conversions after the loop
          // still apply to it.
          text = move_direction == MoveDirection::kForward ? text->CreatePositionAtEndOfAnchor()
                                                           : text->CreatePositionAtStartOfAnchor();
          found = true;
          continue;
        case AXBoundaryBehavior::kStopAtAnchorBoundary:
          // Running out of leaves means no boundary was found inside the anchor either, so the
          // search result is dropped in favour of the anchor's own edge.
          return ClampToAnchorEdge(move_direction);
        case AXBoundaryBehavior::kCrossBoundary:
          return CreateNullPosition();
      }
    }
    text = candidate->CreatePositionAtFirstOffsetBoundary(move_direction, get_offsets);
    found = at_boundary.Run(text);
  }

  // When the lowest common anchor is this position's anchor, the boundary lies within its subtree
  // and can be expressed as an offset in it. Otherwise the move has left the anchor:
  // kStopAtAnchorBoundary goes back to its edge, and the other behaviours keep the leaf position
  // in the other node.
  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor()) {
    text = text->CreateAncestorPosition(common, move_direction);
  } else if (options.boundary_behavior == AXBoundaryBehavior::kStopAtAnchorBoundary) {
    return ClampToAnchorEdge(move_direction);
  }
  // Where a line wraps, one offset names both the end of a line and the start of the next, and
  // affinity tells them apart. If a line wraps after offset 6, upstream 6 is the end of the first
  // line and downstream 6 the start of the second, so a start must be downstream.
  if (!end_edge) {
    text->affinity_ = TextAffinity::kDownstream;
  } else if (text->affinity_ == TextAffinity::kUpstream) {
    // An end keeps its upstream affinity only where it ends a wrapped line.
    AXPositionInstance downstream = text->CloneWithDownstreamAffinity();
    if (downstream->AtStartOfAnchor() || downstream->AtEndOfAnchor() ||
        !downstream->AtStartOfLine()) {
      text->affinity_ = TextAffinity::kDownstream;
    }
  }
  // The answer has the same kind as the position it was asked of. This comes after the affinity
  // has been settled, as that work is done on the text position.
  if (IsTreePosition())
    text = text->AsTreePosition();
  // Unignored towards the inside of the unit first, outwards as a last resort.
  const AXPositionAdjustmentBehavior inwards = end_edge
                                                   ? AXPositionAdjustmentBehavior::kMoveBackward
                                                   : AXPositionAdjustmentBehavior::kMoveForward;
  AXPositionInstance result = text->AsUnignoredPosition(inwards);
  // Only kStopAtLastAnchorBoundary tries the other direction. The other behaviours return null
  // when the inward adjustment finds no unignored position.
  if (result->IsNullPosition() &&
      options.boundary_behavior == AXBoundaryBehavior::kStopAtLastAnchorBoundary) {
    result = text->AsUnignoredPosition(end_edge ? AXPositionAdjustmentBehavior::kMoveForward
                                                : AXPositionAdjustmentBehavior::kMoveBackward);
  }
  return result;
}

// Defines the four moves of one unit: next and previous, to its start and to its end. Both
// predicates go to each helper, which picks its own. The offset arguments are expressions pasted
// into the bodies, so a callback is built on each call.
#define AX_BOUNDARY_MOVES(Unit, StartPredicate, EndPredicate, StartOffsets, EndOffsets)      \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreateNext##Unit##StartPosition(AXMovementOptions options) const { \
    return CreateBoundaryStartPosition(options, MoveDirection::kForward,                     \
                                       base::BindRepeating(&StartPredicate),                 \
                                       base::BindRepeating(&EndPredicate), StartOffsets);    \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreatePrevious##Unit##StartPosition(AXMovementOptions options)     \
      const {                                                                                \
    return CreateBoundaryStartPosition(options, MoveDirection::kBackward,                    \
                                       base::BindRepeating(&StartPredicate),                 \
                                       base::BindRepeating(&EndPredicate), StartOffsets);    \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreateNext##Unit##EndPosition(AXMovementOptions options) const {   \
    return CreateBoundaryEndPosition(options, MoveDirection::kForward,                       \
                                     base::BindRepeating(&StartPredicate),                   \
                                     base::BindRepeating(&EndPredicate), EndOffsets);        \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreatePrevious##Unit##EndPosition(AXMovementOptions options)       \
      const {                                                                                \
    return CreateBoundaryEndPosition(options, MoveDirection::kBackward,                      \
                                     base::BindRepeating(&StartPredicate),                   \
                                     base::BindRepeating(&EndPredicate), EndOffsets);        \
  }

// Words and sentences can begin and end in the middle of a leaf, so they supply offset functions.
// The other units pass null callbacks, which limits their search to the starting place and the
// edges of leaves.
AX_BOUNDARY_MOVES(Word, AtStartOfWordPredicate, AtEndOfWordPredicate,
                  base::BindRepeating(&GetWordStartOffsetsFunc),
                  base::BindRepeating(&GetWordEndOffsetsFunc))
AX_BOUNDARY_MOVES(Sentence, AtStartOfSentencePredicate, AtEndOfSentencePredicate,
                  base::BindRepeating(&GetSentenceStartOffsetsFunc),
                  base::BindRepeating(&GetSentenceEndOffsetsFunc))
AX_BOUNDARY_MOVES(Line, AtStartOfLinePredicate, AtEndOfLinePredicate, BoundaryTextOffsetsFunc(),
                  BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Format, AtStartOfFormatPredicate, AtEndOfFormatPredicate,
                  BoundaryTextOffsetsFunc(), BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Paragraph, AtStartOfParagraphPredicate, AtEndOfParagraphPredicate,
                  BoundaryTextOffsetsFunc(), BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Page, AtStartOfPagePredicate, AtEndOfPagePredicate, BoundaryTextOffsetsFunc(),
                  BoundaryTextOffsetsFunc())

#undef AX_BOUNDARY_MOVES

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextParagraphStartPositionSkippingEmptyParagraphs(
    AXMovementOptions options) const {
  // The predicate fills both slots, but CreateBoundaryStartPosition reads just the first.
  return CreateBoundaryStartPosition(
      options, MoveDirection::kForward,
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate),
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate));
}

// Differs from the plain paragraph start move in its predicate alone; the search, the stopping
// rules and the conversion back are those of CreateBoundaryPosition.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousParagraphStartPositionSkippingEmptyParagraphs(
    AXMovementOptions options) const {
  return CreateBoundaryStartPosition(
      options, MoveDirection::kBackward,
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate),
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate));
}

// Moves over one grapheme cluster rather than one code unit. The step is made on a leaf text
// position, and the result is then converted back to this anchor and to this position's kind.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextCharacterPosition(AXMovementOptions options) const {
  const AXBoundaryBehavior stop = options.boundary_behavior;
  if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary && AtEndOfAnchor())
    return Clone();
  AXPositionInstance text = AsLeafTextPositionBeforeCharacter();
  // No leaf position with a character ahead means nothing to move over: kCrossBoundary reports
  // that as null, the stopping behaviours stay put.
  if (text->IsNullPosition())
    return stop == AXBoundaryBehavior::kCrossBoundary ? CreateNullPosition() : Clone();
  // A generated newline is not part of the leaf's text, so no offset can step over it. The move
  // goes to the next anchor with text, and that position is returned as it is, without the
  // conversions below.
  if (text->IsFollowedByGeneratedNewline())
    return CreateNextPositionAtAnchorWithText();
  // The starting place already counts as a character boundary when the conversion to a leaf left
  // it at an equal position. A comparison without an answer does not count as equal, and the move
  // goes ahead.
  if (options.boundary_detection == AXBoundaryDetection::kCheckInitialPosition &&
      stop == AXBoundaryBehavior::kStopAtAnchorBoundary && !AtEndOfAnchor()) {
    std::optional<int> order = text->CompareTo(*CloneWithDownstreamAffinity());
    if (order && *order == 0)
      return Clone();
  }
  // The lambda refers to `text` itself, so `text` must not be replaced before the loop has
  // finished asking for boundaries.
  internal::LazyGraphemeBoundaries boundaries(text->IsLeafTextPosition(), text->GetText(),
                                              [&text] { return text->GetGraphemeIterator(); });
  const int max_offset = text->MaxTextOffset();
  // For an "e" followed by a combining accent, offset 1 is inside the cluster and the loop goes on
  // to 2. The end of the text is a boundary too, so the loop never passes `max_offset`, and a
  // position already there does not move.
  while (text->text_offset_ < max_offset) {
    ++text->text_offset_;
    if (boundaries.IsBoundary(static_cast<size_t>(text->text_offset_)))
      break;
  }
  // A character found in a leaf outside this anchor is out of reach for kStopAtAnchorBoundary,
  // which takes the anchor's end instead. The other behaviours return the leaf position itself.
  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor())
    text = text->CreateAncestorPosition(common, MoveDirection::kForward);
  else if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary)
    return CreatePositionAtEndOfAnchor();
  text->affinity_ = TextAffinity::kDownstream;
  if (IsTreePosition())
    text = text->AsTreePosition();
  return text;
}

// The mirror of CreateNextCharacterPosition, built on the leaf position after a character, so that
// the text to move over lies before the offset.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousCharacterPosition(AXMovementOptions options) const {
  const AXBoundaryBehavior stop = options.boundary_behavior;
  if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary && AtStartOfAnchor())
    return Clone();
  AXPositionInstance text = AsLeafTextPositionAfterCharacter();
  if (text->IsNullPosition())
    return stop == AXBoundaryBehavior::kCrossBoundary ? CreateNullPosition() : Clone();
  // Unlike in the forward move, the position before a generated newline still goes through the
  // anchor check, the affinity reset and the tree conversion below.
  if (text->IsPrecededByGeneratedNewline()) {
    text = CreatePreviousPositionAtAnchorWithText();
  } else {
    if (options.boundary_detection == AXBoundaryDetection::kCheckInitialPosition &&
        stop == AXBoundaryBehavior::kStopAtAnchorBoundary && !AtStartOfAnchor()) {
      // Equality under either affinity counts as standing on a boundary here, where the forward
      // move compares with the downstream one alone.
      std::optional<int> upstream = text->CompareTo(*CloneWithUpstreamAffinity());
      std::optional<int> downstream = text->CompareTo(*CloneWithDownstreamAffinity());
      if ((upstream && *upstream == 0) || (downstream && *downstream == 0))
        return Clone();
    }
    internal::LazyGraphemeBoundaries boundaries(text->IsLeafTextPosition(), text->GetText(),
                                                [&text] { return text->GetGraphemeIterator(); });
    // In "a" followed by a surrogate pair, a move from offset 3 passes 2, which would split the
    // pair, and stops at 1. Offset 0 is a boundary, so the loop cannot go below it.
    while (text->text_offset_ > 0) {
      --text->text_offset_;
      if (boundaries.IsBoundary(static_cast<size_t>(text->text_offset_)))
        break;
    }
  }
  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor())
    text = text->CreateAncestorPosition(common, MoveDirection::kBackward);
  else if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary)
    return CreatePositionAtStartOfAnchor();
  text->affinity_ = TextAffinity::kDownstream;
  if (IsTreePosition())
    text = text->AsTreePosition();
  return text;
}

// Maps a boundary and a direction to one of the moves above. Each StartOrEnd boundary goes to the
// next end when moving forward and to the previous start when moving backward, so repeated moves
// follow the outer side of each unit.
AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtTextBoundary(TextBoundary boundary,
                                                      MoveDirection direction,
                                                      AXMovementOptions options) const {
  // Needed before `forward` is computed, which would otherwise treat kNone as backward.
  if (direction == MoveDirection::kNone)
    return CreateNullPosition();
  const bool forward = direction == MoveDirection::kForward;
  switch (boundary) {
    case TextBoundary::kCharacter:
      return forward ? CreateNextCharacterPosition(options)
                     : CreatePreviousCharacterPosition(options);
    case TextBoundary::kFormatEnd:
      return forward ? CreateNextFormatEndPosition(options)
                     : CreatePreviousFormatEndPosition(options);
    case TextBoundary::kFormatStart:
      return forward ? CreateNextFormatStartPosition(options)
                     : CreatePreviousFormatStartPosition(options);
    case TextBoundary::kFormatStartOrEnd:
      return forward ? CreateNextFormatEndPosition(options)
                     : CreatePreviousFormatStartPosition(options);
    case TextBoundary::kLineEnd:
      return forward ? CreateNextLineEndPosition(options) : CreatePreviousLineEndPosition(options);
    case TextBoundary::kLineStart:
      return forward ? CreateNextLineStartPosition(options)
                     : CreatePreviousLineStartPosition(options);
    case TextBoundary::kLineStartOrEnd:
      return forward ? CreateNextLineEndPosition(options)
                     : CreatePreviousLineStartPosition(options);
    // Goes straight to an edge of this anchor without a search, so `options` has no influence: a
    // position already on that edge stays there.
    case TextBoundary::kObject:
      return forward ? CreatePositionAtEndOfAnchor() : CreatePositionAtStartOfAnchor();
    case TextBoundary::kPageEnd:
      return forward ? CreateNextPageEndPosition(options) : CreatePreviousPageEndPosition(options);
    case TextBoundary::kPageStart:
      return forward ? CreateNextPageStartPosition(options)
                     : CreatePreviousPageStartPosition(options);
    case TextBoundary::kPageStartOrEnd:
      return forward ? CreateNextPageEndPosition(options)
                     : CreatePreviousPageStartPosition(options);
    case TextBoundary::kParagraphEnd:
      return forward ? CreateNextParagraphEndPosition(options)
                     : CreatePreviousParagraphEndPosition(options);
    case TextBoundary::kParagraphStart:
      return forward ? CreateNextParagraphStartPosition(options)
                     : CreatePreviousParagraphStartPosition(options);
    case TextBoundary::kParagraphStartOrEnd:
      return forward ? CreateNextParagraphEndPosition(options)
                     : CreatePreviousParagraphStartPosition(options);
    case TextBoundary::kParagraphStartSkippingEmptyParagraphs:
      return forward ? CreateNextParagraphStartPositionSkippingEmptyParagraphs(options)
                     : CreatePreviousParagraphStartPositionSkippingEmptyParagraphs(options);
    case TextBoundary::kSentenceEnd:
      return forward ? CreateNextSentenceEndPosition(options)
                     : CreatePreviousSentenceEndPosition(options);
    case TextBoundary::kSentenceStart:
      return forward ? CreateNextSentenceStartPosition(options)
                     : CreatePreviousSentenceStartPosition(options);
    case TextBoundary::kSentenceStartOrEnd:
      return forward ? CreateNextSentenceEndPosition(options)
                     : CreatePreviousSentenceStartPosition(options);
    // Like kObject, this ignores `options`, but it goes to the edges of the whole content instead
    // of the anchor's.
    case TextBoundary::kWebPage:
      return forward ? CreatePositionAtEndOfContent() : CreatePositionAtStartOfContent();
    case TextBoundary::kWordEnd:
      return forward ? CreateNextWordEndPosition(options) : CreatePreviousWordEndPosition(options);
    case TextBoundary::kWordStart:
      return forward ? CreateNextWordStartPosition(options)
                     : CreatePreviousWordStartPosition(options);
    case TextBoundary::kWordStartOrEnd:
      return forward ? CreateNextWordEndPosition(options)
                     : CreatePreviousWordStartPosition(options);
    // There is no default label, so a value that matches no case also ends in the null position
    // below.
    case TextBoundary::kNone:
      break;
  }
  return CreateNullPosition();
}

// Finds one side of the range from this position, then the other side by moving the opposite way
// from the first. For a position already on a boundary, the side looked for first decides which
// unit is taken: in "abc def ghi" at offset 4 with kWordStart, left first gives 4 to 8, and
// otherwise 0 to 4.
AX_POSITION_TEMPLATE
typename AX_POSITION::AXRangeType AX_POSITION::ExpandToEnclosingTextBoundary(
    TextBoundary boundary, AXRangeExpandBehavior expand_behavior) const {
  const bool web_page = boundary == TextBoundary::kWebPage;
  const AXMovementOptions first_options =
      web_page ? AXMovementOptions(AXBoundaryBehavior::kCrossBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition)
               : AXMovementOptions(AXBoundaryBehavior::kStopAtAnchorBoundary,
                                   AXBoundaryDetection::kCheckInitialPosition);
  // The second move must not accept its starting place, which is the boundary the first move has
  // just found; the range would collapse to nothing. In "abc" at offset 1 with kCharacter and left
  // first, the first move stays at 1 and the second goes to 2.
  const AXMovementOptions second_options =
      web_page ? AXMovementOptions(AXBoundaryBehavior::kCrossBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition)
               : AXMovementOptions(AXBoundaryBehavior::kStopAtAnchorBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition);
  const bool left_first = expand_behavior == AXRangeExpandBehavior::kLeftFirst;
  AXPositionInstance first = CreatePositionAtTextBoundary(
      boundary, left_first ? MoveDirection::kBackward : MoveDirection::kForward, first_options);
  AXPositionInstance second = first->CreatePositionAtTextBoundary(
      boundary, left_first ? MoveDirection::kForward : MoveDirection::kBackward, second_options);
  // The sides are put in text order whichever was found first: the result of the backward move is
  // the range's first position and that of the forward move its second.
  if (left_first)
    return AXRangeType(std::move(first), std::move(second));
  return AXRangeType(std::move(second), std::move(first));
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

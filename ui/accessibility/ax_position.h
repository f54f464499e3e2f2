#ifndef UI_ACCESSIBILITY_AX_POSITION_H_
#define UI_ACCESSIBILITY_AX_POSITION_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_text_attributes.h"
#include "ax_base/ax_tree_id.h"
#include "base/containers/circular_deque.h"
#include "base/functional/callback.h"
#include "ui/accessibility/ax_export.h"

namespace base::i18n {
class BreakIterator;
}

namespace ui {

class AXTreeManager;
template <class AXPositionType>
class AXRange;

enum class AXPositionKind : int32_t { NULL_POSITION = 0, TREE_POSITION = 1, TEXT_POSITION = 2 };
AX_EXPORT std::string ToString(AXPositionKind kind);

// How a child that is an embedded object shows in its parent's text.
enum class AXEmbeddedObjectBehavior : int32_t {
  // As one U+FFFC character; the text of an anchor is its hypertext.
  kExposeCharacterForHypertext = 0,
  // Not at all; the text of an anchor is its text content.
  kSuppressCharacter = 1,
};

// Process-wide; read by text content and every position operation.
AX_EXPORT extern AXEmbeddedObjectBehavior g_ax_embedded_object_behavior;

// Sets the behaviour for its lifetime, then restores the previous one.
class AX_EXPORT ScopedAXEmbeddedObjectBehaviorSetter {
 public:
  explicit ScopedAXEmbeddedObjectBehaviorSetter(AXEmbeddedObjectBehavior behavior);
  ScopedAXEmbeddedObjectBehaviorSetter(const ScopedAXEmbeddedObjectBehaviorSetter&) = delete;
  ScopedAXEmbeddedObjectBehaviorSetter& operator=(const ScopedAXEmbeddedObjectBehaviorSetter&) =
      delete;
  ~ScopedAXEmbeddedObjectBehaviorSetter();

 private:
  AXEmbeddedObjectBehavior prev_behavior_;
};

// Which way a position on an ignored node is moved.
enum class AXPositionAdjustmentBehavior : int32_t { kMoveBackward = 0, kMoveForward = 1 };

// One step of a walk between anchors.
enum class AXMoveType : int32_t { kAncestor = 0, kDescendant = 1, kSibling = 2 };
enum class AXMoveDirection : int32_t { kNextInTree = 0, kPreviousInTree = 1 };

// What a move does at the edge of an anchor and of the content.
enum class AXBoundaryBehavior : int32_t {
  kCrossBoundary = 0,
  kStopAtAnchorBoundary = 1,
  kStopAtLastAnchorBoundary = 2,
};
// Whether the starting position may itself be the answer.
enum class AXBoundaryDetection : int32_t {
  kCheckInitialPosition = 0,
  kDontCheckInitialPosition = 1,
};
struct AXMovementOptions {
  AXMovementOptions(AXBoundaryBehavior boundary, AXBoundaryDetection detection)
      : boundary_behavior(boundary), boundary_detection(detection) {}
  AXBoundaryBehavior boundary_behavior;
  AXBoundaryDetection boundary_detection;
};

enum class AXBoundaryType : int32_t {
  kNone = 0,
  kUnitBoundary = 1,
  kContentStart = 2,
  kContentEnd = 3,
};

enum class AXRangeExpandBehavior : int32_t { kLeftFirst = 0, kRightFirst = 1 };

// A point in an accessibility tree: between the children of a node (tree
// position) or in the text of a node (text position). The anchor is named by
// tree id and node id and looked up on every use, so a position stays safe
// across tree updates: once its anchor is gone it answers as a null position.
// Every conversion and move returns a new position; absence is a null
// position, never a null pointer.
template <class AXPositionType, class AXNodeType>
class AX_EXPORT AXPosition {
 public:
  using AXPositionInstance = std::unique_ptr<AXPosition<AXPositionType, AXNodeType>>;
  using AXRangeType = AXRange<AXPosition<AXPositionType, AXNodeType>>;
  using BoundaryConditionPredicate = base::RepeatingCallback<bool(const AXPositionInstance&)>;
  using BoundaryTextOffsetsFunc =
      base::RepeatingCallback<const std::vector<int32_t>&(const AXPositionInstance&)>;
  using AbortMovePredicate =
      base::RepeatingCallback<bool(const AXPosition&, const AXPosition&, AXMoveType,
                                   AXMoveDirection)>;

  static constexpr int BEFORE_TEXT = -1;
  static constexpr int INVALID_INDEX = -2;
  static constexpr int INVALID_OFFSET = -1;

  // A plain record of the six fields; the tree id in its text form, at most
  // 32 characters, always NUL-terminated.
  struct SerializedPosition {
    AXPositionKind kind;
    int32_t anchor_id;
    int32_t child_index;
    int32_t text_offset;
    ax::wirram::TextAffinity affinity;
    char tree_id[33];
  };

  static AXPositionInstance CreateNullPosition();
  static AXPositionInstance CreateTreePosition(const AXNodeType& anchor, int child_index);
  static AXPositionInstance CreateTreePositionAtStartOfAnchor(const AXNodeType& anchor);
  static AXPositionInstance CreateTreePositionAtEndOfAnchor(const AXNodeType& anchor);
  static AXPositionInstance CreateTextPosition(const AXNodeType& anchor, int text_offset,
                                               ax::wirram::TextAffinity affinity);
  static AXPositionInstance Unserialize(const SerializedPosition& serialization);

  virtual ~AXPosition();
  virtual AXPositionInstance Clone() const = 0;

  AXPosition& operator=(const AXPosition& other);
  void swap(AXPosition& other);

  SerializedPosition Serialize() const;
  std::string ToString() const;
  std::string ToDebugString() const;

  AXPositionKind kind() const { return kind_; }
  const AXTreeID& tree_id() const { return tree_id_; }
  int32_t anchor_id() const { return anchor_id_; }
  int child_index() const { return child_index_; }
  int text_offset() const { return text_offset_; }
  ax::wirram::TextAffinity affinity() const { return affinity_; }

  AXNodeType* GetAnchor() const;
  AXTreeManager* GetManager() const;
  ax::wirram::Role GetRole() const;

  bool IsNullPosition() const;
  bool IsTreePosition() const;
  bool IsTextPosition() const;
  bool IsLeaf() const;
  bool IsLeafTreePosition() const;
  bool IsLeafTextPosition() const;
  bool IsValid() const;
  bool IsIgnored() const;
  bool AtStartOfAnchor() const;
  bool AtEndOfAnchor() const;

  static bool IsEmptyObject(const AXNodeType& node);
  static bool IsLeafNodeForTreePosition(const AXNodeType& node);
  bool IsInEmptyObject() const;
  bool IsInUnignoredEmptyObject() const;
  bool IsInTextObject() const;
  bool IsInWhiteSpace() const;
  bool IsPointingToLineBreak() const;
  int GetAnchorSiblingCount() const;

  int MaxTextOffset(AXEmbeddedObjectBehavior behavior = g_ax_embedded_object_behavior) const;
  std::u16string GetText(AXEmbeddedObjectBehavior behavior = g_ax_embedded_object_behavior) const;

  // Text boundaries at this position.
  bool AtStartOfWord() const;
  bool AtEndOfWord() const;
  bool AtStartOfSentence() const;
  bool AtEndOfSentence() const;
  bool AtStartOfLine() const;
  bool AtEndOfLine() const;
  bool AtStartOfParagraph() const;
  bool AtEndOfParagraph() const;
  bool AtStartOfPage() const;
  bool AtEndOfPage() const;
  bool AtStartOfFormat() const;
  bool AtEndOfFormat() const;
  AXBoundaryType GetFormatStartBoundaryType() const;
  AXBoundaryType GetFormatEndBoundaryType() const;
  bool AtStartOfInlineBlock() const;
  bool AtStartOfAXTree() const;
  bool AtEndOfAXTree() const;
  bool AtStartOfContent() const;
  bool AtEndOfContent() const;

  // Paragraph breaks implied between leaves but absent from the text.
  bool IsFollowedByGeneratedNewline() const;
  bool IsPrecededByGeneratedNewline() const;
  bool AllowsCharacterStopsOnGeneratedNewline() const;

  // Conversions.
  AXPositionInstance CloneWithDownstreamAffinity() const;
  AXPositionInstance CloneWithUpstreamAffinity() const;
  AXPositionInstance AsTreePosition() const;
  AXPositionInstance AsTextPosition() const;
  AXPositionInstance AsLeafTreePosition() const;
  AXPositionInstance AsLeafTextPosition() const;
  AXPositionInstance AsLeafTextPositionBeforeCharacter() const;
  AXPositionInstance AsLeafTextPositionAfterCharacter() const;
  AXPositionInstance AsUnignoredPosition(AXPositionAdjustmentBehavior adjustment) const;
  AXPositionInstance AsValidPosition() const;
  AXPositionInstance AsDomSelectionPosition() const;
  AXNodeType* GetEmptyObjectAncestorNode() const;
  void SnapToMaxTextOffsetIfBeyond();

  AXPositionInstance CreatePositionAtStartOfAnchor() const;
  AXPositionInstance CreatePositionAtEndOfAnchor() const;
  AXPositionInstance CreateChildPositionAt(int child_index) const;
  AXPositionInstance CreateParentPosition(ax::wirram::MoveDirection move_direction) const;
  AXPositionInstance CreateAncestorPosition(const AXNodeType* ancestor,
                                            ax::wirram::MoveDirection move_direction) const;
  AXNodeType* LowestCommonAnchor(const AXPosition& other) const;
  AXPositionInstance LowestCommonAncestorPosition(const AXPosition& other,
                                                  ax::wirram::MoveDirection move_direction) const;

  // Edges of the tree and of the content (nested root web areas).
  AXPositionInstance CreatePositionAtStartOfAXTree() const;
  AXPositionInstance CreatePositionAtEndOfAXTree() const;
  AXPositionInstance CreatePositionAtStartOfContent() const;
  AXPositionInstance CreatePositionAtEndOfContent() const;

  // Walks in document order.
  AXPositionInstance CreateNextAnchorPosition() const;
  AXPositionInstance CreatePreviousAnchorPosition() const;
  AXPositionInstance CreateNextLeafTreePosition() const;
  AXPositionInstance CreatePreviousLeafTreePosition() const;
  AXPositionInstance CreateNextLeafTextPosition() const;
  AXPositionInstance CreatePreviousLeafTextPosition() const;
  AXPositionInstance CreateNextPositionAtAnchorWithText() const;
  AXPositionInstance CreatePreviousPositionAtAnchorWithText() const;

  // Moves by text boundaries.
  AXPositionInstance CreatePositionAtTextBoundary(ax::wirram::TextBoundary boundary,
                                                  ax::wirram::MoveDirection direction,
                                                  AXMovementOptions options) const;
  AXPositionInstance CreateNextCharacterPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousCharacterPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextWordStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousWordStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextWordEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousWordEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextLineStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousLineStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextLineEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousLineEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextFormatStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousFormatStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextFormatEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousFormatEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextSentenceStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousSentenceStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextSentenceEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousSentenceEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextParagraphStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousParagraphStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextParagraphStartPositionSkippingEmptyParagraphs(
      AXMovementOptions options) const;
  AXPositionInstance CreatePreviousParagraphStartPositionSkippingEmptyParagraphs(
      AXMovementOptions options) const;
  AXPositionInstance CreateNextParagraphEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousParagraphEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextPageStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousPageStartPosition(AXMovementOptions options) const;
  AXPositionInstance CreateNextPageEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreatePreviousPageEndPosition(AXMovementOptions options) const;
  AXPositionInstance CreateBoundaryStartPosition(AXMovementOptions options,
                                                 ax::wirram::MoveDirection move_direction,
                                                 BoundaryConditionPredicate at_start_condition,
                                                 BoundaryConditionPredicate at_end_condition,
                                                 BoundaryTextOffsetsFunc get_start_offsets =
                                                     BoundaryTextOffsetsFunc()) const;
  AXPositionInstance CreateBoundaryEndPosition(AXMovementOptions options,
                                               ax::wirram::MoveDirection move_direction,
                                               BoundaryConditionPredicate at_start_condition,
                                               BoundaryConditionPredicate at_end_condition,
                                               BoundaryTextOffsetsFunc get_end_offsets =
                                                   BoundaryTextOffsetsFunc()) const;
  AXRangeType ExpandToEnclosingTextBoundary(ax::wirram::TextBoundary boundary,
                                            AXRangeExpandBehavior expand_behavior) const;

  // Negative when this position comes first, 0 when equal, positive when
  // later; no value when the two cannot be ordered.
  std::optional<int> CompareTo(const AXPosition& other) const;
  std::optional<int> SlowCompareTo(const AXPosition& other) const;

 protected:
  AXPosition();
  // Copies the six fields, never the text cache.
  AXPosition(const AXPosition& other);

  void Initialize(AXPositionKind kind, AXTreeID tree_id, int32_t anchor_id, int child_index,
                  int text_offset, ax::wirram::TextAffinity affinity);
  // Initialize, then the null position when the result is not valid.
  void InitializeWithoutValidation(AXPositionKind kind, AXTreeID tree_id, int32_t anchor_id,
                                   int child_index, int text_offset,
                                   ax::wirram::TextAffinity affinity);

  int AnchorChildCount() const;
  int AnchorUnignoredChildCount() const;
  int AnchorIndexInParent() const;
  int AnchorTextOffsetInParent() const;
  int MaxTextOffsetInParent() const;
  bool IsEmbeddedObjectInParent() const;
  ax::wirram::Role GetAnchorRole() const;
  static ax::wirram::Role GetRole(const AXNodeType* node);
  AXNodeType* GetLowestUnignoredAncestor() const;
  std::stack<AXNodeType*, base::circular_deque<AXNodeType*>> GetAncestorAnchors() const;
  std::unique_ptr<base::i18n::BreakIterator> GetGraphemeIterator() const;

  const std::vector<int32_t>& GetWordStartOffsets() const;
  const std::vector<int32_t>& GetWordEndOffsets() const;
  int32_t GetNextOnLineID() const;
  int32_t GetPreviousOnLineID() const;
  bool IsInLineBreakingObject() const;
  AXTextAttributes GetTextAttributes() const;

 private:
  AXPositionInstance CreateNextAnchorPosition(const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreatePreviousAnchorPosition(
      const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreateNextLeafTreePosition(const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreatePreviousLeafTreePosition(
      const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreateNextLeafTextPosition(const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreatePreviousLeafTextPosition(
      const AbortMovePredicate& abort_predicate) const;
  AXPositionInstance CreateAdjacentLeafTextPosition(ax::wirram::MoveDirection direction) const;
  // AsLeafTextPositionAfterCharacter when `after_character`, else
  // AsLeafTextPositionBeforeCharacter.
  AXPositionInstance AsLeafTextPositionNextToCharacter(bool after_character) const;
  // Next (kForward) or previous (kBackward) leaf that has text and is not
  // ignored: at its start going forward, at its end going backward.
  AXPositionInstance CreateAdjacentPositionAtAnchorWithText(
      ax::wirram::MoveDirection move_direction) const;
  AXPositionInstance CreateAXTreeRootAncestorPosition(
      ax::wirram::MoveDirection move_direction) const;
  AXPositionInstance CreateRootAncestorPosition(ax::wirram::MoveDirection move_direction) const;
  AXPositionInstance CreatePositionAtNextOffsetBoundary(
      ax::wirram::MoveDirection move_direction,
      const BoundaryTextOffsetsFunc& get_offsets) const;
  AXPositionInstance CreatePositionAtFirstOffsetBoundary(
      ax::wirram::MoveDirection move_direction,
      const BoundaryTextOffsetsFunc& get_offsets) const;
  // Start (end) of this anchor made unignored: the clamped result of a move
  // that stops at the anchor's edge.
  AXPositionInstance ClampToAnchorEdge(ax::wirram::MoveDirection move_direction) const;
  // The walk behind CreateBoundaryStartPosition (`end_edge` false) and
  // CreateBoundaryEndPosition (true): the unit's boundary lies on that edge.
  AXPositionInstance CreateBoundaryPosition(AXMovementOptions options,
                                            ax::wirram::MoveDirection move_direction,
                                            const BoundaryConditionPredicate& at_boundary,
                                            const BoundaryTextOffsetsFunc& get_offsets,
                                            bool end_edge) const;
  bool AtEndOfTextSpan() const;
  // At the end (kForward) or start (kBackward) of a leaf text position from
  // which `abort` stops every move on to a further leaf that way.
  bool AtLeafEdgeWhereMoveAborts(ax::wirram::MoveDirection move_direction,
                                 const AbortMovePredicate& abort) const;

  static bool DefaultAbortMovePredicate(const AXPosition& move_from, const AXPosition& move_to,
                                        AXMoveType type, AXMoveDirection direction);
  static bool AbortMoveAtRootBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                      AXMoveType type, AXMoveDirection direction);
  static bool AbortMoveAtFormatBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                        AXMoveType type, AXMoveDirection direction);
  static bool AbortMoveAtParagraphBoundary(ax::wirram::TextBoundary boundary,
                                           const AXPosition& move_from,
                                           const AXPosition& move_to, AXMoveType type,
                                           AXMoveDirection direction);
  static bool MoveCrossesLineBreakingObject(ax::wirram::TextBoundary boundary,
                                            const AXPosition& move_from,
                                            const AXPosition& move_to, AXMoveType type,
                                            AXMoveDirection direction);
  static bool AbortMoveAtPageBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                      AXMoveType type, AXMoveDirection direction);
  static bool AbortMoveAtStartOfInlineBlock(const AXPosition& move_from,
                                            const AXPosition& move_to, AXMoveType type,
                                            AXMoveDirection direction);

  static bool AtStartOfWordPredicate(const AXPositionInstance& position);
  static bool AtEndOfWordPredicate(const AXPositionInstance& position);
  static bool AtStartOfSentencePredicate(const AXPositionInstance& position);
  static bool AtEndOfSentencePredicate(const AXPositionInstance& position);
  static bool AtStartOfLinePredicate(const AXPositionInstance& position);
  static bool AtEndOfLinePredicate(const AXPositionInstance& position);
  static bool AtStartOfParagraphPredicate(const AXPositionInstance& position);
  static bool AtEndOfParagraphPredicate(const AXPositionInstance& position);
  static bool AtStartOfParagraphExcludingEmptyParagraphsPredicate(
      const AXPositionInstance& position);
  static bool AtStartOfPagePredicate(const AXPositionInstance& position);
  static bool AtEndOfPagePredicate(const AXPositionInstance& position);
  static bool AtStartOfFormatPredicate(const AXPositionInstance& position);
  static bool AtEndOfFormatPredicate(const AXPositionInstance& position);
  static const std::vector<int32_t>& GetWordStartOffsetsFunc(const AXPositionInstance& position);
  static const std::vector<int32_t>& GetWordEndOffsetsFunc(const AXPositionInstance& position);
  static const std::vector<int32_t>& GetSentenceStartOffsetsFunc(
      const AXPositionInstance& position);
  static const std::vector<int32_t>& GetSentenceEndOffsetsFunc(
      const AXPositionInstance& position);

  AXPositionKind kind_;
  AXTreeID tree_id_;
  int32_t anchor_id_;
  int child_index_;
  int text_offset_;
  ax::wirram::TextAffinity affinity_;
  // Backs the grapheme iterator; never copied.
  mutable std::u16string name_;
  // The manager of |tree_id_| as last looked up, good while the structure
  // generation stays at |manager_generation_| (every change to the manager
  // map moves it on; 0 is no generation). Anchors are looked up on nearly
  // every step of a move, and the map lookup hashes the tree id each time.
  mutable AXTreeManager* manager_ = nullptr;
  mutable uint64_t manager_generation_ = 0;
  // The anchor as last looked up, kept the same way (nodes are made and
  // destroyed only by updates, which move the generation on, and nothing is
  // kept mid-update). The node table lookup was a sixth of a move.
  mutable AXNodeType* anchor_ = nullptr;
  mutable uint64_t anchor_generation_ = 0;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_POSITION_H_

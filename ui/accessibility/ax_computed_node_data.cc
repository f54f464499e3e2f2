/*
 * Computes values of one accessibility node on first request and stores most of them in optionals
 * for later calls. Structure values come from a walk that starts at a node and also writes into
 * the computed data of the children it numbers. Text content is built as UTF-8 from the node's own
 * text or that of its descendants, then converted to UTF-16, from which line, sentence and word
 * offsets are cut. An attribute present in the node's own data wins over a computed one. The
 * getters are const but fill mutable members without a lock.
 */
#include "ui/accessibility/ax_computed_node_data.h"

#include <set>
#include <utility>

#include "base/i18n/break_iterator.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/numerics/clamped_math.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_position.h"
#include "ui/accessibility/ax_range.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

using ax::wirram::IntListAttribute;
using ax::wirram::NameFrom;
using ax::wirram::StringAttribute;

namespace {

// Getters return references, so the empty value is a static that is built once and never
// destroyed.
const std::string& EmptyString() {
  static const base::NoDestructor<std::string> empty;
  return *empty;
}

const std::vector<int32_t>& EmptyList() {
  static const base::NoDestructor<std::vector<int32_t>> empty;
  return *empty;
}

// Fills |starts| and |ends| with the segments of |text| of |type|; only word
// segments when |words_only|.
void ComputeBoundaries(const std::u16string& text, base::i18n::BreakIterator::BreakType type,
                       bool words_only, std::vector<int32_t>& starts,
                       std::vector<int32_t>& ends) {
  if (text.empty())
    return;
  base::i18n::BreakIterator iterator(text, type);
  // A failed start leaves both lists empty, and the callers keep that as the computed result, so
  // it is not tried again.
  if (!iterator.Init())
    return;
  while (iterator.Advance()) {
    if (words_only && !iterator.IsWord())
      continue;
    // Each segment is half open, from prev() up to but not including pos(), counted in UTF-16 code
    // units. The two lists grow together, so entry i of each describes the same segment.
    starts.push_back(base::checked_cast<int32_t>(iterator.prev()));
    ends.push_back(base::checked_cast<int32_t>(iterator.pos()));
  }
}

// The text a node gives itself, without looking at its children; empty when
// its text is that of its children.
std::optional<std::string> OwnTextContent(const AXNode& node) {
  const AXNodeData& data = node.data();
  const bool text_field = data.IsTextField();
  // A text field without unignored children gives its value. An empty value falls through to the
  // name below, so a placeholder can still become the text.
  if (text_field && node.GetUnignoredChildCount() == 0) {
    const std::string& value = data.GetStringAttribute(StringAttribute::kValue);
    if (!value.empty())
      return value;
  }
  // A text field that has unignored children is kept out even when it counts as a leaf, so its
  // text comes from those children.
  if (node.IsLeaf() && !(text_field && node.GetUnignoredChildCount() > 0)) {
    switch (static_cast<int32_t>(data.GetNameFrom())) {
      case static_cast<int32_t>(NameFrom::kContents):
      case static_cast<int32_t>(NameFrom::kPlaceholder):
      case static_cast<int32_t>(NameFrom::kValue):
        return data.GetStringAttribute(StringAttribute::kName);
      case static_cast<int32_t>(NameFrom::kNone):
      case static_cast<int32_t>(NameFrom::kUninitialized):
      case static_cast<int32_t>(NameFrom::kAttribute):
      case static_cast<int32_t>(NameFrom::kAttributeExplicitlyEmpty):
      case static_cast<int32_t>(NameFrom::kRelatedElement):
      case static_cast<int32_t>(NameFrom::kTitle):
        // An empty string differs from nullopt: it settles the text as empty, and the caller does
        // not go on to the children.
        return std::string();
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

// Holds a reference to the node, so the node must outlive this object. Nothing is computed yet.
AXComputedNodeData::AXComputedNodeData(const AXNode& node) : owner_(node) {}

AXComputedNodeData::~AXComputedNodeData() = default;

// Unignored structure.

int AXComputedNodeData::GetOrComputeUnignoredIndexInParent() const {
  if (unignored_index_in_parent_)
    return *unignored_index_in_parent_;
  if (AXNode* parent = SlowGetUnignoredParent()) {
    // The index depends on the siblings before this node, so the parent's walk numbers them
    // together and writes this node's index as a side effect.
    parent->GetComputedNodeData().ComputeUnignoredValues();
  } else {
    // With no unignored ancestor, the index is 0 and the parent id 0, which stands for no parent.
    unignored_index_in_parent_ = 0;
    unignored_parent_id_ = 0;
  }
  // The parent numbers only its unignored children; an ignored node gets 0.
  if (!unignored_index_in_parent_)
    unignored_index_in_parent_ = 0;
  return *unignored_index_in_parent_;
}

int32_t AXComputedNodeData::GetOrComputeUnignoredParentID() const {
  if (unignored_parent_id_)
    return *unignored_parent_id_;
  // Climbing the ancestors is enough for the id and avoids numbering the siblings. The index stays
  // unset unless there is no parent, where it is known to be 0.
  AXNode* parent = SlowGetUnignoredParent();
  unignored_parent_id_ = parent ? parent->id() : 0;
  if (!parent)
    unignored_index_in_parent_ = 0;
  return *unignored_parent_id_;
}

AXNode* AXComputedNodeData::GetOrComputeUnignoredParent() const {
  const int32_t id = GetOrComputeUnignoredParentID();
  // The id is looked up in the tree on each call instead of keeping a pointer. Id 0 or a node
  // without a tree gives null.
  return id && owner_.tree() ? owner_.tree()->GetFromId(id) : nullptr;
}

int AXComputedNodeData::GetOrComputeUnignoredChildCount() const {
  if (!unignored_child_count_)
    ComputeUnignoredValues();
  return *unignored_child_count_;
}

// The reference holds only until the next walk that starts at or passes through this node, since
// the walk resets the list and builds it anew.
const std::vector<int32_t>& AXComputedNodeData::GetOrComputeUnignoredChildIDs() const {
  if (!unignored_child_ids_)
    ComputeUnignoredValues();
  return *unignored_child_ids_;
}

AXNode* AXComputedNodeData::SlowGetUnignoredParent() const {
  AXNode* parent = owner_.GetParent();
  while (parent && parent->IsIgnored())
    parent = parent->GetParent();
  return parent;
}

// Example: node 1 has children 2, ignored 3 and 6, and node 3 has children 4 and 5. Node 2 gets
// index 0. Node 3 opens a frame with start 1, so 4 and 5 get 1 and 2 and parent id 1. When that
// frame ends, its count of 2 and its ids join those of node 1, so 6 gets index 3 and the list is
// 2, 4, 5, 6.
void AXComputedNodeData::ComputeUnignoredValues(int32_t unignored_parent_id,
                                                int starting_index) const {
  // Descends through ignored children with an explicit stack; each frame is
  // one node whose children are being numbered.
  struct Frame {
    const AXComputedNodeData* data;
    int32_t parent_id;  // The id given to unignored children.
    // Written to the node itself when its frame ends; 0 leaves the stored parent id unset.
    int32_t own_parent_id;
    // The index given to the first unignored child found under this node.
    int start;
    size_t next_child = 0;
    // Unignored children found so far, including those added by finished frames of ignored
    // children.
    int count = 0;
    std::vector<int32_t> ids;
  };
  // Clears old values before a node is walked. A start node walked with the default parent id 0
  // loses its own index and parent id too, and the getters find them again on request.
  auto make_frame = [](const AXComputedNodeData* data, int32_t own_parent_id, int start) {
    data->unignored_index_in_parent_.reset();
    data->unignored_parent_id_.reset();
    data->unignored_child_count_.reset();
    data->unignored_child_ids_.reset();
    Frame frame;
    frame.data = data;
    frame.own_parent_id = own_parent_id;
    // An ignored node passes its ancestor's id on to its children; an unignored one gives its own.
    frame.parent_id = data->owner_.IsIgnored() ? own_parent_id : data->owner_.id();
    frame.start = start;
    return frame;
  };
  std::vector<Frame> stack;
  stack.push_back(make_frame(this, unignored_parent_id, starting_index));
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const std::vector<AXNode*>& children = frame.data->owner_.GetAllChildren();
    if (frame.next_child == children.size()) {
      // The pointer is copied out because pop_back destroys the frame. The count and ids are then
      // read from the computed data, where they were just stored.
      const AXComputedNodeData* data = frame.data;
      if (frame.own_parent_id)
        data->unignored_parent_id_ = frame.own_parent_id;
      data->unignored_child_count_ = frame.count;
      data->unignored_child_ids_ = std::move(frame.ids);
      stack.pop_back();
      if (!stack.empty()) {
        Frame& parent = stack.back();
        // Clamped addition stops at the largest int instead of overflowing.
        parent.count = base::ClampAdd(parent.count, *data->unignored_child_count_);
        parent.ids.insert(parent.ids.end(), data->unignored_child_ids_->begin(),
                          data->unignored_child_ids_->end());
      }
      continue;
    }
    // Moves on before any push, so that the walk resumes at the next sibling once a nested frame
    // ends.
    const AXNode* child = children[frame.next_child++];
    const AXComputedNodeData& child_data = child->GetComputedNodeData();
    const int index = base::ClampAdd(frame.start, frame.count);
    if (child->IsIgnored()) {
      const int32_t parent_id = frame.parent_id;
      // The push may move the stack's storage, so what the new frame needs is read first and the
      // frame reference is not used afterwards.
      stack.push_back(make_frame(&child_data, parent_id, index));
    } else {
      // An unignored child gets its index and parent here, but its own children are not visited;
      // its count and ids wait for its own walk.
      child_data.unignored_index_in_parent_ = index;
      // The id is 0 when the walk started at an ignored node with no parent id given; the child
      // then finds its parent by climbing.
      if (frame.parent_id)
        child_data.unignored_parent_id_ = frame.parent_id;
      frame.ids.push_back(child->id());
      frame.count = base::ClampAdd(frame.count, 1);
    }
  }
}

bool AXComputedNodeData::GetOrComputeIsDescendantOfPlatformLeaf() const {
  // Asked afresh every time: an update drops the computed data of changed
  // nodes and their ancestors, not of their descendants, so a value kept
  // here would miss an ancestor that became (or stopped being) a leaf.
  ComputeIsDescendantOfPlatformLeaf();
  return *is_descendant_of_leaf_;
}

void AXComputedNodeData::ComputeIsDescendantOfPlatformLeaf() const {
  // The same question as the node's IsChildOfLeaf, whose answers are kept
  // per structure generation (linear over a whole tree).
  is_descendant_of_leaf_ = owner_.IsChildOfLeaf();
}

// Attributes.

bool AXComputedNodeData::HasOrCanComputeAttribute(StringAttribute attribute) const {
  if (owner_.data().HasStringAttribute(attribute))
    return true;
  // Such a field's value is derived from its text, so it counts as available even when that text
  // turns out empty.
  return attribute == StringAttribute::kValue && owner_.data().IsNonAtomicTextField();
}

bool AXComputedNodeData::HasOrCanComputeAttribute(IntListAttribute attribute) const {
  if (owner_.data().HasIntListAttribute(attribute))
    return true;
  switch (attribute) {
    case IntListAttribute::kLineStarts:
    case IntListAttribute::kLineEnds:
    case IntListAttribute::kSentenceStarts:
    case IntListAttribute::kSentenceEnds:
    case IntListAttribute::kWordStarts:
    case IntListAttribute::kWordEnds:
      // True means the offsets can be requested, not that the lists will have entries.
      return true;
    default:
      return false;
  }
}

const std::string& AXComputedNodeData::GetOrComputeAttributeUTF8(
    StringAttribute attribute) const {
  if (owner_.data().HasStringAttribute(attribute))
    return owner_.data().GetStringAttribute(attribute);
  // Paragraph breaks are kept, so the value of a field with several paragraphs does not run them
  // together.
  if (attribute == StringAttribute::kValue && owner_.data().IsNonAtomicTextField())
    return GetOrComputeTextContentWithParagraphBreaksUTF8();
  return EmptyString();
}

std::u16string AXComputedNodeData::GetOrComputeAttributeUTF16(StringAttribute attribute) const {
  if (owner_.data().HasStringAttribute(attribute))
    return owner_.data().GetString16Attribute(attribute);
  if (attribute == StringAttribute::kValue && owner_.data().IsNonAtomicTextField())
    return GetOrComputeTextContentWithParagraphBreaksUTF16();
  return std::u16string();
}

const std::vector<int32_t>& AXComputedNodeData::GetOrComputeAttribute(
    IntListAttribute attribute) const {
  // Offsets supplied with the node are returned as they are, without checking them against the
  // text.
  if (owner_.data().HasIntListAttribute(attribute))
    return owner_.data().GetIntListAttribute(attribute);
  switch (attribute) {
    // Each helper fills both lists of its pair, so the dereference below has a value even if the
    // list is empty.
    case IntListAttribute::kLineStarts:
      ComputeLineOffsetsIfNeeded();
      return *line_starts_;
    case IntListAttribute::kLineEnds:
      ComputeLineOffsetsIfNeeded();
      return *line_ends_;
    case IntListAttribute::kSentenceStarts:
      ComputeSentenceOffsetsIfNeeded();
      return *sentence_starts_;
    case IntListAttribute::kSentenceEnds:
      ComputeSentenceOffsetsIfNeeded();
      return *sentence_ends_;
    case IntListAttribute::kWordStarts:
      ComputeWordOffsetsIfNeeded();
      return *word_starts_;
    case IntListAttribute::kWordEnds:
      ComputeWordOffsetsIfNeeded();
      return *word_ends_;
    default:
      return EmptyList();
  }
}

// Offsets. Each pair is filled together, so one filled vector means both
// are.

void AXComputedNodeData::ComputeLineOffsetsIfNeeded() const {
  if (line_starts_ && line_ends_)
    return;
  line_starts_.emplace();
  line_ends_.emplace();
  // Lines are cut at newline characters in the text; where the screen wraps a line plays no part.
  ComputeBoundaries(GetOrComputeTextContentUTF16(), base::i18n::BreakIterator::BREAK_NEWLINE,
                    false, *line_starts_, *line_ends_);
}

void AXComputedNodeData::ComputeSentenceOffsetsIfNeeded() const {
  if (sentence_starts_ && sentence_ends_)
    return;
  sentence_starts_.emplace();
  sentence_ends_.emplace();
  // A line break node has no sentence, so both lists stay empty and are kept that way.
  if (owner_.IsLineBreak())
    return;
  const std::u16string& text = GetOrComputeTextContentUTF16();
  // This also covers empty text, which contains no other characters.
  if (base::ContainsOnlyChars(text, base::kWhitespaceUTF16))
    return;
  ComputeBoundaries(text, base::i18n::BreakIterator::BREAK_SENTENCE, false, *sentence_starts_,
                    *sentence_ends_);
}

void AXComputedNodeData::ComputeWordOffsetsIfNeeded() const {
  if (word_starts_ && word_ends_)
    return;
  word_starts_.emplace();
  word_ends_.emplace();
  // Segments of spaces and punctuation are dropped: "Hi, you" gives starts 0 and 4 and ends 2 and
  // 7.
  ComputeBoundaries(GetOrComputeTextContentUTF16(), base::i18n::BreakIterator::BREAK_WORD, true,
                    *word_starts_, *word_ends_);
}

// Text content.

const std::string& AXComputedNodeData::GetOrComputeTextContentWithParagraphBreaksUTF8() const {
  if (!text_content_with_paragraph_breaks_utf8_) {
    VLOG_IF(1, text_content_with_paragraph_breaks_utf16_.has_value())
        << "Only a single encoding of text content with paragraph breaks should be cached.";
    // The range below yields UTF-16, so this form is converted from it instead of building the
    // text separately.
    text_content_with_paragraph_breaks_utf8_ =
        base::UTF16ToUTF8(GetOrComputeTextContentWithParagraphBreaksUTF16());
  }
  return *text_content_with_paragraph_breaks_utf8_;
}

const std::u16string& AXComputedNodeData::GetOrComputeTextContentWithParagraphBreaksUTF16()
    const {
  if (!text_content_with_paragraph_breaks_utf16_) {
    VLOG_IF(1, text_content_with_paragraph_breaks_utf8_.has_value())
        << "Only a single encoding of text content with paragraph breaks should be cached.";
    AXNodePosition::AXPositionInstance start =
        AXNodePosition::CreatePosition(owner_, 0, ax::wirram::TextAffinity::kDownstream);
    // Must be derived before start is moved into the range below; the null check has to come
    // before that move too.
    AXNodePosition::AXPositionInstance end = start->CreatePositionAtEndOfAnchor();
    // Positions find their tree through its manager; a tree without one
    // gives the text without breaks rather than none.
    if (start->IsNullPosition()) {
      text_content_with_paragraph_breaks_utf16_ = ComputeTextContentUTF16();
    } else {
      text_content_with_paragraph_breaks_utf16_ =
          AXNodePosition::AXRangeType(std::move(start), std::move(end))
              .GetText(AXTextConcatenationBehavior::kWithParagraphBreaks,
                       AXEmbeddedObjectBehavior::kSuppressCharacter, -1,
                       /*include_ignored=*/false);
    }
  }
  return *text_content_with_paragraph_breaks_utf16_;
}

const std::string& AXComputedNodeData::GetOrComputeTextContentUTF8() const {
  if (!text_content_utf8_) {
    VLOG_IF(1, text_content_utf16_.has_value()) << "Only a single encoding of text content should be cached.";
    text_content_utf8_ = ComputeTextContentUTF8();
  }
  return *text_content_utf8_;
}

const std::u16string& AXComputedNodeData::GetOrComputeTextContentUTF16() const {
  if (!text_content_utf16_) {
    VLOG_IF(1, text_content_utf8_.has_value()) << "Only a single encoding of text content should be cached.";
    // Calls the compute method and not the UTF-8 getter, so this request stores only the UTF-16
    // form.
    text_content_utf16_ = ComputeTextContentUTF16();
  }
  return *text_content_utf16_;
}

// Counts bytes, while the UTF-16 variant counts code units: "é" as one code point is 2 here and 1
// there. Either call builds and caches the whole text, and a length beyond int is capped.
int AXComputedNodeData::GetOrComputeTextContentLengthUTF8() const {
  return base::saturated_cast<int>(GetOrComputeTextContentUTF8().length());
}

int AXComputedNodeData::GetOrComputeTextContentLengthUTF16() const {
  return base::saturated_cast<int>(GetOrComputeTextContentUTF16().length());
}

std::string AXComputedNodeData::ComputeTextContentUTF8() const {
  // A node's text content is its own text, or else the concatenation of
  // that of its unignored children crossing tree boundaries. Walked with an
  // explicit stack; text already cached on a descendant is reused. Each tree
  // is entered at most once, so hosting links that form a cycle, or several
  // hosts naming one tree, cannot repeat text without end.
  std::string text;
  // The owner's tree is entered from the start, so a hosting link that leads back to it is
  // skipped.
  std::set<const AXTree*> trees{owner_.tree()};
  using Iterator = AXNode::UnignoredChildCrossingTreeBoundaryIterator;
  struct Frame {
    // Whether the children are the root of a hosted tree.
    bool crossing;
    Iterator next;
    Iterator end;
  };
  std::vector<Frame> stack;
  auto visit = [&](const AXNode& node) {
    // The owner itself is not answered from its cache. For other nodes the member is read
    // directly, so the walk neither creates computed data on descendants nor stores text there.
    if (&node != &owner_ && node.computed_node_data_ &&
        node.computed_node_data_->text_content_utf8_) {
      text += *node.computed_node_data_->text_content_utf8_;
      return;
    }
    // A node with its own text, even an empty one, ends this branch and its children are not
    // visited.
    if (std::optional<std::string> own = OwnTextContent(node)) {
      text += *own;
      return;
    }
    stack.push_back({AXTreeManager::ForChildTree(node) != nullptr,
                     node.UnignoredChildrenCrossingTreeBoundaryBegin(),
                     node.UnignoredChildrenCrossingTreeBoundaryEnd()});
  };
  // If the owner has its own text, nothing is pushed and the loop does not run.
  visit(owner_);
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next == frame.end) {
      stack.pop_back();
      continue;
    }
    // The child is taken and the iterator advanced before visit, whose push may move the frames
    // and leave this reference dangling.
    const AXNode* child = frame.next.get();
    ++frame.next;
    // Only a step into a hosted tree is checked, since other children share their parent's tree.
    // If tree A hosts B and B hosts A, entering B succeeds, but the link back finds A already in
    // the set.
    if (frame.crossing && !trees.insert(child->tree()).second)
      continue;
    visit(*child);
  }
  return text;
}

// Converting the finished text once lets the walk reuse descendants' text cached as UTF-8, the one
// encoding it looks for.
std::u16string AXComputedNodeData::ComputeTextContentUTF16() const {
  return base::UTF8ToUTF16(ComputeTextContentUTF8());
}

}  // namespace ui

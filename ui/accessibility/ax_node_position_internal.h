#ifndef UI_ACCESSIBILITY_AX_NODE_POSITION_INTERNAL_H_
#define UI_ACCESSIBILITY_AX_NODE_POSITION_INTERNAL_H_

// What the ax_node_position*.cc files share: the cross-tree navigation of
// positions and the grapheme boundaries of their text (defined in
// ax_node_position.cc), and shorthands for the member definitions of
// AXPosition. Included by those files (and their test) only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <string_view>
#include <utility>

#include "ax_base/ax_enums.h"
#include "base/containers/circular_deque.h"
#include "base/i18n/break_iterator.h"
#include "ui/accessibility/ax_node.h"

namespace ui::internal {

// Children and parent of a node for positions: a hosted tree's root is the
// only child of its host, and the host the root's parent, when the link
// between them holds (see ax_node_position.cc).
int ChildCount(const AXNode& node);
int UnignoredChildCount(const AXNode& node);
// Null when `index` is out of range.
AXNode* ChildAt(const AXNode& node, int index);
AXNode* Parent(const AXNode& node);
// 0 for a tree's root.
int IndexInParent(const AXNode& node);

// `node` and its ancestors for positions, the root on top.
using AncestorStack = std::stack<AXNode*, base::circular_deque<AXNode*>>;
AncestorStack Ancestors(AXNode* node);

// a + b or a - b, saturated to the range of int: offsets of positions made
// by callers are not checked, and must not overflow.
int SaturatedAdd(int a, int64_t b);
int SaturatedDifference(int a, int b);

// Whether |offset| is a grapheme boundary of |text|, as a character break
// iterator over |text| answers, where the text alone settles it: past the
// end (no), at either end (yes), and between two ASCII code units other than
// CR followed by LF (yes: no ASCII character joins a cluster with its
// neighbours otherwise). Unknown (nullopt) everywhere else.
std::optional<bool> KnownGraphemeBoundary(std::u16string_view text, size_t offset);

// The grapheme boundaries of a leaf text position's text, with its break
// iterator (made by |make_iterator|, AXPosition::GetGraphemeIterator) made
// only for a question KnownGraphemeBoundary leaves open. No iterator (not a
// leaf text position) makes every offset a boundary. Making an iterator cost
// more than the rest of a character move through short text.
template <class MakeIterator>
class LazyGraphemeBoundaries {
 public:
  LazyGraphemeBoundaries(bool leaf_text, std::u16string text, MakeIterator make_iterator)
      : leaf_text_(leaf_text), text_(std::move(text)), make_iterator_(std::move(make_iterator)) {}

  bool IsBoundary(size_t offset) {
    if (!leaf_text_)
      return true;
    if (std::optional<bool> known = KnownGraphemeBoundary(text_, offset))
      return *known;
    if (!made_) {
      iterator_ = make_iterator_();
      made_ = true;
    }
    return !iterator_ || iterator_->IsGraphemeBoundary(offset);
  }

 private:
  const bool leaf_text_;
  const std::u16string text_;
  MakeIterator make_iterator_;
  bool made_ = false;
  std::unique_ptr<base::i18n::BreakIterator> iterator_;
};

}  // namespace ui::internal

// Shorthands for the member definitions of AXPosition.
namespace ui {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::MoveDirection;
using ax::wirram::Role;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;

using internal::Ancestors;
using internal::AncestorStack;
using internal::ChildAt;
using internal::ChildCount;
using internal::IndexInParent;
using internal::Parent;
using internal::SaturatedAdd;
using internal::SaturatedDifference;
using internal::UnignoredChildCount;

}  // namespace ui

#define AX_POSITION_TEMPLATE template <class AXPositionType, class AXNodeType>
#define AX_POSITION AXPosition<AXPositionType, AXNodeType>
#define AX_INSTANCE typename AX_POSITION::AXPositionInstance

#endif  // UI_ACCESSIBILITY_AX_NODE_POSITION_INTERNAL_H_

#ifndef UI_ACCESSIBILITY_AX_NODE_POSITION_INTERNAL_H_
#define UI_ACCESSIBILITY_AX_NODE_POSITION_INTERNAL_H_

// What the ax_node_position*.cc files share: the cross-tree navigation of
// positions (defined in ax_node_position.cc) and shorthands for the member
// definitions of AXPosition. Included by those files only.

#include <cstdint>
#include <stack>

#include "ax_base/ax_enums.h"
#include "base/containers/circular_deque.h"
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

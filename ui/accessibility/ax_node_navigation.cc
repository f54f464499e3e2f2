// Navigation of AXNode: plain, unignored and across tree boundaries; child
// iterators; ordering; leaves of the platform tree.
//
// Trees come from less trusted processes, so no walk here recurses: descents
// through ignored subtrees keep their own stack, and every walk that crosses
// tree boundaries enters each tree at most once, so that hosting links that
// form a cycle (a tree hosting one of its own ancestors) end the walk.

#include <set>
#include <utility>
#include <vector>

#include "ax_base/ax_role_properties.h"
#include "base/numerics/safe_conversions.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

using ax::wirram::Role;
using ax::wirram::State;

namespace {

// The manager of the child tree |node| hosts, or null.
AXTreeManager* ChildTreeManager(const AXNode& node) {
  return AXTreeManager::ForChildTree(node);
}

// The root of the child tree |node| hosts. Null also when the hosted tree has
// no root yet; callers then treat the host as having no child there.
AXNode* ChildTreeRoot(const AXTreeManager& manager) { return manager.GetRoot(); }

// The node hosting the tree of the parentless |node|, or null.
AXNode* HostOfTree(const AXNode& node) {
  AXTreeManager* manager = node.GetManager();
  return manager ? manager->GetParentNodeFromParentTree() : nullptr;
}

// The first (or last) unignored node among the children of |node|,
// searching the subtrees of ignored children in order.
AXNode* FindUnignoredChild(const AXNode& node, bool forward) {
  // One level of the descent. visited counts children already taken from the end being searched,
  // so going backward through three children, visited 0 picks index 2 and visited 2 picks index 0.
  struct Frame {
    const AXNode* node;
    size_t visited;
  };
  std::vector<Frame> stack;
  stack.push_back({&node, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const std::vector<AXNode*>& children = frame.node->GetAllChildren();
    if (frame.visited == children.size()) {
      stack.pop_back();
      continue;
    }
    AXNode* child = forward ? children[frame.visited] : children[children.size() - 1 - frame.visited];
    // The count has to go up before the push below: push_back may reallocate the stack and leave
    // frame dangling, and the stored count is what lets the search resume after this child once
    // its subtree turns out to hold nothing unignored.
    ++frame.visited;
    if (!child->IsIgnored())
      return child;
    // An ignored child is replaced by its own children. If it has none, its frame is popped on the
    // next round and the search goes on with its sibling.
    stack.push_back({child, 0});
  }
  return nullptr;
}

}  // namespace

AXTreeManager* AXNode::GetManager() const {
  // The manager is looked up by tree ID on every call and not kept in the node, so a node without
  // a tree has no manager.
  return tree_ ? AXTreeManager::FromID(tree_->GetAXTreeID()) : nullptr;
}

// Plain navigation.

AXNode* AXNode::GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }

AXNode* AXNode::GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }

AXNode* AXNode::GetNextSibling() const {
  return parent_ ? parent_->GetChildAtIndex(index_in_parent_ + 1) : nullptr;
}

AXNode* AXNode::GetPreviousSibling() const {
  // The zero test keeps the subtraction below from being done on index 0, where it would not name
  // a sibling.
  if (!parent_ || index_in_parent_ == 0)
    return nullptr;
  return parent_->GetChildAtIndex(index_in_parent_ - 1);
}

AXNode* AXNode::GetDeepestFirstChild() const {
  AXNode* node = GetFirstChild();
  while (node && !node->children_.empty())
    node = node->children_.front();
  return node;
}

AXNode* AXNode::GetDeepestLastChild() const {
  AXNode* node = GetLastChild();
  while (node && !node->children_.empty())
    node = node->children_.back();
  return node;
}

// A node counts as its own descendant here, because the climb starts at the node itself. It stays
// within one tree.
bool AXNode::IsDescendantOf(const AXNode* ancestor) const {
  if (!ancestor)
    return false;
  for (const AXNode* node = this; node; node = node->parent_) {
    if (node == ancestor)
      return true;
  }
  return false;
}

// Unignored navigation.

AXNode* AXNode::GetFirstUnignoredChild() const { return FindUnignoredChild(*this, true); }

AXNode* AXNode::GetLastUnignoredChild() const { return FindUnignoredChild(*this, false); }

AXNode* AXNode::GetUnignoredChildAtIndex(size_t index) const {
  // Steps from the first unignored child, so the cost grows with index. An index at or past the
  // number of unignored children stops at the end iterator, which was built with a null child.
  UnignoredChildIterator it = UnignoredChildrenBegin();
  const UnignoredChildIterator end = UnignoredChildrenEnd();
  for (size_t i = 0; i < index && it != end; ++i)
    ++it;
  return it.get();
}

AXNode* AXNode::GetNextUnignoredSibling() const {
  const AXNode* current = this;
  // True while current is an ignored node whose children are still to be tried; false once the
  // subtree of current is finished and the walk should move sideways or up.
  bool descending = false;
  while (current) {
    if (descending) {
      if (current->children_.empty()) {
        descending = false;
      } else {
        AXNode* child = current->children_.front();
        if (!child->IsIgnored())
          return child;
        // The first child is ignored too, so the walk goes one level deeper with descending still
        // set. Should that child be childless, the next round clears the flag and tries its
        // sibling.
        current = child;
        continue;
      }
    }
    AXNode* parent = current->parent_;
    if (!parent)
      return nullptr;
    if (AXNode* sibling = parent->GetChildAtIndex(current->index_in_parent_ + 1)) {
      if (!sibling->IsIgnored())
        return sibling;
      current = sibling;
      descending = true;
      continue;
    }
    // An unignored parent bounds the search: what follows it belongs to a different unignored
    // parent and is no sibling of the starting node.
    if (!parent->IsIgnored())
      return nullptr;
    current = parent;
    descending = false;
  }
  return nullptr;
}

AXNode* AXNode::GetPreviousUnignoredSibling() const {
  const AXNode* current = this;
  bool descending = false;
  // The mirror image of GetNextUnignoredSibling: ignored siblings are entered from their last
  // child, so the nearest unignored node before the starting one is found first.
  while (current) {
    if (descending) {
      if (current->children_.empty()) {
        descending = false;
      } else {
        AXNode* child = current->children_.back();
        if (!child->IsIgnored())
          return child;
        current = child;
        continue;
      }
    }
    AXNode* parent = current->parent_;
    if (!parent)
      return nullptr;
    // The index is tested first because the subtraction must not be done for a first child; a null
    // sibling then leads to the climb below.
    AXNode* sibling = current->index_in_parent_ > 0
                          ? parent->GetChildAtIndex(current->index_in_parent_ - 1)
                          : nullptr;
    if (sibling) {
      if (!sibling->IsIgnored())
        return sibling;
      current = sibling;
      descending = true;
      continue;
    }
    if (!parent->IsIgnored())
      return nullptr;
    current = parent;
    descending = false;
  }
  return nullptr;
}

AXNode* AXNode::GetDeepestFirstUnignoredChild() const {
  if (!GetUnignoredChildCount())
    return nullptr;
  AXNode* node = GetFirstUnignoredChild();
  // Each step goes to an unignored child that may sit several plain levels down, beneath ignored
  // nodes, so this can end elsewhere than GetDeepestFirstChild does.
  while (node && node->GetUnignoredChildCount())
    node = node->GetFirstUnignoredChild();
  return node;
}

AXNode* AXNode::GetDeepestLastUnignoredChild() const {
  if (!GetUnignoredChildCount())
    return nullptr;
  AXNode* node = GetLastUnignoredChild();
  while (node && node->GetUnignoredChildCount())
    node = node->GetLastUnignoredChild();
  return node;
}

AXNode* AXNode::GetNextUnignoredInTreeOrder() const {
  // Preorder: children come first, then the next sibling of the node, then that of the nearest
  // unignored ancestor having one. After the last node of the tree the climb runs out of parents
  // and the result is null.
  if (GetUnignoredChildCount())
    return GetFirstUnignoredChild();
  for (const AXNode* node = this; node; node = node->GetUnignoredParent()) {
    if (AXNode* sibling = node->GetNextUnignoredSibling())
      return sibling;
  }
  return nullptr;
}

AXNode* AXNode::GetPreviousUnignoredInTreeOrder() const {
  // The reverse of preorder. What comes just before a node is the last node in the subtree of its
  // previous sibling, or its parent when it is a first child.
  AXNode* sibling = GetPreviousUnignoredSibling();
  if (!sibling)
    return GetUnignoredParent();
  if (sibling->GetUnignoredChildCount())
    return sibling->GetDeepestLastUnignoredChild();
  return sibling;
}

// Crossing tree boundaries.

size_t AXNode::GetChildCountCrossingTreeBoundary() const {
  // A host counts as having one child, whatever children it has in its own tree. The count stays 1
  // while the hosted tree has no root, so callers must be ready for a null child despite a count
  // above zero.
  return ChildTreeManager(*this) ? 1 : GetChildCount();
}

size_t AXNode::GetUnignoredChildCountCrossingTreeBoundary() const {
  return ChildTreeManager(*this) ? 1 : GetUnignoredChildCount();
}

AXNode* AXNode::GetChildAtIndexCrossingTreeBoundary(size_t index) const {
  if (AXTreeManager* manager = ChildTreeManager(*this))
    return ChildTreeRoot(*manager);
  return GetChildAtIndex(index);
}

AXNode* AXNode::GetUnignoredChildAtIndexCrossingTreeBoundary(size_t index) const {
  if (AXTreeManager* manager = ChildTreeManager(*this))
    return ChildTreeRoot(*manager);
  return GetUnignoredChildAtIndex(index);
}

AXNode* AXNode::GetFirstChildCrossingTreeBoundary() const {
  return GetChildAtIndexCrossingTreeBoundary(0);
}

AXNode* AXNode::GetLastChildCrossingTreeBoundary() const {
  if (AXTreeManager* manager = ChildTreeManager(*this))
    return ChildTreeRoot(*manager);
  // The empty case is handled apart because size() - 1 on an unsigned zero would wrap to a huge
  // index.
  if (children_.empty())
    return nullptr;
  return GetChildAtIndex(children_.size() - 1);
}

AXNode* AXNode::GetFirstUnignoredChildCrossingTreeBoundary() const {
  if (AXTreeManager* manager = ChildTreeManager(*this))
    return ChildTreeRoot(*manager);
  return GetFirstUnignoredChild();
}

AXNode* AXNode::GetLastUnignoredChildCrossingTreeBoundary() const {
  if (AXTreeManager* manager = ChildTreeManager(*this))
    return ChildTreeRoot(*manager);
  return GetLastUnignoredChild();
}

namespace {

// Moves down from |start| with |step| while the node reached hosts a child
// tree or |has_more| holds for it; the last node reached, or null when no
// step was taken. A hosted tree without a root, or one entered before, ends
// the walk at its host.
template <typename HasMore>
AXNode* DeepestCrossingTreeBoundary(const AXNode* start, AXNode* (AXNode::*step)() const,
                                    HasMore has_more) {
  // The starting tree is entered from the outset. If tree A hosts B and a node of B hosts A, the
  // walk goes from A into B and stops at that node, since inserting A again fails.
  std::set<const AXTree*> trees{start->tree()};
  const AXNode* current = start;
  AXNode* result = nullptr;
  while (true) {
    AXNode* next = nullptr;
    if (AXTreeManager* manager = ChildTreeManager(*current)) {
      next = ChildTreeRoot(*manager);
      // Leaving before result is updated makes the host the deepest node, or yields null when the
      // host is the starting node itself.
      if (!next || !trees.insert(next->tree()).second)
        break;
    } else if (has_more(*current)) {
      // The node hosts nothing at this point, so the boundary-crossing step that was passed in
      // takes its in-tree branch. Hosts are dealt with above, where the tree being entered can be
      // recorded.
      next = (current->*step)();
      if (!next)
        break;
    } else {
      break;
    }
    result = next;
    current = next;
  }
  return result;
}

}  // namespace

AXNode* AXNode::GetDeepestFirstChildCrossingTreeBoundary() const {
  return DeepestCrossingTreeBoundary(this, &AXNode::GetFirstChildCrossingTreeBoundary,
                                     [](const AXNode& node) { return node.GetChildCount() > 0; });
}

AXNode* AXNode::GetDeepestLastChildCrossingTreeBoundary() const {
  return DeepestCrossingTreeBoundary(this, &AXNode::GetLastChildCrossingTreeBoundary,
                                     [](const AXNode& node) { return node.GetChildCount() > 0; });
}

AXNode* AXNode::GetDeepestFirstUnignoredChildCrossingTreeBoundary() const {
  return DeepestCrossingTreeBoundary(
      this, &AXNode::GetFirstUnignoredChildCrossingTreeBoundary,
      [](const AXNode& node) { return node.GetUnignoredChildCount() > 0; });
}

AXNode* AXNode::GetDeepestLastUnignoredChildCrossingTreeBoundary() const {
  return DeepestCrossingTreeBoundary(
      this, &AXNode::GetLastUnignoredChildCrossingTreeBoundary,
      [](const AXNode& node) { return node.GetUnignoredChildCount() > 0; });
}

AXNode* AXNode::GetParentCrossingTreeBoundary() const {
  if (parent_)
    return parent_;
  return HostOfTree(*this);
}

AXNode* AXNode::GetUnignoredParentCrossingTreeBoundary() const {
  if (AXNode* parent = GetUnignoredParent())
    return parent;
  // No unignored parent can also mean that all plain ancestors are ignored. HostOfTree needs a
  // parentless node, so the climb follows plain parents up to the root of the tree first.
  const AXNode* root = this;
  while (root->parent_)
    root = root->parent_;
  return HostOfTree(*root);
}

namespace {

// Calls |visit| on |node| and on each parent crossing tree boundaries, up to
// the outermost root, until it returns false. A host in a tree already
// passed through ends the walk.
template <typename Visit>
void ForEachAncestorCrossingTreeBoundary(const AXNode* node, Visit visit) {
  std::set<const AXTree*> trees;
  while (node) {
    if (!visit(node))
      return;
    if (node->GetParent()) {
      node = node->GetParent();
      continue;
    }
    // A tree is recorded when the walk leaves it through its root. If A hosts B and B hosts A, a
    // walk starting in B records B, passes through A, records A, and stops when the next host
    // turns out to be in B again.
    trees.insert(node->tree());
    node = HostOfTree(*node);
    if (node && trees.count(node->tree()))
      return;
  }
}

}  // namespace

bool AXNode::IsDescendantOfCrossingTreeBoundary(const AXNode* ancestor) const {
  if (!ancestor)
    return false;
  bool found = false;
  ForEachAncestorCrossingTreeBoundary(this, [&](const AXNode* node) {
    // The walk stops at the first match, so the last value written is the answer. The node itself
    // is visited first and therefore counts as its own descendant.
    found = node == ancestor;
    return !found;
  });
  return found;
}

std::queue<AXNode*, base::circular_deque<AXNode*>>
AXNode::GetAncestorsCrossingTreeBoundaryAsQueue() const {
  std::queue<AXNode*, base::circular_deque<AXNode*>> ancestors;
  ForEachAncestorCrossingTreeBoundary(this, [&](const AXNode* node) {
    // The node itself ends up at the front of the queue and the outermost root at the back.
    ancestors.push(const_cast<AXNode*>(node));
    return true;
  });
  return ancestors;
}

std::stack<AXNode*, base::circular_deque<AXNode*>>
AXNode::GetAncestorsCrossingTreeBoundaryAsStack() const {
  std::stack<AXNode*, base::circular_deque<AXNode*>> ancestors;
  ForEachAncestorCrossingTreeBoundary(this, [&](const AXNode* node) {
    // Pushing from the node upward leaves the outermost root on top, which lets
    // GetLowestCommonAncestor and CompareTo compare two paths from the root down.
    ancestors.push(const_cast<AXNode*>(node));
    return true;
  });
  return ancestors;
}

// Iterators.

AXNode::AllChildIterator AXNode::AllChildrenBegin() const {
  return AllChildIterator(this, GetFirstChild());
}
AXNode::AllChildIterator AXNode::AllChildrenEnd() const { return AllChildIterator(this, nullptr); }

AXNode::AllChildCrossingTreeBoundaryIterator AXNode::AllChildrenCrossingTreeBoundaryBegin() const {
  // For a childless node, or a host whose tree has no root yet, the first child is null, which is
  // the position that the end iterator holds, so the range is empty.
  return AllChildCrossingTreeBoundaryIterator(this, GetFirstChildCrossingTreeBoundary());
}
AXNode::AllChildCrossingTreeBoundaryIterator AXNode::AllChildrenCrossingTreeBoundaryEnd() const {
  return AllChildCrossingTreeBoundaryIterator(this, nullptr);
}

AXNode::UnignoredChildIterator AXNode::UnignoredChildrenBegin() const {
  return UnignoredChildIterator(this, GetFirstUnignoredChild());
}
AXNode::UnignoredChildIterator AXNode::UnignoredChildrenEnd() const {
  return UnignoredChildIterator(this, nullptr);
}

AXNode::UnignoredChildCrossingTreeBoundaryIterator
AXNode::UnignoredChildrenCrossingTreeBoundaryBegin() const {
  return UnignoredChildCrossingTreeBoundaryIterator(this,
                                                    GetFirstUnignoredChildCrossingTreeBoundary());
}
AXNode::UnignoredChildCrossingTreeBoundaryIterator
AXNode::UnignoredChildrenCrossingTreeBoundaryEnd() const {
  return UnignoredChildCrossingTreeBoundaryIterator(this, nullptr);
}

// Ordering.

AXNode* AXNode::GetLowestCommonAncestor(const AXNode& other) const {
  if (&other == this)
    return const_cast<AXNode*>(this);
  auto ours = GetAncestorsCrossingTreeBoundaryAsStack();
  auto theirs = other.GetAncestorsCrossingTreeBoundaryAsStack();
  AXNode* common = nullptr;
  // Both paths are popped while they agree, and the last node popped is the answer. Paths root, A,
  // x and root, A, B, y give A. When one node is an ancestor of the other, its path runs out first
  // and it is the result itself; different outermost roots give null.
  while (!ours.empty() && !theirs.empty() && ours.top() == theirs.top()) {
    common = ours.top();
    ours.pop();
    theirs.pop();
  }
  return common;
}

std::optional<int> AXNode::CompareTo(const AXNode& other) const {
  if (&other == this)
    return 0;
  auto ours = GetAncestorsCrossingTreeBoundaryAsStack();
  auto theirs = other.GetAncestorsCrossingTreeBoundaryAsStack();
  const AXNode* common = nullptr;
  while (!ours.empty() && !theirs.empty() && ours.top() == theirs.top()) {
    common = ours.top();
    ours.pop();
    theirs.pop();
  }
  // Without a shared outermost root the two nodes have no order, which differs from the 0 returned
  // for equal nodes.
  if (!common)
    return std::nullopt;
  // An ancestor comes before its descendants, as in preorder, so the result is negative when this
  // node is the ancestor and positive when the other one is.
  if (common == this)
    return -1;
  if (common == &other)
    return 1;
  // Both stacks are non-empty here: neither node is the common ancestor.
  const int64_t difference = static_cast<int64_t>(ours.top()->GetIndexInParent()) -
                             static_cast<int64_t>(theirs.top()->GetIndexInParent());
  // The tops of the stacks are the two children of the common ancestor through which the paths
  // part, so their indexes decide: 1 against 4 gives -3. The subtraction is done in 64 signed bits
  // so that it cannot wrap below zero, and the result is clamped to the range of int.
  return base::saturated_cast<int>(difference);
}

// Leaves and related role tests.

bool AXNode::IsText() const {
  // A list marker is text just when it has no unignored children; otherwise the text lies in its
  // descendants.
  if (GetRole() == Role::kListMarker)
    return GetUnignoredChildCount() == 0;
  return ui::IsText(GetRole());
}

bool AXNode::IsLineBreak() const {
  if (GetRole() == Role::kLineBreak)
    return true;
  if (GetRole() == Role::kInlineTextBox)
    return data_.GetBoolAttribute(ax::wirram::BoolAttribute::kIsLineBreakingObject);
  return false;
}

bool AXNode::IsLeaf() const {
  const bool hosts_child_tree = ChildTreeManager(*this) != nullptr;
  // Being without children settles the matter even for ignored nodes, so this has to precede the
  // test for ignored nodes below.
  if (!hosts_child_tree && children_.empty())
    return true;
  // An ignored node with children is no leaf, because unignored navigation passes through it to
  // the nodes beneath.
  if (IsIgnored())
    return false;
  const size_t child_count = hosts_child_tree ? 1 : GetUnignoredChildCount();
  // Plain children may exist here, but with none of them leading to an unignored node there is
  // nothing to expose below this one.
  if (child_count == 0)
    return true;
  if (data_.HasState(State::kCollapsed) && GetRole() == Role::kSelectComboBox)
    return true;
  if (data_.IsAtomicTextField())
    return true;
  if (IsText())
    return true;
  // Tested before the role switch, so that a role listed there cannot turn such a field into a
  // leaf and hide its content.
  if (data_.IsNonAtomicTextField())
    return false;
  switch (GetRole()) {
    case Role::kDocCover:
    case Role::kGraphicsSymbol:
    case Role::kMeter:
    case Role::kProgressIndicator:
    case Role::kScrollBar:
    case Role::kSlider:
    case Role::kSpinButton:
    case Role::kSplitter:
      return true;
    case Role::kImage: {
      // The role enum alone does not decide for images: the string attribute has to be exactly img
      // or image, and otherwise the children stay reachable.
      const std::string& role = GetStringAttribute(ax::wirram::StringAttribute::kRole);
      return role == "img" || role == "image";
    }
    case Role::kCheckBox:
    case Role::kListBoxOption:
    case Role::kMath:
    case Role::kMenuItem:
    case Role::kMenuItemCheckBox:
    case Role::kMenuItemRadio:
    case Role::kMenuListOption:
    case Role::kPopUpButton:
    case Role::kRadioButton:
    case Role::kSwitch:
    case Role::kTab:
    case Role::kToggleButton: {
      // These controls are leaves when they merely wrap a label. More than two children, or
      // editable content, means there is structure below that must stay exposed.
      if (child_count > 2 || data_.HasState(State::kEditable))
        return false;
      const AXNode* first = GetFirstUnignoredChildCrossingTreeBoundary();
      // The count is 1 for a host even if its tree has no root, so the first child can still be
      // null here.
      if (!first || !first->IsText())
        return false;
      const AXNode* next = first->GetNextSibling();
      return !next || next->IsText();
    }
    default:
      return false;
  }
}

bool AXNode::IsChildOfLeaf() const {
  // Mid-update the structure is in flux: nothing is cached.
  if (tree_ && tree_->GetTreeUpdateInProgressState()) {
    for (const AXNode* ancestor = GetUnignoredParent(); ancestor;
         ancestor = ancestor->GetUnignoredParent()) {
      if (ancestor->IsLeaf())
        return true;
    }
    return false;
  }
  // Otherwise the answer is kept per node, so that asking every node of a
  // deep tree costs linear time: climb plain parents until an unignored
  // leaf, a node whose answer is known, or the root, then store the answer
  // along the way. Every node climbed past has no unignored leaf between it
  // and where the climb ended, so it shares the answer.
  const uint64_t generation = internal::CurrentStructureGeneration();
  std::vector<const AXNode*> climbed;
  const AXNode* node = this;
  bool answer = false;
  while (true) {
    // A stored answer is valid just for the generation it was stored under. A change that affects
    // IsLeaf or IsIgnored therefore has to come with a new generation, or old answers would be
    // returned.
    if (node->child_of_leaf_generation_ == generation) {
      answer = node->child_of_leaf_;
      break;
    }
    climbed.push_back(node);
    const AXNode* parent = node->parent();
    if (!parent)
      break;
    // The parent is tested as a leaf before its own stored answer is read. A leaf with no leaf
    // above it stores false for itself, and reading that first would pass false on to its
    // children. The leaf is not added to climbed either, since true holds just for the nodes below
    // it.
    if (!parent->IsIgnored() && parent->IsLeaf()) {
      answer = true;
      break;
    }
    node = parent;
  }
  for (const AXNode* climbed_node : climbed) {
    // With a leaf L over T over U, asking U stores true for both U and T, so a later question
    // about T is answered on its first lookup.
    climbed_node->child_of_leaf_ = answer;
    climbed_node->child_of_leaf_generation_ = generation;
  }
  return answer;
}

bool AXNode::IsEmptyLeaf() const {
  if (!IsLeaf())
    return false;
  // An ignored leaf without children is empty whatever text it carries, so its text content is not
  // computed.
  if (GetUnignoredChildCountCrossingTreeBoundary() == 0 && IsIgnored())
    return true;
  return GetTextContentUTF8().empty();
}

bool AXNode::IsInvisibleOrIgnored() const {
  // The focused node of the tree is reported as neither invisible nor ignored, whatever its own
  // state says.
  if (tree_ && tree_->data().focus_id == id_)
    return false;
  return IsIgnored() || data_.IsInvisible();
}

bool AXNode::IsIgnoredForTextNavigation() const {
  if (GetRole() == Role::kSplitter)
    return true;
  return GetRole() == Role::kGenericContainer && GetUnignoredChildCount() == 0 &&
         !data_.HasState(State::kEditable);
}

AXNode* AXNode::GetLowestPlatformAncestor() const {
  AXNode* lowest_unignored = const_cast<AXNode*>(this);
  while (lowest_unignored && lowest_unignored->IsIgnored())
    lowest_unignored = lowest_unignored->parent_;
  // When the node and all its ancestors are ignored there is no unignored candidate, and the node
  // itself is returned, so the result is not null.
  if (!lowest_unignored)
    return const_cast<AXNode*>(this);
  // The highest leaf on the unignored chain is the first node, going up,
  // with no leaf above it; below it every node is a child of a leaf. Without
  // a leaf above, the lowest unignored node is the answer whether or not it
  // is a leaf itself.
  AXNode* node = lowest_unignored;
  while (node->IsChildOfLeaf()) {
    AXNode* parent = node->GetUnignoredParent();
    if (!parent)
      break;
    node = parent;
  }
  return node;
}

AXNode* AXNode::GetTextFieldAncestor() const {
  // The search starts at the node itself, so a text field is its own text field ancestor.
  for (const AXNode* node = this; node; node = node->GetUnignoredParent()) {
    if (node->data_.IsTextField())
      return const_cast<AXNode*>(node);
  }
  return nullptr;
}

bool AXNode::IsDescendantOfAtomicTextField() const {
  const AXNode* text_field = GetTextFieldAncestor();
  // The nearest text field decides, whichever kind it is, and an atomic text field itself gives
  // true.
  return text_field && text_field->data_.IsAtomicTextField();
}

AXNode* AXNode::GetTextFieldInnerEditorElement() const {
  if (!data_.IsAtomicTextField() || !GetUnignoredChildCount())
    return nullptr;
  // In a field holding a generic container, static text and an inline text box, the descent ends
  // at the text box, and the two steps below climb to the static text and then to the container.
  // If the container is empty, the descent ends there and no climb is needed. Another shape gives
  // null.
  AXNode* node = GetDeepestFirstUnignoredChild();
  if (node && node->GetRole() == Role::kInlineTextBox)
    node = node->GetUnignoredParent();
  if (node && (node->GetRole() == Role::kStaticText || node->GetRole() == Role::kLineBreak))
    node = node->GetUnignoredParent();
  return node && node->GetRole() == Role::kGenericContainer ? node : nullptr;
}

bool AXNode::IsInListMarker() const {
  if (GetRole() == Role::kListMarker)
    return true;
  if (!ui::IsText(GetRole()))
    return false;
  const AXNode* parent = GetUnignoredParent();
  if (!parent)
    return false;
  if (parent->GetRole() == Role::kListMarker)
    return true;
  // Two levels are enough for an inline text box inside static text inside the marker; text nested
  // deeper is not recognized.
  const AXNode* grandparent = parent->GetUnignoredParent();
  return grandparent && grandparent->GetRole() == Role::kListMarker;
}

bool AXNode::IsRootWebAreaForPresentationalIframe() const {
  if (!IsPlatformDocument(GetRole()))
    return false;
  // The parent of a root lies in the hosting tree, so an in-tree parent lookup would find nothing
  // here.
  const AXNode* parent = GetUnignoredParentCrossingTreeBoundary();
  return parent && parent->GetRole() == Role::kIframePresentational;
}

}  // namespace ui

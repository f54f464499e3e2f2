/*
 * Stores a tree node's data and links, tells whether it is ignored, looks up its language and
 * relates items such as menu items or tabs to the set around them. The tree drives the changes: it
 * replaces data and children and has the unignored counts and indexes refreshed from an unignored
 * node downwards. Changes outside an update advance a generation counter shared by all trees,
 * which outdates cached structure answers. Ordered-set queries first climb past transparent
 * containers and then compare roles, while positions and sizes come from the tree.
 */
#include "ui/accessibility/ax_node.h"

#include <atomic>
#include <utility>

#include "ax_base/ax_role_properties.h"
#include "gfx/geometry/transform.h"
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

namespace internal {

namespace {
// Starts at 1 because a node holds 0 for an answer that was never found. The relaxed accesses
// below order no other memory; only the number counts.
std::atomic<uint64_t> g_structure_generation{1};
}  // namespace

uint64_t CurrentStructureGeneration() {
  return g_structure_generation.load(std::memory_order_relaxed);
}

void AdvanceStructureGeneration() {
  g_structure_generation.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace internal

AXNode::AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
               size_t unignored_index_in_parent)
    : tree_(tree),
      parent_(parent),
      id_(id),
      index_in_parent_(index_in_parent),
      unignored_index_in_parent_(unignored_index_in_parent) {
  data_.id = id;
}

AXNode::AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
               size_t unignored_index_in_parent, const AXNodeData& data)
    : tree_(tree),
      parent_(parent),
      id_(id),
      index_in_parent_(index_in_parent),
      unignored_index_in_parent_(unignored_index_in_parent),
      data_(data) {}

AXNode::~AXNode() = default;

AXNode* AXNode::GetChildAtIndex(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

// Worked out anew on each call from the node's data and the tree data, so a change to either shows
// at once.
bool AXNode::IsIgnored() const {
  return AXTree::ComputeNodeIsIgnored(tree_ ? &tree_->data() : nullptr, data_);
}

namespace {

// A change made while the node's tree applies an update needs no step of its
// own: nothing is kept during an update, and leaving it moves the generation
// on. That saves an atomic step or two per node of a large update.
void StructureChanged(const AXTree* tree) {
  if (!tree || !tree->GetTreeUpdateInProgressState())
    internal::AdvanceStructureGeneration();
}

}  // namespace

// Copies the record only. Cached computed values stay until ClearComputedNodeData or
// UpdateUnignoredCachedValues drops them.
void AXNode::SetData(const AXNodeData& src) {
  data_ = src;
  StructureChanged(tree_);
}

// Afterwards the caller's vector holds the former children. Parent links and indexes are not
// touched here.
void AXNode::SwapChildren(std::vector<AXNode*>* children) {
  children_.swap(*children);
  StructureChanged(tree_);
}

void AXNode::SetLocation(int32_t offset_container_id, const gfx::RectF& location,
                         const gfx::Transform* transform) {
  data_.relative_bounds.offset_container_id = offset_container_id;
  data_.relative_bounds.bounds = location;
  if (transform)
    data_.relative_bounds.transform = std::make_unique<gfx::Transform>(*transform);
  else
    data_.relative_bounds.transform.reset();
}

void AXNode::ClearComputedNodeData() { computed_node_data_.reset(); }

// Fills a mutable cache from a const method. The reference is valid only until the cached data is
// next dropped.
AXComputedNodeData& AXNode::GetComputedNodeData() const {
  if (!computed_node_data_)
    computed_node_data_ = std::make_unique<AXComputedNodeData>(*this);
  return *computed_node_data_;
}

void AXNode::UpdateUnignoredCachedValues() {
  computed_node_data_.reset();
  // An ignored node gets its count from the walk that starts at its nearest unignored ancestor.
  if (IsIgnored())
    return;
  if (children_.empty()) {
    unignored_child_count_ = 0;
    return;
  }
  // Walks down through ignored children with an explicit stack, so a long
  // chain of ignored nodes cannot exhaust the call stack.
  struct Frame {
    AXNode* node;
    size_t next_child;
    // Index, among the unignored children of the walk's top node, at which this frame's own begin.
    size_t start;
    // Unignored children found so far below this frame's node.
    size_t count;
  };
  std::vector<Frame> stack;
  stack.push_back({this, 0, 0, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child == frame.node->children_.size()) {
      // Copied first, since pop_back destroys the frame that the reference names.
      const size_t count = frame.count;
      frame.node->unignored_child_count_ = count;
      stack.pop_back();
      if (!stack.empty())
        stack.back().count += count;
      continue;
    }
    // The children lie apart in memory: ask for those coming up.
    if (frame.next_child + 8 < frame.node->children_.size())
      frame.node->children_[frame.next_child + 8]->PrefetchForUpdate(/*data=*/false);
    AXNode* child = frame.node->children_[frame.next_child++];
    const size_t index = frame.start + frame.count;
    if (child->IsIgnored()) {
      child->unignored_index_in_parent_ = 0;
      // May move the stack's storage and leave the frame reference dangling, so nothing uses it
      // after this; next_child was already advanced above.
      stack.push_back({child, 0, index, 0});
    } else {
      child->unignored_index_in_parent_ = index;
      ++frame.count;
    }
  }
}

void AXNode::SetLanguageInfo(std::unique_ptr<AXLanguageInfo> language_info) {
  language_info_ = std::move(language_info);
}

void AXNode::ClearLanguageInfo() { language_info_.reset(); }

// Looks for a detected label up the whole parent chain before it considers a language attribute,
// so merging the two loops would change the result. Empty when neither is found.
std::string AXNode::GetLanguage() const {
  for (const AXNode* node = this; node; node = node->parent_) {
    if (node->language_info_ && !node->language_info_->language.empty())
      return node->language_info_->language;
  }
  for (const AXNode* node = this; node; node = node->parent_) {
    if (node->HasStringAttribute(ax::wirram::StringAttribute::kLanguage))
      return node->GetStringAttribute(ax::wirram::StringAttribute::kLanguage);
  }
  return std::string();
}

std::string AXNode::ToString() const { return data_.ToString(); }

std::ostream& operator<<(std::ostream& stream, const AXNode& node) {
  return stream << node.ToString();
}

AXNode* AXNode::GetUnignoredParent() const {
  AXNode* ancestor = parent_;
  while (ancestor && ancestor->IsIgnored())
    ancestor = ancestor->parent();
  return ancestor;
}

std::optional<int> AXNode::GetHierarchicalLevel() const {
  const int32_t level = data_.GetIntAttribute(ax::wirram::IntAttribute::kHierarchicalLevel);
  if (level > 0)
    return level;
  return std::nullopt;
}

// Ordered sets.

namespace {

// The first ancestor of |node| that is not an ignored container for ordered
// sets, or null.
AXNode* FirstOrderedSetAncestor(const AXNode* node) {
  AXNode* ancestor = node->parent();
  while (ancestor && ancestor->IsIgnoredContainerForOrderedSet())
    ancestor = ancestor->parent();
  return ancestor;
}

// Pairs set roles with item roles. A group accepts the items of several kinds of set, and a set
// role without a case matches nothing.
bool ItemRoleMatches(Role set_role, Role item_role) {
  switch (set_role) {
    case Role::kDescriptionList:
      return item_role == Role::kTerm || item_role == Role::kDescriptionListTerm;
    case Role::kFeed:
      return item_role == Role::kArticle;
    case Role::kGroup:
      return item_role == Role::kListBoxOption || item_role == Role::kListItem ||
             item_role == Role::kMenuItem || item_role == Role::kMenuItemRadio ||
             item_role == Role::kComment || item_role == Role::kTreeItem;
    case Role::kList:
      return item_role == Role::kListItem;
    case Role::kListBox:
      return item_role == Role::kListBoxOption;
    case Role::kMenu:
    case Role::kMenuBar:
      return item_role == Role::kMenuItem || item_role == Role::kMenuItemCheckBox ||
             item_role == Role::kMenuItemRadio;
    case Role::kMenuListPopup:
      return item_role == Role::kMenuItem || item_role == Role::kMenuItemCheckBox ||
             item_role == Role::kMenuItemRadio || item_role == Role::kMenuListOption;
    case Role::kRadioGroup:
      return item_role == Role::kRadioButton;
    case Role::kTabList:
      return item_role == Role::kTab;
    case Role::kTree:
      return item_role == Role::kTreeItem;
    case Role::kSelectComboBox:
      return item_role == Role::kMenuListPopup;
    default:
      return false;
  }
}

}  // namespace

// Stops at the first node that is not a transparent container, whatever its role, so the result
// need not be a set and its role still has to be tested.
AXNode* AXNode::GetOrderedSet() const { return FirstOrderedSetAncestor(this); }

bool AXNode::IsIgnoredContainerForOrderedSet() const {
  if (IsIgnored())
    return true;
  switch (GetRole()) {
    case Role::kGroup:
      // A group directly inside a set is passed over: for a menu item in a group in a menu, the
      // set is the menu. A group elsewhere ends the climb and can be the set itself.
      return parent_ && IsSetLike(parent_->GetRole());
    case Role::kGenericContainer:
    case Role::kLabelText:
    case Role::kListItem:
    case Role::kScrollView:
    case Role::kUnknown:
      return true;
    default:
      return false;
  }
}

bool AXNode::IsEmbeddedGroup() const {
  return GetRole() == Role::kGroup && parent_ && IsSetLike(parent_->GetRole());
}

bool AXNode::IsOrderedSet() const {
  if (GetRole() == Role::kRowGroup)
    return IsRowGroupInTreeGrid();
  return IsSetLike(GetRole());
}

bool AXNode::IsOrderedSetItem() const {
  // The row role alone does not tell a tree grid row from a plain table row, so the surrounding
  // set is checked too.
  return IsRowInTreeGrid(GetOrderedSet()) || IsItemLike(GetRole());
}

bool AXNode::IsRowGroupInTreeGrid() const {
  if (GetRole() != Role::kRowGroup)
    return false;
  const AXNode* ancestor = FirstOrderedSetAncestor(this);
  return ancestor && ancestor->GetRole() == Role::kTreeGrid;
}

bool AXNode::IsRowInTreeGrid(const AXNode* ordered_set) const {
  if (!ordered_set || GetRole() != Role::kRow ||
      (!data_.HasState(ax::wirram::State::kFocusable) && !IsLikelyARIAActiveDescendant())) {
    return false;
  }
  if (ordered_set->GetRole() == Role::kTreeGrid)
    return true;
  // For a row in a row group in a tree grid, the climb stops at the row group, which must then be
  // checked for an enclosing tree grid.
  return ordered_set->IsRowGroupInTreeGrid();
}

bool AXNode::SetRoleMatchesItemRole(const AXNode* ordered_set) const {
  if (!ordered_set)
    return false;
  // Checked first because the role table has no entry for tree grids or rows.
  if (IsRowInTreeGrid(ordered_set))
    return true;
  return ItemRoleMatches(ordered_set->GetRole(), GetRole());
}

// The tree works out the value; a node without a tree has none.
std::optional<int> AXNode::GetPosInSet() const {
  return tree_ ? tree_->GetPosInSet(*this) : std::nullopt;
}

std::optional<int> AXNode::GetSetSize() const {
  return tree_ ? tree_->GetSetSize(*this) : std::nullopt;
}

}  // namespace ui

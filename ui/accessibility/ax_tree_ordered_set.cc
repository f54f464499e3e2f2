// Position in set and set size of ordered-set items, computed per set and
// cached per node id.

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::State;

namespace {

// The unignored children of |node| in order, through the node's own
// iterator (ignored children stand for their unignored children).
std::vector<const AXNode*> UnignoredChildren(const AXNode& node) {
  // A separate list can be walked by index and resumed later, which the stack of frames in the
  // descent below relies on.
  std::vector<const AXNode*> result;
  for (auto it = node.UnignoredChildrenBegin(); it != node.UnignoredChildrenEnd(); ++it)
    result.push_back(it.get());
  return result;
}

// These two roles get special treatment: without unignored children they answer from their own
// attributes, and GetSetSize follows the node they control.
bool IsPopUpOrSelect(const AXNode& node) {
  return node.GetRole() == Role::kPopUpButton || node.GetRole() == Role::kSelectComboBox;
}

// Whether |a| is greater than |b|, an empty level being smaller than any value.
bool LevelGreater(std::optional<int> a, std::optional<int> b) { return a > b; }

// Positions start at 1 and sizes at 0; an author's value outside that range
// is no answer, whether just computed or read from the cache.
std::optional<int> ValidPosInSet(std::optional<int> pos_in_set) {
  // A stored 0 gives no answer, a stored 1 gives 1.
  return pos_in_set && *pos_in_set >= 1 ? pos_in_set : std::nullopt;
}

// Zero passes, since an empty set has that size; -1 gives no answer.
std::optional<int> ValidSetSize(std::optional<int> set_size) {
  return set_size && *set_size >= 0 ? set_size : std::nullopt;
}

}  // namespace

// A level exists once a set was added for it, even one that holds no items yet. The descent uses
// this to decide whether it must open a set before it adds an item.
bool AXTree::OrderedSetItemsMap::HierarchicalLevelExists(std::optional<int> level) const {
  return items_map_.count(level) != 0;
}

// One level can hold several sets, one for each run of items that a shallower item has closed. The
// newest is last, where AddItemToBack looks for it.
void AXTree::OrderedSetItemsMap::Add(std::optional<int> level,
                                     const OrderedSetContent& content) {
  items_map_[level].push_back(content);
}

// The item is dropped when its level has no set, so the caller has to add a set first.
void AXTree::OrderedSetItemsMap::AddItemToBack(std::optional<int> level, const AXNode* node) {
  auto it = items_map_.find(level);
  if (it == items_map_.end() || it->second.empty())
    return;
  it->second.back().set_items.push_back(node);
}

// The pointer leads into the map's own storage and must not be used after Clear().
AXTree::OrderedSetContent* AXTree::OrderedSetItemsMap::GetFirstOrderedSetContent() {
  if (items_map_.empty() || items_map_.begin()->second.empty())
    return nullptr;
  return &items_map_.begin()->second.front();
}

// Tries the node's own attribute, then the cache, then a computation that fills the cache for the
// whole set, so that siblings asked later are answered from it.
std::optional<int> AXTree::GetPosInSet(const AXNode& node) {
  const AXNodeData& data = node.data();
  if (IsPopUpOrSelect(node) && node.GetUnignoredChildCount() == 0 &&
      data.HasIntAttribute(IntAttribute::kPosInSet)) {
    return data.GetIntAttribute(IntAttribute::kPosInSet);
  }
  auto cached = node_set_size_pos_in_set_info_map_.find(node.id());
  if (cached != node_set_size_pos_in_set_info_map_.end())
    return ValidPosInSet(cached->second.pos_in_set);
  // This test comes after the cache lookup: during an update an entry already there can still
  // answer, but nothing is computed from a tree that is only partly changed.
  if (GetTreeUpdateInProgressState() || !node.IsOrderedSetItem() || node.IsIgnored())
    return std::nullopt;
  const AXNode* ordered_set = node.GetOrderedSet();
  if (!ordered_set)
    return std::nullopt;
  ComputeSetSizePosInSetAndCache(node, ordered_set);
  // The lookup creates an empty entry when the computation stored none for this node, as for an
  // invisible item. The next call then stops at the cache, again with no answer.
  return ValidPosInSet(node_set_size_pos_in_set_info_map_[node.id()].pos_in_set);
}

// Mirrors GetPosInSet, but accepts ordered sets as well as items, and repeats its steps for each
// node it reaches through a controls link.
std::optional<int> AXTree::GetSetSize(const AXNode& node) {
  // A pop-up button or select that controls another node answers with that
  // node's set size. Such links are followed in a loop, and a cycle ends the
  // walk with no answer.
  std::vector<int32_t> followed;
  std::set<int32_t> seen;
  std::optional<int> result;
  const AXNode* current = &node;
  while (true) {
    const AXNodeData& data = current->data();
    if (IsPopUpOrSelect(*current) && current->GetUnignoredChildCount() == 0 &&
        data.HasIntAttribute(IntAttribute::kSetSize)) {
      result = data.GetIntAttribute(IntAttribute::kSetSize);
      break;
    }
    auto cached = node_set_size_pos_in_set_info_map_.find(current->id());
    if (cached != node_set_size_pos_in_set_info_map_.end()) {
      result = ValidSetSize(cached->second.set_size);
      break;
    }
    if (GetTreeUpdateInProgressState() || current->IsIgnored() || current->IsEmbeddedGroup() ||
        (!current->IsOrderedSetItem() && !current->IsOrderedSet())) {
      break;
    }
    // A node that is both an item and a set is counted as an item of the set around it.
    const AXNode* container = current->IsOrderedSetItem() ? current->GetOrderedSet() : current;
    if (!container)
      break;
    const AXNode* controlled = nullptr;
    if (IsPopUpOrSelect(*current)) {
      // The link is followed only when there is a single controlled id; with two or more the node
      // is counted through its own container.
      const std::vector<int32_t>& controls = data.GetIntListAttribute(IntListAttribute::kControlsIds);
      if (controls.size() == 1)
        controlled = GetFromId(controls[0]);
    }
    // A node that controls itself is computed directly. If 2 controls 3 and 3 controls 2, the walk
    // goes from 2 to 3, finds 2 in |seen| and stops with an empty result.
    if (controlled && controlled != current) {
      followed.push_back(current->id());
      seen.insert(current->id());
      if (seen.count(controlled->id()) != 0)
        break;
      current = controlled;
      continue;
    }
    result = ComputeSetSizeWithoutFollowingControls(*current, *container);
    break;
  }
  // The nodes passed on the way share the final answer, also when it is empty, so the next
  // question about one of them ends at its cache entry.
  for (int32_t id : followed)
    node_set_size_pos_in_set_info_map_[id].set_size = result;
  return result;
}

// As in GetPosInSet, reading the entry creates it when the computation stored nothing for the
// node.
std::optional<int> AXTree::ComputeSetSizeWithoutFollowingControls(const AXNode& node,
                                                                  const AXNode& container) {
  ComputeSetSizePosInSetAndCache(node, &container);
  return ValidSetSize(node_set_size_pos_in_set_info_map_[node.id()].set_size);
}

// Gathers the items into sets by level and then numbers each set separately. A node that neither
// fits the set nor is a set itself computes nothing, apart from comments and radio buttons, which
// are let through whatever the set's role.
void AXTree::ComputeSetSizePosInSetAndCache(const AXNode& node, const AXNode* ordered_set) {
  if (node.GetRole() != Role::kComment && node.GetRole() != Role::kRadioButton &&
      !node.SetRoleMatchesItemRole(ordered_set) && !node.IsOrderedSet()) {
    return;
  }
  OrderedSetItemsMap items_map;
  PopulateOrderedSetItemsMap(node, ordered_set, &items_map);

  // A select takes the size of its pop-up's set.
  if (node.GetRole() == Role::kSelectComboBox && node.GetUnignoredChildCount() > 0) {
    // The first pass finds the pop-up as the select's lone item. The map is then rebuilt from the
    // pop-up's children, and the select replaces the pop-up as container, so with three options
    // the select itself is given size 3.
    const OrderedSetContent* first = items_map.GetFirstOrderedSetContent();
    if (first && first->set_items.size() == 1 &&
        first->set_items[0]->GetRole() == Role::kMenuListPopup) {
      // Saved before Clear(), which destroys the content that |first| points to. The node itself
      // belongs to the tree and stays.
      const AXNode* popup = first->set_items[0];
      items_map.Clear();
      PopulateOrderedSetItemsMap(node, popup, &items_map);
      if (OrderedSetContent* content = items_map.GetFirstOrderedSetContent())
        content->set_container = &node;
    }
  }

  for (const auto& [level, contents] : items_map.items_map()) {
    for (const OrderedSetContent& content : contents)
      ComputeSetSizePosInSetAndCacheHelper(content);
  }
}

// Needs two passes over the items, because the size depends on the positions and sizes of all of
// them. Items with explicit positions 2 and 5 followed by one without get 2, 5 and 6, and the size
// becomes 6.
void AXTree::ComputeSetSizePosInSetAndCacheHelper(const OrderedSetContent& ordered_set_content) {
  int32_t pos_in_set = 0;
  int32_t max_item_set_size = 0;
  for (const AXNode* item : ordered_set_content.set_items) {
    const AXNodeData& data = item->data();
    const int32_t explicit_pos = data.GetIntAttribute(IntAttribute::kPosInSet);
    // With a level, an explicit position is taken as it stands, even if it is lower than the count
    // so far. An explicit 0 is stored as 0, which ValidPosInSet turns into no answer, and the next
    // item continues with 1.
    if (item->GetHierarchicalLevel() && data.HasIntAttribute(IntAttribute::kPosInSet))
      pos_in_set = explicit_pos;
    else
      pos_in_set = std::max(pos_in_set + 1, explicit_pos);
    // Starts from a fresh entry, so nothing from an earlier computation remains; the size follows
    // in the last loop.
    SetSizePosInSetEntry& entry = node_set_size_pos_in_set_info_map_[item->id()];
    entry = SetSizePosInSetEntry();
    entry.pos_in_set = pos_in_set;
    max_item_set_size = std::max(max_item_set_size, data.GetIntAttribute(IntAttribute::kSetSize));
  }

  int32_t set_size = std::max(pos_in_set, max_item_set_size);
  // Sets of deeper levels and sets opened after a closed one have no container, so their size goes
  // to their items alone. For two items, one with size 4, in a container with size 7, the size
  // grows from 2 to 4 to 7.
  if (const AXNode* container = ordered_set_content.set_container) {
    set_size = std::max(set_size, container->data().GetIntAttribute(IntAttribute::kSetSize));
    const std::optional<int> level = container->GetHierarchicalLevel();
    // An existing entry is kept, so a container that already has a position as an item of another
    // set does not lose it.
    auto [it, inserted] = node_set_size_pos_in_set_info_map_.try_emplace(container->id());
    if (inserted || LevelGreater(it->second.lowest_hierarchical_level, level))
      it->second.lowest_hierarchical_level = level;
    it->second.set_size = set_size;
  }

  for (const AXNode* item : ordered_set_content.set_items) {
    const AXNodeData& data = item->data();
    SetSizePosInSetEntry& entry = node_set_size_pos_in_set_info_map_[item->id()];
    // Items with a level keep their own size, though it still counts towards the shared one: sizes
    // 3, none and 5 are answered as 3, 5 and 5.
    if (item->GetHierarchicalLevel() && data.HasIntAttribute(IntAttribute::kSetSize))
      entry.set_size = data.GetIntAttribute(IntAttribute::kSetSize);
    else
      entry.set_size = set_size;
  }
}

void AXTree::PopulateOrderedSetItemsMap(const AXNode& original_node, const AXNode* ordered_set,
                                        OrderedSetItemsMap* items_map_to_be_populated) const {
  if (original_node.IsIgnored() || !ordered_set)
    return;
  // Finds the lowest level among the set and its unignored children, skipping those without one.
  // Levels none for the set and 2, 1, none for the children give 1. Items on this level are the
  // ones counted for the set itself.
  std::optional<int> min_level = ordered_set->GetHierarchicalLevel();
  for (const AXNode* child : UnignoredChildren(*ordered_set)) {
    const std::optional<int> child_level = child->GetHierarchicalLevel();
    if (child_level && !(min_level && *min_level < *child_level))
      min_level = child_level;
  }
  RecursivelyPopulateOrderedSetItemsMap(original_node, ordered_set, ordered_set, min_level,
                                        std::nullopt, items_map_to_be_populated);
  // An empty set has size 0.
  if (&original_node == ordered_set && !items_map_to_be_populated->HierarchicalLevelExists(min_level))
    items_map_to_be_populated->Add(min_level, OrderedSetContent(ordered_set));
}

// Walks the tree in document order and adds items to the newest set of their level. For levels 1 2
// 2 1 2 the second item opens a set on level 2 and the third joins it. The fourth joins level 1
// and, being shallower, leaves a new empty set on level 2, which takes the fifth item alone. The
// sizes are therefore 2 on level 1, and 2 and 1 on level 2.
void AXTree::RecursivelyPopulateOrderedSetItemsMap(
    const AXNode& original_node, const AXNode* ordered_set, const AXNode* local_parent,
    std::optional<int> ordered_set_min_level, std::optional<int> prev_level,
    OrderedSetItemsMap* items_map) const {
  // Ignored containers nest without limit, so the descent keeps its own stack.
  struct Frame {
    const AXNode* parent;
    std::vector<const AXNode*> children;
    // Index of the next child to visit, so the walk resumes here after a deeper frame has been
    // popped.
    size_t next = 0;
    std::optional<int> prev_level;
    // The child whose subtree is being searched, and its level.
    const AXNode* current = nullptr;
    std::optional<int> current_level;
  };
  auto make_frame = [ordered_set](const AXNode* parent, std::optional<int> prev) {
    Frame frame{parent, {}, 0, prev, nullptr, std::nullopt};
    // A nested set of the same kind is not entered.
    if (parent == ordered_set || parent->GetRole() != ordered_set->GetRole())
      frame.children = UnignoredChildren(*parent);
    return frame;
  };
  // Closes the deeper set when an item of a shallower level follows it.
  auto finish_child = [ordered_set, items_map](Frame& frame, const AXNode* child,
                                               std::optional<int> level) {
    // An item without a level also closes the deeper set. If no further item comes, the empty set
    // stays in the map and stores nothing, since it has neither items nor a container.
    if (child->SetRoleMatchesItemRole(ordered_set) && frame.prev_level &&
        (!level || *level < *frame.prev_level)) {
      items_map->Add(frame.prev_level, OrderedSetContent());
    }
    frame.prev_level = level;
  };
  const bool asking_radio = original_node.GetRole() == Role::kRadioButton;

  std::vector<Frame> stack;
  stack.push_back(make_frame(local_parent, prev_level));
  while (!stack.empty()) {
    Frame& frame = stack.back();
    // The frame is on top again, so the subtree of |current| has been searched. Clearing the field
    // first makes sure that the child is finished once.
    if (frame.current) {
      const AXNode* child = frame.current;
      frame.current = nullptr;
      finish_child(frame, child, frame.current_level);
    }
    if (frame.next >= frame.children.size()) {
      stack.pop_back();
      continue;
    }
    const AXNode* child = frame.children[frame.next++];
    const AXNode* grandparent = frame.parent->parent();
    // Invisible children count only if their parent or its parent is collapsed: a collapsed list,
    // or a collapsed tree item above a group, still reports the items it hides.
    if (child->data().IsInvisible() && !frame.parent->data().HasState(State::kCollapsed) &&
        !(grandparent && grandparent->data().HasState(State::kCollapsed))) {
      continue;
    }
    std::optional<int> level = child->GetHierarchicalLevel();
    const bool matches_set = child->SetRoleMatchesItemRole(ordered_set);
    // When a radio button asks, other roles are left out even if they would match the set, so two
    // radio buttons with a check box between them in a form are 1 and 2 of 2.
    const bool is_item = child->GetRole() == Role::kComment ||
                         (asking_radio ? child->GetRole() == Role::kRadioButton : matches_set);
    if (is_item) {
      // A direct child without a level is placed on the lowest level, so it is numbered together
      // with siblings that state theirs.
      if (!level && child->GetUnignoredParent() == ordered_set)
        level = ordered_set_min_level;
      if (!items_map->HierarchicalLevelExists(level)) {
        // The ordered set receives its size from its lowest level only. A tree with levels 1 2 2 1
        // 2 thus answers 2, not 5.
        const bool own_container = matches_set && ordered_set_min_level == level;
        items_map->Add(level, OrderedSetContent(own_container ? ordered_set : nullptr));
      }
      items_map->AddItemToBack(level, child);
    }
    // The child was added above, before its subtree is searched, so an item comes ahead of the
    // items inside it. Its finish_child call waits until the inner frame is done.
    if (child->IsIgnoredContainerForOrderedSet()) {
      frame.current = child;
      frame.current_level = level;
      Frame inner = make_frame(child, level);
      stack.push_back(std::move(inner));  // |frame| is not used past this point.
      continue;
    }
    finish_child(frame, child, level);
  }
}

}  // namespace ui

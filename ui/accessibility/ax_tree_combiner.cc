/*
 * Copies the nodes of several tree updates into one, renumbering node ids on the way. Every
 * AddTree call has to come before Combine, which indexes the trees by id, walks them depth first
 * from the root tree and then fills in the tree data. The walk and the tree data both go through
 * MapId, so a reference and the node it names get the same new id, whichever is met first.
 */
#include "ui/accessibility/ax_tree_combiner.h"

#include "ax_base/ax_enums.h"
#include "ax_base/ax_role_properties.h"
#include "base/logging.h"

namespace ui {

AXTreeCombiner::AXTreeCombiner() = default;
AXTreeCombiner::~AXTreeCombiner() = default;

void AXTreeCombiner::AddTree(const AXTreeUpdate& tree, bool is_root) {
  if (tree.tree_data.tree_id == AXTreeIDUnknown()) {
    LOG(WARNING) << "Skipping AXTreeID because its tree ID is unknown";
    return;
  }
  // Combine keeps pointers to these copies, so growing the vector after it has run would leave
  // them dangling.
  trees_.push_back(tree);
  if (is_root)
    root_tree_id_ = tree.tree_data.tree_id;
}

bool AXTreeCombiner::Combine() {
  for (const AXTreeUpdate& tree : trees_) {
    // The emplace fails for an id already present, so a second Combine on the same trees returns
    // false too.
    if (!tree_id_map_.emplace(tree.tree_data.tree_id, &tree).second)
      return false;
  }
  auto root_it = tree_id_map_.find(root_tree_id_);
  if (root_it == tree_id_map_.end())
    return false;
  const AXTreeUpdate* root = root_it->second;

  ProcessTree(root);

  // The walk emits the root tree's first node first; a root tree without nodes gives 0.
  combined_.root_id = combined_.nodes.empty() ? 0 : combined_.nodes[0].id;
  combined_.has_tree_data = true;
  combined_.tree_data = root->tree_data;

  // The focus and the selection come from the focused tree, or from the root
  // tree when no added tree has the focused tree's id; their ids are mapped
  // under the tree they came from.
  const AXTreeID& focused_tree_id = root->tree_data.focused_tree_id;
  const AXTreeUpdate* focused = root;
  auto focused_it = tree_id_map_.find(focused_tree_id);
  if (focused_it != tree_id_map_.end())
    focused = focused_it->second;
  const AXTreeID& values_tree_id = focused->tree_data.tree_id;
  const AXTreeData& focused_data = focused->tree_data;
  combined_.tree_data.focus_id = MapId(values_tree_id, focused_data.focus_id);
  combined_.tree_data.sel_is_backward = focused_data.sel_is_backward;
  combined_.tree_data.sel_anchor_object_id =
      MapId(values_tree_id, focused_data.sel_anchor_object_id);
  combined_.tree_data.sel_focus_object_id =
      MapId(values_tree_id, focused_data.sel_focus_object_id);
  combined_.tree_data.sel_anchor_offset = focused_data.sel_anchor_offset;
  combined_.tree_data.sel_focus_offset = focused_data.sel_focus_offset;
  return true;
}

int32_t AXTreeCombiner::MapId(const AXTreeID& tree_id, int32_t node_id) {
  // A missing entry starts as 0, which can stand for "new" because ids are handed out from 1.
  int32_t& combined_id = tree_id_node_id_map_[std::make_pair(tree_id, node_id)];
  if (combined_id == 0)
    combined_id = next_id_++;
  return combined_id;
}

void AXTreeCombiner::ProcessTree(const AXTreeUpdate* root_tree) {
  // An explicit stack keeps a deep chain of hosted trees off the call stack;
  // a tree already taken in is not hosted again.
  struct Frame {
    const AXTreeUpdate* tree;
    size_t next_node;
  };
  std::set<AXTreeID> taken_in = {root_tree->tree_data.tree_id};
  std::vector<Frame> stack = {{root_tree, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_node == frame.tree->nodes.size()) {
      stack.pop_back();
      continue;
    }
    const AXTreeUpdate* tree = frame.tree;
    const AXTreeID& tree_id = tree->tree_data.tree_id;
    // The index moves on before any hosted tree is pushed, so the walk later resumes at the host's
    // next node.
    AXNodeData node = tree->nodes[frame.next_node++];
    const AXTreeID child_tree_id = AXTreeID::FromString(
        node.GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId));

    node.id = MapId(tree_id, node.id);
    for (int32_t& child_id : node.child_ids)
      child_id = MapId(tree_id, child_id);
    if (node.relative_bounds.offset_container_id > 0) {
      node.relative_bounds.offset_container_id =
          MapId(tree_id, node.relative_bounds.offset_container_id);
    }
    for (auto& [attribute, value] : node.int_attributes) {
      if (IsNodeIdIntAttribute(attribute))
        value = MapId(tree_id, value);
    }
    for (auto& [attribute, values] : node.intlist_attributes) {
      if (!IsNodeIdIntListAttribute(attribute))
        continue;
      for (int32_t& value : values)
        value = MapId(tree_id, value);
    }
    for (auto& [attribute, value] : node.string_attributes) {
      if (attribute == ax::wirram::StringAttribute::kChildTreeId) {
        // Blanked in place, as erasing would invalidate the loop's iterators. This happens even
        // when no tree ends up hosted.
        attribute = ax::wirram::StringAttribute::kNone;
        value.clear();
      }
    }

    const AXTreeUpdate* hosted = nullptr;
    if (child_tree_id != AXTreeIDUnknown()) {
      auto it = tree_id_map_.find(child_tree_id);
      // The hosting must be agreed on both sides: the child tree has to name this tree as its
      // parent.
      if (it != tree_id_map_.end() && it->second->tree_data.parent_tree_id == tree_id &&
          !it->second->nodes.empty()) {
        if (taken_in.insert(child_tree_id).second)
          hosted = it->second;
        else
          LOG(WARNING) << "Skipping a child tree that is already part of the combined tree";
      }
    }
    // The hosted tree's first node counts as its root and gets its id here, before its own frame
    // runs. With root nodes 1 to 3 already mapped to 1 to 3, a hosted node 1 becomes 4.
    if (hosted)
      node.child_ids.push_back(MapId(child_tree_id, hosted->nodes[0].id));
    combined_.nodes.push_back(std::move(node));
    if (hosted)
      stack.push_back({hosted, 0});  // |frame| is not used past this point.
  }
}

}  // namespace ui

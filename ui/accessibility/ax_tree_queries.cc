// The tree's read-only questions: reverse relations, child trees, bounds in
// the tree's coordinates, table information and the selection. They read
// what an update has built and change nothing but the table-information
// cache.

#include "ui/accessibility/ax_tree.h"

#include <set>

#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_selection.h"
#include "ui/accessibility/ax_table_info.h"

namespace ui {

// Looks up the attribute first and then the target id. It uses find so that a question adds no
// entries, and it returns a copy, which the caller may keep while the tree changes.
std::set<int32_t> AXTree::GetReverseRelations(ax::wirram::IntAttribute attr,
                                              int32_t dst_id) const {
  auto attr_it = int_reverse_relations_.find(attr);
  if (attr_it == int_reverse_relations_.end())
    return {};
  auto it = attr_it->second.find(dst_id);
  return it == attr_it->second.end() ? std::set<int32_t>() : it->second;
}

std::set<int32_t> AXTree::GetReverseRelations(ax::wirram::IntListAttribute attr,
                                              int32_t dst_id) const {
  auto attr_it = intlist_reverse_relations_.find(attr);
  if (attr_it == intlist_reverse_relations_.end())
    return {};
  auto it = attr_it->second.find(dst_id);
  return it == attr_it->second.end() ? std::set<int32_t>() : it->second;
}

std::set<int32_t> AXTree::GetNodeIdsForChildTreeId(AXTreeID tree_id) const {
  auto it = child_tree_id_reverse_map_.find(tree_id);
  return it == child_tree_id_reverse_map_.end() ? std::set<int32_t>() : it->second;
}

std::set<AXTreeID> AXTree::GetAllChildTreeIds() const {
  std::set<AXTreeID> result;
  for (const auto& [tree_id, node_ids] : child_tree_id_reverse_map_)
    result.insert(tree_id);
  return result;
}

// The empty rectangle asks for the node's own bounds.
gfx::RectF AXTree::GetTreeBounds(const AXNode* node, bool* offscreen, bool clip_bounds) const {
  return RelativeToTreeBoundsInternal(node, gfx::RectF(), offscreen, clip_bounds,
                                      /*skip_container_offset=*/false,
                                      /*allow_recursion=*/true);
}

// A rectangle of zero width and height is not treated as a point; the node's own bounds are used
// in its place.
gfx::RectF AXTree::RelativeToTreeBounds(const AXNode* node, gfx::RectF bounds, bool* offscreen,
                                        bool clip_bounds, bool skip_container_offset) const {
  return RelativeToTreeBoundsInternal(node, bounds, offscreen, clip_bounds,
                                      skip_container_offset, /*allow_recursion=*/true);
}

// Works in three steps: choose the starting rectangle, carry it outwards through the offset
// containers, and borrow a size from an ancestor if there is none. Calls to itself pass
// allow_recursion as false, so they go just one level deep. |offscreen| may be null and is only
// ever set to true here, so the caller has to initialize it.
gfx::RectF AXTree::RelativeToTreeBoundsInternal(const AXNode* node, gfx::RectF bounds,
                                                bool* offscreen, bool clip_bounds,
                                                bool skip_container_offset,
                                                bool allow_recursion) const {
  if (!node)
    return bounds;
  const gfx::RectF& own_bounds = node->data().relative_bounds.bounds;

  if (bounds.width() == 0 && bounds.height() == 0) {
    bounds = own_bounds;
    // A node without a size of its own covers its children.
    if (bounds.IsEmpty() && !GetTreeUpdateInProgressState() && allow_recursion) {
      for (const AXNode* child : node->children()) {
        // The children's results are already in tree coordinates, which is why a union with a size
        // is returned at once without passing through the containers again. Null is passed for
        // |offscreen|, so a child does not affect the caller's flag.
        bounds.Union(RelativeToTreeBoundsInternal(child, gfx::RectF(), nullptr, clip_bounds,
                                                  skip_container_offset,
                                                  /*allow_recursion=*/false));
      }
      if (bounds.width() > 0 && bounds.height() > 0)
        return bounds;
    }
  } else if (!skip_container_offset) {
    // A rectangle with a size is relative to the node's own origin: (1, 2) in a node at (10, 20)
    // becomes (11, 22).
    bounds.Offset(own_bounds.x(), own_bounds.y());
  }

  // Offset containers come from the update and may form a cycle; a chain
  // without one never has more links than the tree has nodes.
  const AXNode* current = node;
  for (size_t links = 0; links <= id_map_.size(); ++links) {
    const AXRelativeBounds& relative = current->data().relative_bounds;
    // Applied before the container's offset, because the transform works in the node's own
    // coordinates. It also applies when skip_container_offset ends the walk right after it.
    if (relative.transform)
      bounds = relative.transform->MapRect(bounds);

    const AXNode* container = GetFromId(relative.offset_container_id);
    // A container id that is not found leads to the root. The root without a container of its own
    // thus meets itself, which ends the walk.
    if (!container)
      container = root_;
    if (!container || container == current || skip_container_offset)
      break;

    const gfx::RectF& container_bounds = container->data().relative_bounds.bounds;
    bounds.Offset(container_bounds.x(), container_bounds.y());
    int32_t scroll_x = 0;
    int32_t scroll_y = 0;
    // Scrolling counts only if both values are present. It moves the content the opposite way:
    // with kScrollY at 100, a y of 150 becomes 50.
    if (container->data().GetIntAttribute(ax::wirram::IntAttribute::kScrollX, &scroll_x) &&
        container->data().GetIntAttribute(ax::wirram::IntAttribute::kScrollY, &scroll_y)) {
      bounds.Offset(-static_cast<float>(scroll_x), -static_cast<float>(scroll_y));
    }

    gfx::RectF intersection = bounds;
    intersection.Intersect(container_bounds);
    gfx::RectF clipped = bounds;
    const bool clips_children =
        container->data().GetBoolAttribute(ax::wirram::BoolAttribute::kClipsChildren);
    if (clips_children) {
      if (!intersection.IsEmpty()) {
        clipped = intersection;
      } else {
        // Keep a one-unit sliver at the edge the node lies beyond.
        if (clipped.x() >= container_bounds.width()) {
          clipped.set_x(container_bounds.right() - 1);
          clipped.set_width(1);
        } else if (clipped.x() + clipped.width() <= 0) {
          clipped.set_x(container_bounds.x());
          clipped.set_width(1);
        }
        if (clipped.y() >= container_bounds.height()) {
          clipped.set_y(container_bounds.bottom() - 1);
          clipped.set_height(1);
        } else if (clipped.y() + clipped.height() <= 0) {
          clipped.set_y(container_bounds.y());
          clipped.set_height(1);
        }
      }
    }
    // Without clip_bounds the rectangle goes on unclipped, but the clipped one is still needed for
    // the offscreen test below.
    if (clip_bounds)
      bounds = clipped;
    if (clips_children && intersection.IsEmpty() && !clipped.IsEmpty() && offscreen)
      *offscreen = true;
    current = container;
  }

  // A node without a size takes it from the nearest ancestor that has one.
  if (bounds.width() == 0 && bounds.height() == 0) {
    const AXNode* ancestor = node->parent();
    // An ancestor with just one positive dimension already ends the search.
    while (ancestor && ancestor->data().relative_bounds.bounds.width() <= 0 &&
           ancestor->data().relative_bounds.bounds.height() <= 0) {
      ancestor = ancestor->parent();
    }
    if (ancestor && allow_recursion) {
      const gfx::RectF ancestor_bounds = RelativeToTreeBoundsInternal(
          ancestor, gfx::RectF(), nullptr, clip_bounds, skip_container_offset,
          /*allow_recursion=*/false);
      // A node at the origin takes over the ancestor's whole rectangle. Otherwise it keeps its
      // place and reaches to the ancestor's edges: with x at 30 and a right edge at 100 the width
      // is 70, and it is 0 if the node starts beyond that edge.
      if (own_bounds.x() == 0 && own_bounds.y() == 0) {
        bounds = ancestor_bounds;
      } else {
        bounds.set_width(std::max(0.0f, ancestor_bounds.right() - bounds.x()));
        bounds.set_height(std::max(0.0f, ancestor_bounds.bottom() - bounds.y()));
      }
      if (offscreen)
        *offscreen = true;
    }
  }
  return bounds;
}

// The cache owns the result, so the caller must not delete it. Nodes of another tree are turned
// away because the cache is keyed by node id, and the same id may be in use there.
AXTableInfo* AXTree::GetTableInfo(const AXNode* const_table_node) const {
  if (!const_table_node || const_table_node->tree() != this)
    return nullptr;
  // The cache is filled by lookups; the node and tree stay the caller's.
  AXNode* table_node = const_cast<AXNode*>(const_table_node);
  auto it = table_info_map_.find(table_node->id());
  if (it != table_info_map_.end()) {
    AXTableInfo* info = it->second.get();
    // An invalidated entry is refreshed in place, so the pointer handed out earlier stays the
    // same. If the refresh fails, the entry is removed and such pointers are no longer usable.
    if (info->valid() || info->Update())
      return info;
    table_info_map_.erase(it);
    return nullptr;
  }
  std::unique_ptr<AXTableInfo> info = AXTableInfo::Create(const_cast<AXTree*>(this), table_node);
  // A failed creation is not remembered, so the next question tries again.
  if (!info)
    return nullptr;
  // Taken before the move, which leaves |info| empty.
  AXTableInfo* result = info.get();
  table_info_map_[table_node->id()] = std::move(info);
  return result;
}

AXSelection AXTree::GetSelection() const { return AXSelection(*this); }

// The conversion changes a local object, and the tree's own selection stays as it was.
AXSelection AXTree::GetUnignoredSelection() const {
  AXSelection selection(*this);
  selection.ToUnignoredSelection();
  return selection;
}

// Marks the entries but keeps them. The work is put off until GetTableInfo next asks for a table
// and calls Update() on its entry.
void AXTree::InvalidateAllTableInfos() {
  for (auto& [id, info] : table_info_map_)
    info->Invalidate();
}

}  // namespace ui

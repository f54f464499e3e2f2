/*
 * Shortens a list of updates by appending the nodes of a mergeable update to the one before it,
 * keeping their order.
 */
#include "ui/accessibility/ax_tree_update_util.h"

#include "ax_base/ax_tree_data.h"

namespace ui {

bool AXTreeUpdatesCanBeMerged(const AXTreeUpdate& u1, const AXTreeUpdate& u2) {
  if (u2.node_id_to_clear != 0)
    return false;
  if (u2.has_tree_data && u2.tree_data != u1.tree_data)
    return false;
  return u1.root_id == u2.root_id;
}

bool MergeAXTreeUpdates(const std::vector<AXTreeUpdate>& src, std::vector<AXTreeUpdate>* dst) {
  if (src.size() < 2)
    return false;
  size_t merge_count = 0;
  for (size_t i = 1; i < src.size(); ++i) {
    if (AXTreeUpdatesCanBeMerged(src[i - 1], src[i]))
      ++merge_count;
  }
  // Two updates allow one fold at most and so return false, with |dst| untouched.
  if (merge_count < 2)
    return false;

  dst->clear();
  // Exact size: three updates with two folds leave one entry.
  dst->reserve(src.size() - merge_count);
  dst->push_back(src[0]);
  for (size_t i = 1; i < src.size(); ++i) {
    // Compares neighbours in |src|, matching the count above.
    if (AXTreeUpdatesCanBeMerged(src[i - 1], src[i])) {
      std::vector<AXNodeData>& nodes = dst->back().nodes;
      nodes.insert(nodes.end(), src[i].nodes.begin(), src[i].nodes.end());
    } else {
      dst->push_back(src[i]);
    }
  }
  return true;
}

}  // namespace ui

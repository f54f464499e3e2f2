#ifndef UI_ACCESSIBILITY_AX_TREE_COMBINER_H_
#define UI_ACCESSIBILITY_AX_TREE_COMBINER_H_

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

// Combines the update of a root tree and the updates of the trees it hosts
// (through child tree ids) into one update whose node ids no longer clash:
// the nodes of a hosted tree follow their host node, which lists the hosted
// root as its child. Each tree is taken in once, so hosting cycles end.
class AX_EXPORT AXTreeCombiner {
 public:
  AXTreeCombiner();
  AXTreeCombiner(const AXTreeCombiner&) = delete;
  AXTreeCombiner& operator=(const AXTreeCombiner&) = delete;
  ~AXTreeCombiner();

  // An update with the unknown tree id is skipped with a warning.
  void AddTree(const AXTreeUpdate& tree, bool is_root);
  // False when two updates share a tree id or there is no root tree.
  bool Combine();

  const AXTreeUpdate& combined() const { return combined_; }

 private:
  int32_t MapId(const AXTreeID& tree_id, int32_t node_id);
  void ProcessTree(const AXTreeUpdate* tree);

  std::vector<AXTreeUpdate> trees_;
  AXTreeID root_tree_id_;
  int32_t next_id_ = 1;
  std::map<AXTreeID, const AXTreeUpdate*> tree_id_map_;
  std::map<std::pair<AXTreeID, int32_t>, int32_t> tree_id_node_id_map_;
  AXTreeUpdate combined_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_COMBINER_H_

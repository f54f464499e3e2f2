#ifndef AX_BASE_AX_TREE_UPDATE_H_
#define AX_BASE_AX_TREE_UPDATE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_event_intent.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_data.h"

namespace ui {

// One serialized change to an accessibility tree: optional new tree data,
// an optional node whose subtree is cleared first, the root id and the node
// records to apply, and where the change came from.
struct AXTreeUpdate {
  AXTreeUpdate();
  AXTreeUpdate(const AXTreeUpdate&);
  AXTreeUpdate& operator=(const AXTreeUpdate&);
  AXTreeUpdate(AXTreeUpdate&&) noexcept;
  AXTreeUpdate& operator=(AXTreeUpdate&&) noexcept;
  ~AXTreeUpdate();

  // Header lines for the tree data, node to clear and source, then one line
  // per node, indented two spaces per level of the tree the nodes describe
  // (nodes not reached from the first one follow unindented).
  std::string ToString() const;
  // The first `max_length` characters of ToString(), formatting no more of
  // the update than they need.
  std::string ToString(size_t max_length) const;

  bool has_tree_data = false;
  AXTreeData tree_data;
  int32_t node_id_to_clear = 0;
  int32_t root_id = 0;
  std::vector<AXNodeData> nodes;
  ax::wirram::EventFrom event_from = ax::wirram::EventFrom::kNone;
  ax::wirram::Action event_from_action = ax::wirram::Action::kNone;
  std::vector<AXEventIntent> event_intents;
};

}  // namespace ui

#endif  // AX_BASE_AX_TREE_UPDATE_H_

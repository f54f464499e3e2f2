#ifndef UI_ACCESSIBILITY_AX_SELECTION_H_
#define UI_ACCESSIBILITY_AX_SELECTION_H_

#include <cstdint>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_tree_id.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

class AXTree;

// The text or object selection of one tree. An offset is a text offset on
// nodes that hold text positions and a child index elsewhere.
struct AX_EXPORT AXSelection {
  AXSelection();
  AXSelection(const AXSelection& other);
  explicit AXSelection(const AXTree& tree);
  ~AXSelection();

  // Moves both ends off ignored nodes, each away from the other end. When
  // one end cannot be placed, both are cleared. Unchanged without a manager
  // for the tree id.
  AXSelection& ToUnignoredSelection();

  bool is_backward = false;
  int32_t anchor_object_id = 0;
  int32_t anchor_offset = -1;
  ax::wirram::TextAffinity anchor_affinity = ax::wirram::TextAffinity::kDownstream;
  int32_t focus_object_id = 0;
  int32_t focus_offset = -1;
  ax::wirram::TextAffinity focus_affinity = ax::wirram::TextAffinity::kDownstream;
  AXTreeID tree_id;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_SELECTION_H_

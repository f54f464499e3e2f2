#ifndef UI_ACCESSIBILITY_AX_NODE_POSITION_H_
#define UI_ACCESSIBILITY_AX_NODE_POSITION_H_

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_position.h"

namespace ui {

class AXNodePosition;

// The one instance of the position template; defined and exported by the
// library.
extern template class AXPosition<AXNodePosition, AXNode>;

// Positions over AXNode.
class AX_EXPORT AXNodePosition : public AXPosition<AXNodePosition, AXNode> {
 public:
  // A text position on a text-position anchor (-1 counts as offset 0), a
  // tree position with that child index elsewhere; null for a node outside
  // any tree.
  static AXPositionInstance CreatePosition(
      const AXNode& node, int child_index_or_text_offset,
      ax::wirram::TextAffinity affinity = ax::wirram::TextAffinity::kDownstream);
  // Leaves, spin buttons and atomic text fields hold text positions.
  static bool IsTextPositionAnchor(const AXNode& node);

  AXNodePosition();
  ~AXNodePosition() override;

  AXPositionInstance Clone() const override;

 private:
  AXNodePosition(const AXNodePosition& other);
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_NODE_POSITION_H_

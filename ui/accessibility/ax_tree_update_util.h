#ifndef UI_ACCESSIBILITY_AX_TREE_UPDATE_UTIL_H_
#define UI_ACCESSIBILITY_AX_TREE_UPDATE_UTIL_H_

#include <vector>

#include "ax_base/ax_tree_update.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

// Whether |u2| can be folded into |u1|: it clears no node, carries no other
// tree data and has the same root.
AX_EXPORT bool AXTreeUpdatesCanBeMerged(const AXTreeUpdate& u1, const AXTreeUpdate& u2);

// Folds each update of |src| that can be merged into its predecessor; true
// when at least two folds were possible and |dst| was written.
AX_EXPORT bool MergeAXTreeUpdates(const std::vector<AXTreeUpdate>& src,
                                  std::vector<AXTreeUpdate>* dst);

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_UPDATE_UTIL_H_

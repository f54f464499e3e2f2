/*
 * Replaces the process-wide focus change callback; an empty closure turns it off.
 */
#include "ui/accessibility/ax_tree_manager.h"

#include <utility>

namespace ui {

// static
void AXTreeManager::SetFocusChangeCallbackForTesting(base::RepeatingClosure callback) {
  internal::GetFocusChangeCallback() = std::move(callback);
}

}  // namespace ui

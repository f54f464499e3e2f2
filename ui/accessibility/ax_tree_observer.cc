/*
 * Defaulted out of line, so the header carries only their declarations.
 */
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

AXTreeObserver::AXTreeObserver() = default;
AXTreeObserver::~AXTreeObserver() = default;

}  // namespace ui

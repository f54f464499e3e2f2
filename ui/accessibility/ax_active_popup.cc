/*
 * Keeps one optional id in a process-wide variable that free functions read, replace and empty;
 * the last value set wins.
 */
#include "ui/accessibility/ax_active_popup.h"

namespace ui {

namespace {
std::optional<int32_t> g_active_popup_ax_unique_id;
}  // namespace

std::optional<int32_t> GetActivePopupAxUniqueId() { return g_active_popup_ax_unique_id; }

void SetActivePopupAxUniqueId(std::optional<int32_t> ax_unique_id) {
  g_active_popup_ax_unique_id = ax_unique_id;
}

void ClearActivePopupAxUniqueId() { g_active_popup_ax_unique_id.reset(); }

}  // namespace ui

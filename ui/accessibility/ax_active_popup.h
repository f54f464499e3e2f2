#ifndef UI_ACCESSIBILITY_AX_ACTIVE_POPUP_H_
#define UI_ACCESSIBILITY_AX_ACTIVE_POPUP_H_

#include <cstdint>
#include <optional>

#include "ui/accessibility/ax_export.h"

namespace ui {

// The unique id of the pop-up that is active, process-wide; empty at start.
// Used on the accessibility sequence only, without locking.
AX_EXPORT std::optional<int32_t> GetActivePopupAxUniqueId();
AX_EXPORT void SetActivePopupAxUniqueId(std::optional<int32_t> ax_unique_id);
AX_EXPORT void ClearActivePopupAxUniqueId();

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_ACTIVE_POPUP_H_

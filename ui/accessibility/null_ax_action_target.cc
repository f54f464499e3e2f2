/*
 * Implements an action target with no state: actions report failure by returning false, and
 * geometry queries return default-constructed values.
 */
#include "ui/accessibility/null_ax_action_target.h"

namespace ui {

NullAXActionTarget::NullAXActionTarget() = default;
NullAXActionTarget::~NullAXActionTarget() = default;

AXActionTarget::Type NullAXActionTarget::GetType() const {
  return Type::kNull;
}

bool NullAXActionTarget::PerformAction(const AXActionData& data) const {
  return false;
}

gfx::Rect NullAXActionTarget::GetRelativeBounds() const {
  return gfx::Rect();
}

gfx::Point NullAXActionTarget::GetScrollOffset() const {
  return gfx::Point();
}

// The minimum, maximum and current offsets are all the origin, so a caller that works out a scroll
// range gets an empty one.
gfx::Point NullAXActionTarget::MinimumScrollOffset() const {
  return gfx::Point();
}

gfx::Point NullAXActionTarget::MaximumScrollOffset() const {
  return gfx::Point();
}

// The point is dropped; GetScrollOffset still returns the origin afterwards.
void NullAXActionTarget::SetScrollOffset(const gfx::Point& point) const {}

bool NullAXActionTarget::SetSelected(bool selected) const {
  return false;
}

// Neither object is read, so the offsets are not checked either.
bool NullAXActionTarget::SetSelection(const AXActionTarget* anchor_object, int anchor_offset,
                                      const AXActionTarget* focus_object,
                                      int focus_offset) const {
  return false;
}

bool NullAXActionTarget::ScrollToMakeVisible() const {
  return false;
}

bool NullAXActionTarget::ScrollToMakeVisibleWithSubFocus(
    const gfx::Rect& rect, ax::wirram::ScrollAlignment horizontal_scroll_alignment,
    ax::wirram::ScrollAlignment vertical_scroll_alignment,
    ax::wirram::ScrollBehavior scroll_behavior) const {
  return false;
}

}  // namespace ui

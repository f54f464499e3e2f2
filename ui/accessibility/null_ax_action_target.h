/*
 * Declares an AXActionTarget that callers can use through the base interface without a special
 * case for having nothing to act on. It adds no fields, so its instances answer alike.
 */
#ifndef UI_ACCESSIBILITY_NULL_AX_ACTION_TARGET_H_
#define UI_ACCESSIBILITY_NULL_AX_ACTION_TARGET_H_

#include "ax_base/ax_action_target.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

// The action target that performs nothing.
class AX_EXPORT NullAXActionTarget : public AXActionTarget {
 public:
  NullAXActionTarget();
  ~NullAXActionTarget() override;

  // Gives Type::kNull, by which a caller can tell this target from one whose action merely failed.
  Type GetType() const override;
  // False for any action, without looking at |data|.
  bool PerformAction(const AXActionData& data) const override;
  // An empty rectangle at the origin.
  gfx::Rect GetRelativeBounds() const override;
  gfx::Point GetScrollOffset() const override;
  gfx::Point MinimumScrollOffset() const override;
  gfx::Point MaximumScrollOffset() const override;
  // Has no effect, and returns nothing to tell the caller so.
  void SetScrollOffset(const gfx::Point& point) const override;
  bool SetSelected(bool selected) const override;
  bool SetSelection(const AXActionTarget* anchor_object, int anchor_offset,
                    const AXActionTarget* focus_object, int focus_offset) const override;
  bool ScrollToMakeVisible() const override;
  bool ScrollToMakeVisibleWithSubFocus(const gfx::Rect& rect,
                                       ax::wirram::ScrollAlignment horizontal_scroll_alignment,
                                       ax::wirram::ScrollAlignment vertical_scroll_alignment,
                                       ax::wirram::ScrollBehavior scroll_behavior) const override;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_NULL_AX_ACTION_TARGET_H_

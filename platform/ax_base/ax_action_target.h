/*
 * Defines the abstract interface through which a caller acts on an accessibility node without
 * knowing what implements it. A request can come as a whole AXActionData through PerformAction or
 * as a direct call for scrolling and selection.
 */
#ifndef AX_BASE_AX_ACTION_TARGET_H_
#define AX_BASE_AX_ACTION_TARGET_H_

#include "ax_base/ax_action_data.h"
#include "ax_base/ax_enums.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"

namespace ui {

// Something that can carry out actions on behalf of an accessibility node.
class AXActionTarget {
 public:
  enum class Type {
    kNull = 0,
    kAXNode = 1,
    kPlatform = 2,
  };

  virtual ~AXActionTarget() = default;

  virtual Type GetType() const = 0;
  virtual bool PerformAction(const AXActionData& data) const = 0;
  virtual gfx::Rect GetRelativeBounds() const = 0;
  virtual gfx::Point GetScrollOffset() const = 0;
  virtual gfx::Point MinimumScrollOffset() const = 0;
  virtual gfx::Point MaximumScrollOffset() const = 0;
  // The setters and actions are const too, so they work through a const pointer. An implementation
  // must keep the state it changes outside its own non-mutable members.
  virtual void SetScrollOffset(const gfx::Point& point) const = 0;
  virtual bool SetSelected(bool selected) const = 0;
  // Each end is a target plus an offset, so a selection can span two objects.
  virtual bool SetSelection(const AXActionTarget* anchor_object,
                            int anchor_offset,
                            const AXActionTarget* focus_object,
                            int focus_offset) const = 0;
  virtual bool ScrollToMakeVisible() const = 0;
  virtual bool ScrollToMakeVisibleWithSubFocus(
      const gfx::Rect& rect,
      ax::wirram::ScrollAlignment horizontal_scroll_alignment,
      ax::wirram::ScrollAlignment vertical_scroll_alignment,
      ax::wirram::ScrollBehavior scroll_behavior) const = 0;
};

}  // namespace ui

#endif  // AX_BASE_AX_ACTION_TARGET_H_

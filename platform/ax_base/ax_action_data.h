/*
 * Bundles the arguments of an accessibility action into one copyable value that
 * AXActionTarget::PerformAction receives. A fresh object asks for no action, and its ids and
 * offsets are -1, so a field left alone can be told from a real 0.
 */
#ifndef AX_BASE_AX_ACTION_DATA_H_
#define AX_BASE_AX_ACTION_DATA_H_

#include <cstdint>
#include <string>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_tree_id.h"
#include "gfx/geometry/point.h"
#include "gfx/geometry/rect.h"

namespace ui {

// A request from a client to perform an action on a node.
struct AXActionData {
  AXActionData();
  // Declaring the copy operations suppresses the implicit move operations, so std::move on this
  // struct still copies, the value string included.
  AXActionData(const AXActionData&);
  AXActionData& operator=(const AXActionData&);
  ~AXActionData();

  ax::wirram::Action action = ax::wirram::Action::kNone;
  AXTreeID target_tree_id;
  int32_t target_node_id = -1;
  // -1 when the requester expects no reply event.
  int32_t request_id = -1;
  int32_t anchor_node_id = -1;
  int32_t anchor_offset = -1;
  int32_t focus_node_id = -1;
  int32_t focus_offset = -1;
  int32_t custom_action_id = -1;
  gfx::Rect target_rect;
  gfx::Point target_point;
  std::string value;
  ax::wirram::Event hit_test_event_to_fire = ax::wirram::Event::kNone;
  ax::wirram::ScrollAlignment horizontal_scroll_alignment =
      ax::wirram::ScrollAlignment::kNone;
  ax::wirram::ScrollAlignment vertical_scroll_alignment =
      ax::wirram::ScrollAlignment::kNone;
  ax::wirram::ScrollBehavior scroll_behavior =
      ax::wirram::ScrollBehavior::kNone;
};

}  // namespace ui

#endif  // AX_BASE_AX_ACTION_DATA_H_

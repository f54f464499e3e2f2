/*
 * Constructs and copies the four-part reason for an event and renders it as text, which
 * AXEvent::ToString appends once per intent.
 */
#include "ax_base/ax_event_intent.h"

#include "ax_base/ax_enum_util.h"

namespace ui {

AXEventIntent::AXEventIntent() = default;
AXEventIntent::AXEventIntent(ax::wirram::Command command,
                             ax::wirram::InputEventType input_event_type,
                             ax::wirram::TextBoundary text_boundary,
                             ax::wirram::MoveDirection move_direction)
    : command(command),
      input_event_type(input_event_type),
      text_boundary(text_boundary),
      move_direction(move_direction) {}
AXEventIntent::AXEventIntent(const AXEventIntent&) = default;
AXEventIntent& AXEventIntent::operator=(const AXEventIntent&) = default;
AXEventIntent::~AXEventIntent() = default;

// All four values are printed in a fixed order, kNone included, because only its position tells
// which field a value belongs to.
std::string AXEventIntent::ToString() const {
  return std::string("AXEventIntent(") + ui::ToString(command) + "," +
         ui::ToString(input_event_type) + "," + ui::ToString(text_boundary) +
         "," + ui::ToString(move_direction) + ")";
}

}  // namespace ui

/*
 * Declares a plain value type of four enumerations that AXEvent holds in a vector, with copying
 * and field-by-field comparison.
 */
#ifndef AX_BASE_AX_EVENT_INTENT_H_
#define AX_BASE_AX_EVENT_INTENT_H_

#include <string>

#include "ax_base/ax_enums.h"

namespace ui {

// Why an event happened: the editing command, input kind and text movement
// behind it.
struct AXEventIntent {
  AXEventIntent();
  AXEventIntent(ax::wirram::Command command,
                ax::wirram::InputEventType input_event_type,
                ax::wirram::TextBoundary text_boundary,
                ax::wirram::MoveDirection move_direction);
  AXEventIntent(const AXEventIntent&);
  AXEventIntent& operator=(const AXEventIntent&);
  ~AXEventIntent();

  // The defaulted comparison of AXEvent relies on this one for its intent vector, where the order
  // of the intents counts too.
  friend bool operator==(const AXEventIntent&, const AXEventIntent&) = default;

  // "AXEventIntent(moveSelection,none,wordEnd,forward)".
  std::string ToString() const;

  // The kNone initializers give a default-constructed intent defined values, so two of them
  // compare equal.
  ax::wirram::Command command = ax::wirram::Command::kNone;
  ax::wirram::InputEventType input_event_type =
      ax::wirram::InputEventType::kNone;
  ax::wirram::TextBoundary text_boundary = ax::wirram::TextBoundary::kNone;
  ax::wirram::MoveDirection move_direction = ax::wirram::MoveDirection::kNone;
};

}  // namespace ui

#endif  // AX_BASE_AX_EVENT_INTENT_H_

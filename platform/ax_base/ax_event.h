#ifndef AX_BASE_AX_EVENT_H_
#define AX_BASE_AX_EVENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_event_intent.h"

namespace ui {

// One event fired on a node by the producer of a tree.
struct AXEvent {
  AXEvent();
  AXEvent(int32_t id,
          ax::wirram::Event event_type,
          ax::wirram::EventFrom event_from = ax::wirram::EventFrom::kNone,
          ax::wirram::Action event_from_action = ax::wirram::Action::kNone,
          const std::vector<AXEventIntent>& event_intents = {},
          int action_request_id = -1);
  AXEvent(const AXEvent&);
  AXEvent& operator=(const AXEvent&);
  AXEvent(AXEvent&&) noexcept;
  AXEvent& operator=(AXEvent&&) noexcept;
  ~AXEvent();

  friend bool operator==(const AXEvent&, const AXEvent&) = default;

  // "AXEvent focus on node id=5 from user ..." (the non-default fields).
  std::string ToString() const;

  ax::wirram::Event event_type = ax::wirram::Event::kNone;
  int32_t id = -1;
  ax::wirram::EventFrom event_from = ax::wirram::EventFrom::kNone;
  ax::wirram::Action event_from_action = ax::wirram::Action::kNone;
  std::vector<AXEventIntent> event_intents;
  // -1 when the event answers no action request.
  int32_t action_request_id = -1;
};

}  // namespace ui

#endif  // AX_BASE_AX_EVENT_H_

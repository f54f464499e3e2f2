/*
 * Builds event records and renders them as one line of text, made from the enumeration names, the
 * node id and the text of each intent.
 */
#include "ax_base/ax_event.h"

#include "ax_base/ax_enum_util.h"
#include "base/strings/string_number_conversions.h"

namespace ui {

AXEvent::AXEvent() = default;
AXEvent::AXEvent(int32_t id,
                 ax::wirram::Event event_type,
                 ax::wirram::EventFrom event_from,
                 ax::wirram::Action event_from_action,
                 const std::vector<AXEventIntent>& event_intents,
                 int action_request_id)
    : event_type(event_type),
      id(id),
      event_from(event_from),
      event_from_action(event_from_action),
      event_intents(event_intents),
      action_request_id(action_request_id) {}
AXEvent::AXEvent(const AXEvent&) = default;
AXEvent& AXEvent::operator=(const AXEvent&) = default;
AXEvent::AXEvent(AXEvent&&) noexcept = default;
AXEvent& AXEvent::operator=(AXEvent&&) noexcept = default;
AXEvent::~AXEvent() = default;

// The event type and node id are printed unconditionally, so a default-constructed event still
// gives a line, ending in id=-1.
std::string AXEvent::ToString() const {
  std::string result = std::string("AXEvent ") + ui::ToString(event_type) +
                       " on node id=" + base::NumberToString(id);
  if (event_from != ax::wirram::EventFrom::kNone)
    result += std::string(" from ") + ui::ToString(event_from);
  if (event_from_action != ax::wirram::Action::kNone)
    result += std::string(" from_action ") + ui::ToString(event_from_action);
  // Intents appear in stored order, and an empty list adds nothing, not even a space.
  for (const AXEventIntent& intent : event_intents)
    result += " " + intent.ToString();
  // Only -1 means that there is no request, so an id of 0 is printed.
  if (action_request_id != -1)
    result += " action_request_id=" + base::NumberToString(action_request_id);
  return result;
}

}  // namespace ui

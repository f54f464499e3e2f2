/*
 * Formats an element id as text; the stream operator goes through ToString, so both give the same
 * form, such as ViewTransitionElementResourceId(5).
 */
#include "zell_common/view_transitions/view_transition_element_resource_id.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace zell {

std::string ViewTransitionElementResourceId::ToString() const {
  return base::StringPrintf("ViewTransitionElementResourceId(%u)", id_);
}

std::ostream& operator<<(std::ostream& out,
                         const ViewTransitionElementResourceId& id) {
  return out << id.ToString();
}

}  // namespace zell

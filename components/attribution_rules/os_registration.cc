/*
 * Turns a registration header's text into a URL and an operating-system support setting into the
 * text of its header, keeping no state.
 */
#include "components/attribution_rules/os_registration.h"

#include "ondrel/structured_headers.h"

namespace attribution_rules {

GURL ParseOsSourceOrTriggerHeader(std::string_view header) {
  std::optional<ondrel::structured_headers::ParameterizedItem> item =
      ondrel::structured_headers::ParseItem(header);
  if (!item || !item->item.is_string())
    return GURL();
  return GURL(item->item.GetString());
}

std::string_view GetSupportHeader(wirram::OsSupport os_support) {
  switch (os_support) {
    case wirram::OsSupport::kDisabled:
      return "web";
    case wirram::OsSupport::kEnabled:
      break;
  }
  // Reached for kEnabled, and also for a number outside the enumeration.
  return "web, os";
}

}  // namespace attribution_rules

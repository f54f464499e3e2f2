#ifndef COMPONENTS_ATTRIBUTION_RULES_OS_REGISTRATION_H_
#define COMPONENTS_ATTRIBUTION_RULES_OS_REGISTRATION_H_

#include <string_view>

#include "components/attribution_rules/attribution_rules_export.h"
#include "components/attribution_rules/registration_errors.h"
#include "url/gurl.h"

namespace attribution_rules {

// The URL of an operating-system source or trigger registration header: one
// structured-header String item (its parameters ignored). Any other item, or
// text that is not a structured-header item, gives the empty GURL. The URL
// is not checked further.
ATTRIBUTION_RULES_EXPORT GURL ParseOsSourceOrTriggerHeader(std::string_view header);

// The value of the support header: "web" or "web, os".
ATTRIBUTION_RULES_EXPORT std::string_view GetSupportHeader(wirram::OsSupport os_support);

}  // namespace attribution_rules

#endif  // COMPONENTS_ATTRIBUTION_RULES_OS_REGISTRATION_H_

/*
 * Gives the defaulted constructors, assignment and destructor of AXActionData their one
 * out-of-line definition.
 */
#include "ax_base/ax_action_data.h"

namespace ui {

AXActionData::AXActionData() = default;
AXActionData::AXActionData(const AXActionData&) = default;
AXActionData& AXActionData::operator=(const AXActionData&) = default;
AXActionData::~AXActionData() = default;

}  // namespace ui

/*
 * Defines the storage behind the window property keys, each with its default value.
 */
#include "ui/accessibility/ax_class_properties.h"

namespace ui {

DEFINE_OWNED_UI_CLASS_PROPERTY_KEY(std::string, kChildAXTreeID, nullptr)
DEFINE_UI_CLASS_PROPERTY_KEY(ax::wirram::Role, kAXRoleOverride, ax::wirram::Role::kNone)
DEFINE_UI_CLASS_PROPERTY_KEY(bool, kAXConsiderInvisibleAndIgnoreChildren, false)

}  // namespace ui

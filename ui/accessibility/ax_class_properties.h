#ifndef UI_ACCESSIBILITY_AX_CLASS_PROPERTIES_H_
#define UI_ACCESSIBILITY_AX_CLASS_PROPERTIES_H_

#include <string>

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_export.h"
#include "ui/base/class_property.h"

namespace ui {

// Properties of windows that host accessibility content.

// The text form of the id of the tree the window hosts; owned, absent by
// default.
AX_EXPORT extern const ClassProperty<std::string*>* const kChildAXTreeID;
// A role that replaces the window's own; kNone by default.
AX_EXPORT extern const ClassProperty<ax::wirram::Role>* const kAXRoleOverride;
// Whether the window and its children count as invisible and ignored.
AX_EXPORT extern const ClassProperty<bool>* const kAXConsiderInvisibleAndIgnoreChildren;

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_CLASS_PROPERTIES_H_

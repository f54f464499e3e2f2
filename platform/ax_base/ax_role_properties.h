#ifndef AX_BASE_AX_ROLE_PROPERTIES_H_
#define AX_BASE_AX_ROLE_PROPERTIES_H_

// Role predicates and the classification of id-valued attributes. The
// roles each predicate accepts are listed beside its definition.

#include "ax_base/ax_enums.h"

namespace ui {

using ax::wirram::Role;

bool IsAlert(Role role);
bool IsCellOrTableHeader(Role role);
bool IsContainerWithSelectableChildren(Role role);
bool IsControl(Role role);
bool IsFormatBoundary(Role role);
bool IsIframe(Role role);
bool IsItemLike(Role role);
bool IsLikelyActiveDescendantRole(Role role);
bool IsPlatformDocument(Role role);
bool IsRangeValueSupported(Role role);
bool IsReadOnlySupported(Role role);
bool IsRootLike(Role role);
bool IsRowContainer(Role role);
bool IsSelectElement(Role role);
bool IsSelectSupported(Role role);
bool IsSetLike(Role role);
bool IsTableHeader(Role role);
bool IsTableLike(Role role);
bool IsTableRow(Role role);
bool IsText(Role role);
bool IsTextField(Role role);
bool ShouldHaveReadonlyStateByDefault(Role role);

// Attributes whose values are node ids of the same tree.
bool IsNodeIdIntAttribute(ax::wirram::IntAttribute attribute);
bool IsNodeIdIntListAttribute(ax::wirram::IntListAttribute attribute);

}  // namespace ui

#endif  // AX_BASE_AX_ROLE_PROPERTIES_H_

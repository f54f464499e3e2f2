/*
 * Answers yes-or-no questions about roles, and about which attributes hold node ids, from fixed
 * lists. The role predicates keep no state and look the role up through OneOf. Two of them build
 * on others: a role added to IsControl or IsCellOrTableHeader also enters IsFormatBoundary, and
 * one added to IsPlatformDocument also enters IsRootLike. The sets may overlap, and a role or
 * attribute that is not listed gets false, so a new enumerator belongs to no group until it is
 * added by hand.
 */
#include "ax_base/ax_role_properties.h"

#include <initializer_list>

namespace ui {

namespace {

// Scans the list and stops at the first match, so order and duplicates do not affect the result,
// and an empty list gives false.
bool OneOf(Role role, std::initializer_list<Role> roles) {
  for (Role r : roles) {
    if (r == role)
      return true;
  }
  return false;
}

}  // namespace

bool IsAlert(Role role) {
  return OneOf(role, {Role::kAlert, Role::kAlertDialog});
}

// Layout table cells count here too, but IsTableHeader accepts just the two header roles.
bool IsCellOrTableHeader(Role role) {
  return OneOf(role, {Role::kCell, Role::kColumnHeader, Role::kLayoutTableCell,
                      Role::kRowHeader});
}

// Differs from IsSetLike in both directions: kGrid is accepted here and not there, kList there and
// not here.
bool IsContainerWithSelectableChildren(Role role) {
  return OneOf(role, {Role::kComboBoxGrouping, Role::kGrid, Role::kListBox,
                      Role::kListGrid, Role::kMenu, Role::kMenuBar,
                      Role::kMenuListPopup, Role::kRadioGroup, Role::kTabList,
                      Role::kTree, Role::kTreeGrid, Role::kSelectComboBox});
}

// A container and its items can fall on different sides: kListBox is a control and kListBoxOption
// is not, whereas kMenuListOption is.
bool IsControl(Role role) {
  return OneOf(
      role,
      {Role::kButton, Role::kCheckBox, Role::kColorWell,
       Role::kComboBoxMenuButton, Role::kDate, Role::kDateTime,
       Role::kDisclosureTriangle, Role::kInputTime, Role::kListBox,
       Role::kMenuItem, Role::kMenuItemCheckBox, Role::kMenuItemRadio,
       Role::kMenuListOption, Role::kPopUpButton, Role::kRadioButton,
       Role::kScrollBar, Role::kSearchBox, Role::kSlider, Role::kSpinButton,
       Role::kSplitter, Role::kSwitch, Role::kTab, Role::kTextField,
       Role::kTextFieldWithComboBox, Role::kToggleButton,
       Role::kSelectComboBox});
}

// The three tests form a union: kSlider passes as a control, kCell as a cell and kHeading through
// the list, while kRow passes none of them.
bool IsFormatBoundary(Role role) {
  return IsControl(role) || IsCellOrTableHeader(role) ||
         OneOf(role, {Role::kHeading, Role::kImage, Role::kListItem,
                      Role::kParagraph});
}

bool IsIframe(Role role) {
  return OneOf(role, {Role::kIframe, Role::kIframePresentational});
}

// kRow is not included, although IsLikelyActiveDescendantRole and IsSelectSupported both accept
// it.
bool IsItemLike(Role role) {
  return OneOf(role,
               {Role::kArticle, Role::kComment, Role::kDescriptionListTerm,
                Role::kListBoxOption, Role::kListItem, Role::kMenuItem,
                Role::kMenuItemCheckBox, Role::kMenuItemRadio,
                Role::kMenuListOption, Role::kRadioButton, Role::kTab,
                Role::kTerm, Role::kTreeItem});
}

// Holds the roles of IsSelectSupported plus the three menu item roles, so a change to one list may
// call for a look at the other.
bool IsLikelyActiveDescendantRole(Role role) {
  return OneOf(role, {Role::kCell, Role::kColumnHeader, Role::kListBoxOption,
                      Role::kMenuItem, Role::kMenuItemCheckBox,
                      Role::kMenuItemRadio, Role::kMenuListOption, Role::kRow,
                      Role::kRowHeader, Role::kTab, Role::kTreeItem});
}

bool IsPlatformDocument(Role role) {
  return OneOf(role, {Role::kDocument, Role::kPdfRoot, Role::kRootWebArea});
}

// Not a subset of IsControl: kMeter and kProgressIndicator have a range value but are not
// controls.
bool IsRangeValueSupported(Role role) {
  return OneOf(role, {Role::kMeter, Role::kProgressIndicator, Role::kScrollBar,
                      Role::kSlider, Role::kSpinButton, Role::kSplitter});
}

// Among the grid roles, kGrid and kTreeGrid are accepted and kListGrid is not.
bool IsReadOnlySupported(Role role) {
  return OneOf(role, {Role::kCheckBox, Role::kColorWell,
                      Role::kComboBoxGrouping, Role::kDate, Role::kDateTime,
                      Role::kGrid, Role::kInputTime, Role::kListBox,
                      Role::kMenuItemCheckBox, Role::kMenuItemRadio,
                      Role::kRadioGroup, Role::kSearchBox, Role::kSlider,
                      Role::kSpinButton, Role::kSwitch, Role::kTextField,
                      Role::kTextFieldWithComboBox, Role::kTreeGrid,
                      Role::kSelectComboBox});
}

// An iframe role is not root-like, although kRootWebArea is.
bool IsRootLike(Role role) {
  return IsPlatformDocument(role) ||
         OneOf(role, {Role::kDesktop, Role::kWindow});
}

// These are the roles of IsTableLike plus kTree.
bool IsRowContainer(Role role) {
  return OneOf(role, {Role::kGrid, Role::kLayoutTable, Role::kListGrid,
                      Role::kTable, Role::kTree, Role::kTreeGrid});
}

// The three roles are also listed in IsControl.
bool IsSelectElement(Role role) {
  return OneOf(role,
               {Role::kListBox, Role::kPopUpButton, Role::kSelectComboBox});
}

bool IsSelectSupported(Role role) {
  return OneOf(role, {Role::kCell, Role::kColumnHeader, Role::kListBoxOption,
                      Role::kMenuListOption, Role::kRow, Role::kRowHeader,
                      Role::kTab, Role::kTreeItem});
}

// kTree is set-like but kTreeGrid is not; the latter counts as table-like instead.
bool IsSetLike(Role role) {
  return OneOf(role, {Role::kDescriptionList, Role::kFeed, Role::kGroup,
                      Role::kList, Role::kListBox, Role::kMenu, Role::kMenuBar,
                      Role::kMenuListPopup, Role::kRadioGroup, Role::kTabList,
                      Role::kTree, Role::kSelectComboBox});
}

bool IsTableHeader(Role role) {
  return OneOf(role, {Role::kColumnHeader, Role::kRowHeader});
}

bool IsTableLike(Role role) {
  return OneOf(role, {Role::kGrid, Role::kLayoutTable, Role::kListGrid,
                      Role::kTable, Role::kTreeGrid});
}

bool IsTableRow(Role role) {
  return OneOf(role, {Role::kLayoutTableRow, Role::kRow});
}

bool IsText(Role role) {
  return OneOf(role, {Role::kInlineTextBox, Role::kLineBreak,
                      Role::kListMarker, Role::kStaticText});
}

bool IsTextField(Role role) {
  return OneOf(role,
               {Role::kSearchBox, Role::kTextField, Role::kTextFieldWithComboBox});
}

// Has no role in common with IsReadOnlySupported, so at most one of the two is true for a given
// role.
bool ShouldHaveReadonlyStateByDefault(Role role) {
  return OneOf(role, {Role::kArticle, Role::kDefinition,
                      Role::kDescriptionList, Role::kDescriptionListTerm,
                      Role::kDocument, Role::kGraphicsDocument, Role::kImage,
                      Role::kList, Role::kListItem, Role::kPdfRoot,
                      Role::kProgressIndicator, Role::kRootWebArea,
                      Role::kTerm, Role::kTimer, Role::kToolbar,
                      Role::kTooltip});
}

bool IsNodeIdIntAttribute(ax::wirram::IntAttribute attribute) {
  using ax::wirram::IntAttribute;
  switch (attribute) {
    case IntAttribute::kActivedescendantId:
    case IntAttribute::kErrormessageId:
    case IntAttribute::kInPageLinkTargetId:
    case IntAttribute::kMemberOfId:
    case IntAttribute::kNextFocusId:
    case IntAttribute::kNextOnLineId:
    case IntAttribute::kPopupForId:
    case IntAttribute::kPreviousFocusId:
    case IntAttribute::kPreviousOnLineId:
    case IntAttribute::kTableColumnHeaderId:
    case IntAttribute::kTableHeaderId:
    case IntAttribute::kTableRowHeaderId:
      return true;
    // The default also swallows enumerators added later, so the compiler will not warn about an
    // unlisted one. A new attribute that holds a node id must get a case above or it is treated as
    // a plain number.
    default:
      return false;
  }
}

// Int attributes and int lists are separate enumerations, so a relation that exists in both forms,
// such as kErrormessageId and kErrormessageIds, needs an entry in each switch.
bool IsNodeIdIntListAttribute(ax::wirram::IntListAttribute attribute) {
  using ax::wirram::IntListAttribute;
  switch (attribute) {
    case IntListAttribute::kControlsIds:
    case IntListAttribute::kDescribedbyIds:
    case IntListAttribute::kDetailsIds:
    case IntListAttribute::kErrormessageIds:
    case IntListAttribute::kFlowtoIds:
    case IntListAttribute::kIndirectChildIds:
    case IntListAttribute::kLabelledbyIds:
    case IntListAttribute::kRadioGroupIds:
      return true;
    default:
      return false;
  }
}

}  // namespace ui

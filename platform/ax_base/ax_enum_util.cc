/*
 * Converts accessibility enum values to text and back. Each enum has a name table, a ToString
 * overload that indexes the table through Lookup, and a Parse function that searches the same
 * table and casts the matching index back to the enum. The position in the table is thus the
 * numeric value of the enumerator, and the tables must keep the order of the enums in ax_enums.h.
 * Names within a table are unique, so text made from a listed value parses back to that value. The
 * functions keep no mutable state.
 */
#include "ax_base/ax_enum_util.h"

namespace ui {

namespace {

// N is deduced from the array argument, so a table can grow without a separate count to update.
// Passing the table by reference is what keeps its length known.
template <typename E, size_t N>
const char* Lookup(E value, const char* const (&names)[N]) {
  // The cast to unsigned lets one comparison cover both ends: a value of -1 becomes 4294967295,
  // which is beyond any table here.
  const auto index = static_cast<uint32_t>(value);
  // An unlisted value yields an empty string and never a null pointer, so the result can be
  // printed or compared directly. The names are string literals, so callers must not free them and
  // may keep the pointer.
  return index < N ? names[index] : "";
}

}  // namespace


namespace {
// Order here is numeric, not alphabetical: "superscript" follows "window" instead of "subscript".
// Putting a name in the middle shifts the ones after it, and both directions of the conversion
// would then be wrong without a compile error.
const char* const kRoleNames[] = {
    "none",
    "abbr",
    "alert",
    "alertDialog",
    "application",
    "article",
    "audio",
    "banner",
    "blockquote",
    "button",
    "canvas",
    "caption",
    "caret",
    "cell",
    "checkBox",
    "client",
    "code",
    "colorWell",
    "column",
    "columnHeader",
    "comboBoxGrouping",
    "comboBoxMenuButton",
    "complementary",
    "comment",
    "contentDeletion",
    "contentInsertion",
    "contentInfo",
    "date",
    "dateTime",
    "definition",
    "descriptionList",
    "descriptionListDetail",
    "descriptionListTerm",
    "desktop",
    "details",
    "dialog",
    "directory",
    "disclosureTriangle",
    "docAbstract",
    "docAcknowledgments",
    "docAfterword",
    "docAppendix",
    "docBackLink",
    "docBiblioEntry",
    "docBibliography",
    "docBiblioRef",
    "docChapter",
    "docColophon",
    "docConclusion",
    "docCover",
    "docCredit",
    "docCredits",
    "docDedication",
    "docEndnote",
    "docEndnotes",
    "docEpigraph",
    "docEpilogue",
    "docErrata",
    "docExample",
    "docFootnote",
    "docForeword",
    "docGlossary",
    "docGlossRef",
    "docIndex",
    "docIntroduction",
    "docNoteRef",
    "docNotice",
    "docPageBreak",
    "docPageFooter",
    "docPageHeader",
    "docPageList",
    "docPart",
    "docPreface",
    "docPrologue",
    "docPullquote",
    "docQna",
    "docSubtitle",
    "docTip",
    "docToc",
    "document",
    "embeddedObject",
    "emphasis",
    "feed",
    "figcaption",
    "figure",
    "footer",
    "footerAsNonLandmark",
    "form",
    "genericContainer",
    "graphicsDocument",
    "graphicsObject",
    "graphicsSymbol",
    "grid",
    "group",
    "header",
    "headerAsNonLandmark",
    "heading",
    "iframe",
    "iframePresentational",
    "image",
    "imeCandidate",
    "inlineTextBox",
    "inputTime",
    "keyboard",
    "labelText",
    "layoutTable",
    "layoutTableCell",
    "layoutTableRow",
    "legend",
    "lineBreak",
    "link",
    "list",
    "listBox",
    "listBoxOption",
    "listGrid",
    "listItem",
    "listMarker",
    "log",
    "main",
    "mark",
    "marquee",
    "math",
    "menu",
    "menuBar",
    "menuItem",
    "menuItemCheckBox",
    "menuItemRadio",
    "menuListOption",
    "menuListPopup",
    "meter",
    "navigation",
    "note",
    "pane",
    "paragraph",
    "pdfActionableHighlight",
    "pdfRoot",
    "pluginObject",
    "popUpButton",
    "portal",
    "pre",
    "progressIndicator",
    "radioButton",
    "radioGroup",
    "region",
    "rootWebArea",
    "row",
    "rowGroup",
    "rowHeader",
    "ruby",
    "rubyAnnotation",
    "scrollBar",
    "scrollView",
    "search",
    "searchBox",
    "section",
    "slider",
    "spinButton",
    "splitter",
    "staticText",
    "status",
    "strong",
    "subscript",
    "suggestion",
    "switch",
    "tab",
    "tabList",
    "tabPanel",
    "table",
    "tableHeaderContainer",
    "term",
    "textField",
    "textFieldWithComboBox",
    "time",
    "timer",
    "titleBar",
    "toggleButton",
    "toolbar",
    "tooltip",
    "tree",
    "treeGrid",
    "treeItem",
    "unknown",
    "video",
    "webView",
    "window",
    "superscript",
    "mathMLFraction",
    "mathMLIdentifier",
    "mathMLMath",
    "mathMLMultiscripts",
    "mathMLNoneScript",
    "mathMLNumber",
    "mathMLOperator",
    "mathMLOver",
    "mathMLPrescriptDelimiter",
    "mathMLRoot",
    "mathMLRow",
    "mathMLSquareRoot",
    "mathMLStringLiteral",
    "mathMLSub",
    "mathMLSubSup",
    "mathMLSup",
    "mathMLTable",
    "mathMLTableCell",
    "mathMLTableRow",
    "mathMLText",
    "mathMLUnder",
    "mathMLUnderOver",
    "disclosureGroup",
    "selectComboBox",
};
}  // namespace

// Overload resolution on the enum type picks the table. A role with value 9 gives "button".
const char* ToString(ax::wirram::Role value) {
  return Lookup(value, kRoleNames);
}

// Returns the role whose name equals the text, or nullopt when there is none. An empty text
// matches no entry, so the empty result of ToString for an unlisted value does not parse back to a
// role.
std::optional<ax::wirram::Role> ParseRole(std::string_view text) {
  // A linear search from the front: "none" is found at once, while unknown text is compared with
  // the whole table. That matters if this is called in a tight loop.
  for (size_t i = 0; i < std::size(kRoleNames); ++i) {
    // Compares complete strings and is case-sensitive, so "Button" is not found. The text is a
    // string_view and need not end in a null character.
    if (text == kRoleNames[i])
      return static_cast<ax::wirram::Role>(i);
  }
  // Kept distinct from the role "none", which is a successful parse with value 0. Callers should
  // test the optional itself before they use its value.
  return std::nullopt;
}

namespace {
// Nineteen names, so the valid indexes are 0 to 18 and a state of 19 reads as an empty string.
const char* const kStateNames[] = {
    "none",
    "autofillAvailable",
    "collapsed",
    "default",
    "editable",
    "expanded",
    "focusable",
    "horizontal",
    "hovered",
    "ignored",
    "invisible",
    "linked",
    "multiline",
    "multiselectable",
    "protected",
    "required",
    "richlyEditable",
    "vertical",
    "visited",
};
}  // namespace

const char* ToString(ax::wirram::State value) {
  return Lookup(value, kStateNames);
}

// Yields the plain position and not a bit mask: "expanded" gives value 5. Code that keeps states
// as bits has to do the shift itself.
std::optional<ax::wirram::State> ParseState(std::string_view text) {
  for (size_t i = 0; i < std::size(kStateNames); ++i) {
    if (text == kStateNames[i])
      return static_cast<ax::wirram::State>(i);
  }
  return std::nullopt;
}

namespace {
// Related actions are not always adjacent or sorted: "signalEndOfTest" is 32 and "showTooltip" 33.
// Sorting this list would change which action a name stands for.
const char* const kActionNames[] = {
    "none",
    "annotatePageImages",
    "blur",
    "clearAccessibilityFocus",
    "collapse",
    "customAction",
    "decrement",
    "doDefault",
    "expand",
    "focus",
    "getImageData",
    "getTextLocation",
    "hideTooltip",
    "hitTest",
    "increment",
    "internalInvalidateTree",
    "loadInlineTextBoxes",
    "replaceSelectedText",
    "scrollBackward",
    "scrollDown",
    "scrollForward",
    "scrollLeft",
    "scrollRight",
    "scrollUp",
    "scrollToMakeVisible",
    "scrollToPoint",
    "setAccessibilityFocus",
    "setScrollOffset",
    "setSelection",
    "setSequentialFocusNavigationStartingPoint",
    "setValue",
    "showContextMenu",
    "signalEndOfTest",
    "showTooltip",
    "startDuckingMedia",
    "stopDuckingMedia",
    "suspendMedia",
    "resumeMedia",
    "longClick",
    "scrollToPositionAtRowColumn",
};
}  // namespace

// Can be used on AXActionData::action, for example in a log line. With forty names, a value of 40
// or more gives an empty string.
const char* ToString(ax::wirram::Action value) {
  return Lookup(value, kActionNames);
}

// Only the spelling in the table is accepted: "setValue" gives value 30, while "set_value" gives
// nullopt.
std::optional<ax::wirram::Action> ParseAction(std::string_view text) {
  for (size_t i = 0; i < std::size(kActionNames); ++i) {
    if (text == kActionNames[i])
      return static_cast<ax::wirram::Action>(i);
  }
  return std::nullopt;
}

namespace {
// The spelling of an entry is part of the text format, since ParseEvent compares exactly.
// "autocorrectionOccured", for one, is matched only as written here, and changing an entry would
// stop previously saved text from parsing.
const char* const kEventNames[] = {
    "none",
    "activeDescendantChanged",
    "alert",
    "ariaAttributeChanged",
    "autocorrectionOccured",
    "blur",
    "checkedStateChanged",
    "childrenChanged",
    "clicked",
    "controlsChanged",
    "documentSelectionChanged",
    "documentTitleChanged",
    "endOfTest",
    "expandedChanged",
    "focus",
    "focusAfterMenuClose",
    "focusContext",
    "hide",
    "hitTestResult",
    "hover",
    "imageFrameUpdated",
    "invalidStatusChanged",
    "layoutComplete",
    "liveRegionCreated",
    "liveRegionChanged",
    "loadComplete",
    "loadStart",
    "locationChanged",
    "mediaStartedPlaying",
    "mediaStoppedPlaying",
    "menuEnd",
    "menuListItemSelected",
    "menuListValueChanged",
    "menuPopupEnd",
    "menuPopupStart",
    "menuStart",
    "mouseCanceled",
    "mouseDragged",
    "mouseMoved",
    "mousePressed",
    "mouseReleased",
    "rowCollapsed",
    "rowCountChanged",
    "rowExpanded",
    "scrollPositionChanged",
    "scrolledToAnchor",
    "selectedChildrenChanged",
    "selection",
    "selectionAdd",
    "selectionRemove",
    "show",
    "stateChanged",
    "textChanged",
    "windowActivated",
    "windowDeactivated",
    "windowVisibilityChanged",
    "textSelectionChanged",
    "treeChanged",
    "valueChanged",
};
}  // namespace

// Event and action names overlap, so the text alone does not tell the type: "focus" is value 14
// here but 9 among the actions.
const char* ToString(ax::wirram::Event value) {
  return Lookup(value, kEventNames);
}

std::optional<ax::wirram::Event> ParseEvent(std::string_view text) {
  for (size_t i = 0; i < std::size(kEventNames); ++i) {
    if (text == kEventNames[i])
      return static_cast<ax::wirram::Event>(i);
  }
  return std::nullopt;
}

namespace {
// Says "action" at index 3, the last one; a value of 4 is outside the table.
const char* const kEventFromNames[] = {
    "none",
    "user",
    "page",
    "action",
};
}  // namespace

const char* ToString(ax::wirram::EventFrom value) {
  return Lookup(value, kEventFromNames);
}

// Surrounding blanks are not trimmed, so " user" fails where "user" gives value 1.
std::optional<ax::wirram::EventFrom> ParseEventFrom(std::string_view text) {
  for (size_t i = 0; i < std::size(kEventFromNames); ++i) {
    if (text == kEventFromNames[i])
      return static_cast<ax::wirram::EventFrom>(i);
  }
  return std::nullopt;
}

namespace {
// Alphabetical order is broken here as well: "name" stands at 21, between "language" and
// "liveRelevant", and "appId" follows "virtualContent". New names belong where their enum value
// puts them.
const char* const kStringAttributeNames[] = {
    "none",
    "accessKey",
    "ariaBrailleLabel",
    "ariaInvalidValue",
    "autoComplete",
    "checkedStateDescription",
    "childTreeId",
    "childTreeNodeAppId",
    "className",
    "containerLiveRelevant",
    "containerLiveStatus",
    "description",
    "display",
    "fontFamily",
    "htmlTag",
    "imageAnnotation",
    "imageDataUrl",
    "innerHtml",
    "inputType",
    "keyShortcuts",
    "language",
    "name",
    "liveRelevant",
    "liveStatus",
    "placeholder",
    "role",
    "roleDescription",
    "tooltip",
    "url",
    "value",
    "virtualContent",
    "appId",
    "doDefaultLabel",
    "longClickLabel",
    "mathContent",
};
}  // namespace

const char* ToString(ax::wirram::StringAttribute value) {
  return Lookup(value, kStringAttributeNames);
}

// The caller has to know which kind of attribute it is reading. "placeholder" is value 24 here,
// but value 5 for ParseNameFrom.
std::optional<ax::wirram::StringAttribute> ParseStringAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kStringAttributeNames); ++i) {
    if (text == kStringAttributeNames[i])
      return static_cast<ax::wirram::StringAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// Some entries, such as "sortDirection", "restriction" and "checkedState", resemble enums with
// tables of their own further down. The entry here names the attribute; text for a value of those
// enums comes from their own ToString overloads.
const char* const kIntAttributeNames[] = {
    "none",
    "defaultActionVerb",
    "scrollX",
    "scrollXMin",
    "scrollXMax",
    "scrollY",
    "scrollYMin",
    "scrollYMax",
    "textSelStart",
    "textSelEnd",
    "ariaColumnCount",
    "ariaCellColumnIndex",
    "ariaCellColumnSpan",
    "ariaRowCount",
    "ariaCellRowIndex",
    "ariaCellRowSpan",
    "tableRowCount",
    "tableColumnCount",
    "tableHeaderId",
    "tableRowIndex",
    "tableRowHeaderId",
    "tableColumnIndex",
    "tableColumnHeaderId",
    "tableCellColumnIndex",
    "tableCellColumnSpan",
    "tableCellRowIndex",
    "tableCellRowSpan",
    "sortDirection",
    "hierarchicalLevel",
    "nameFrom",
    "descriptionFrom",
    "activedescendantId",
    "errormessageId",
    "inPageLinkTargetId",
    "memberOfId",
    "nextOnLineId",
    "popupForId",
    "previousOnLineId",
    "restriction",
    "setSize",
    "posInSet",
    "colorValue",
    "ariaCurrentState",
    "backgroundColor",
    "color",
    "hasPopup",
    "imageAnnotationStatus",
    "invalidState",
    "checkedState",
    "listStyle",
    "textAlign",
    "textDirection",
    "textPosition",
    "textStyle",
    "textOverlineStyle",
    "textStrikethroughStyle",
    "textUnderlineStyle",
    "previousFocusId",
    "nextFocusId",
    "dropeffect",
    "domNodeId",
};
}  // namespace

const char* ToString(ax::wirram::IntAttribute value) {
  return Lookup(value, kIntAttributeNames);
}

// One name can be the start of another, as "scrollX" is of "scrollXMin" and "scrollXMax". Whole
// strings are compared, so "scrollX" gives 2 and never one of the longer names.
std::optional<ax::wirram::IntAttribute> ParseIntAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kIntAttributeNames); ++i) {
    if (text == kIntAttributeNames[i])
      return static_cast<ax::wirram::IntAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// The range entries run value, minimum, maximum, step at 1 to 4. Rearranging them would swap
// meanings while still compiling.
const char* const kFloatAttributeNames[] = {
    "none",
    "valueForRange",
    "minValueForRange",
    "maxValueForRange",
    "stepValueForRange",
    "fontSize",
    "fontWeight",
    "textIndent",
    "childTreeScale",
};
}  // namespace

const char* ToString(ax::wirram::FloatAttribute value) {
  return Lookup(value, kFloatAttributeNames);
}

// Parses the name of an attribute and not its number: "fontSize" gives value 5, while "12.5" gives
// nullopt.
std::optional<ax::wirram::FloatAttribute> ParseFloatAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kFloatAttributeNames); ++i) {
    if (text == kFloatAttributeNames[i])
      return static_cast<ax::wirram::FloatAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// "selected" and "selectedFromFocus" are neighbours at 13 and 14, and an off-by-one shift above
// them would turn one into the other.
const char* const kBoolAttributeNames[] = {
    "none",
    "busy",
    "editableRoot",
    "containerLiveAtomic",
    "containerLiveBusy",
    "liveAtomic",
    "modal",
    "updateLocationOnly",
    "canvasHasFallback",
    "scrollable",
    "clickable",
    "clipsChildren",
    "notUserSelectableStyle",
    "selected",
    "selectedFromFocus",
    "supportsTextLocation",
    "grabbed",
    "isLineBreakingObject",
    "isPageBreakingObject",
    "hasAriaAttribute",
    "touchPassthrough",
    "inert",
};
}  // namespace

const char* ToString(ax::wirram::BoolAttribute value) {
  return Lookup(value, kBoolAttributeNames);
}

// Accepts attribute names, so "true" and "false" are not found here; those words occur in the
// tables for checked state, popup and invalid state.
std::optional<ax::wirram::BoolAttribute> ParseBoolAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kBoolAttributeNames); ++i) {
    if (text == kBoolAttributeNames[i])
      return static_cast<ax::wirram::BoolAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// Start and end lists are not always paired: "wordStarts" and "wordEnds" are 13 and 14, but
// "lineStarts" is 12 and "lineEnds" 17. Code must not derive one from the other by adding 1.
const char* const kIntListAttributeNames[] = {
    "none",
    "indirectChildIds",
    "controlsIds",
    "detailsIds",
    "describedbyIds",
    "flowtoIds",
    "labelledbyIds",
    "radioGroupIds",
    "markerTypes",
    "markerStarts",
    "markerEnds",
    "characterOffsets",
    "lineStarts",
    "wordStarts",
    "wordEnds",
    "customActionIds",
    "caretBounds",
    "lineEnds",
    "sentenceStarts",
    "sentenceEnds",
    "errormessageIds",
};
}  // namespace

const char* ToString(ax::wirram::IntListAttribute value) {
  return Lookup(value, kIntListAttributeNames);
}

// The plural matters: "errormessageIds" is found here at 20, while "errormessageId" exists only
// among the integer attributes.
std::optional<ax::wirram::IntListAttribute> ParseIntListAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kIntListAttributeNames); ++i) {
    if (text == kIntListAttributeNames[i])
      return static_cast<ax::wirram::IntListAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// With two entries, 0 and 1 are the only values that have a name.
const char* const kStringListAttributeNames[] = {
    "none",
    "customActionDescriptions",
};
}  // namespace

const char* ToString(ax::wirram::StringListAttribute value) {
  return Lookup(value, kStringListAttributeNames);
}

std::optional<ax::wirram::StringListAttribute> ParseStringListAttribute(std::string_view text) {
  for (size_t i = 0; i < std::size(kStringListAttributeNames); ++i) {
    if (text == kStringListAttributeNames[i])
      return static_cast<ax::wirram::StringListAttribute>(i);
  }
  return std::nullopt;
}

namespace {
// Swapping the last two names would still compile but report each affinity as its opposite.
const char* const kTextAffinityNames[] = {
    "none",
    "downstream",
    "upstream",
};
}  // namespace

const char* ToString(ax::wirram::TextAffinity value) {
  return Lookup(value, kTextAffinityNames);
}

std::optional<ax::wirram::TextAffinity> ParseTextAffinity(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextAffinityNames); ++i) {
    if (text == kTextAffinityNames[i])
      return static_cast<ax::wirram::TextAffinity>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kMoveDirectionNames[] = {
    "none",
    "backward",
    "forward",
};
}  // namespace

const char* ToString(ax::wirram::MoveDirection value) {
  return Lookup(value, kMoveDirectionNames);
}

// "backward" gives value 1 and "forward" value 2. These are enum positions and not signed steps,
// so they cannot be added to an offset.
std::optional<ax::wirram::MoveDirection> ParseMoveDirection(std::string_view text) {
  for (size_t i = 0; i < std::size(kMoveDirectionNames); ++i) {
    if (text == kMoveDirectionNames[i])
      return static_cast<ax::wirram::MoveDirection>(i);
  }
  return std::nullopt;
}

namespace {
// The format boundaries are split up: "formatEnd" is 2, while "formatStart" and "formatStartOrEnd"
// are 21 and 22 at the end. Grouping them together would renumber the entries between.
const char* const kTextBoundaryNames[] = {
    "none",
    "character",
    "formatEnd",
    "lineEnd",
    "lineStart",
    "lineStartOrEnd",
    "object",
    "pageEnd",
    "pageStart",
    "pageStartOrEnd",
    "paragraphEnd",
    "paragraphStart",
    "paragraphStartOrEnd",
    "sentenceEnd",
    "sentenceStart",
    "sentenceStartOrEnd",
    "webPage",
    "wordEnd",
    "wordStart",
    "wordStartOrEnd",
    "paragraphStartSkippingEmptyParagraphs",
    "formatStart",
    "formatStartOrEnd",
};
}  // namespace

const char* ToString(ax::wirram::TextBoundary value) {
  return Lookup(value, kTextBoundaryNames);
}

// The combined boundaries are names of their own: "wordStartOrEnd" gives value 19. A list such as
// "wordStart,wordEnd" is not split and gives nullopt.
std::optional<ax::wirram::TextBoundary> ParseTextBoundary(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextBoundaryNames); ++i) {
    if (text == kTextBoundaryNames[i])
      return static_cast<ax::wirram::TextBoundary>(i);
  }
  return std::nullopt;
}

namespace {
// "setSelection" is value 10 here and 28 among the actions, so a number taken from one enum must
// not be cast to the other.
const char* const kCommandNames[] = {
    "none",
    "clearSelection",
    "cut",
    "delete",
    "dictate",
    "extendSelection",
    "format",
    "insert",
    "marker",
    "moveSelection",
    "setSelection",
};
}  // namespace

const char* ToString(ax::wirram::Command value) {
  return Lookup(value, kCommandNames);
}

std::optional<ax::wirram::Command> ParseCommand(std::string_view text) {
  for (size_t i = 0; i < std::size(kCommandNames); ++i) {
    if (text == kCommandNames[i])
      return static_cast<ax::wirram::Command>(i);
  }
  return std::nullopt;
}

namespace {
// Names are grouped by prefix: insert from 1, delete from 13, history from 23 and format from 25
// to 38. An addition inside a group moves the groups after it.
const char* const kInputEventTypeNames[] = {
    "none",
    "insertText",
    "insertLineBreak",
    "insertParagraph",
    "insertOrderedList",
    "insertUnorderedList",
    "insertHorizontalRule",
    "insertFromPaste",
    "insertFromDrop",
    "insertFromYank",
    "insertTranspose",
    "insertReplacementText",
    "insertCompositionText",
    "deleteWordBackward",
    "deleteWordForward",
    "deleteSoftLineBackward",
    "deleteSoftLineForward",
    "deleteHardLineBackward",
    "deleteHardLineForward",
    "deleteContentBackward",
    "deleteContentForward",
    "deleteByCut",
    "deleteByDrag",
    "historyUndo",
    "historyRedo",
    "formatBold",
    "formatItalic",
    "formatUnderline",
    "formatStrikeThrough",
    "formatSuperscript",
    "formatSubscript",
    "formatJustifyCenter",
    "formatJustifyFull",
    "formatJustifyRight",
    "formatJustifyLeft",
    "formatIndent",
    "formatOutdent",
    "formatRemove",
    "formatSetBlockTextDirection",
};
}  // namespace

const char* ToString(ax::wirram::InputEventType value) {
  return Lookup(value, kInputEventTypeNames);
}

// Text without an entry gives nullopt and not the value for "none", so a caller can tell an
// unknown input type from an explicit "none".
std::optional<ax::wirram::InputEventType> ParseInputEventType(std::string_view text) {
  for (size_t i = 0; i < std::size(kInputEventTypeNames); ++i) {
    if (text == kInputEventTypeNames[i])
      return static_cast<ax::wirram::InputEventType>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kRestrictionNames[] = {
    "none",
    "readOnly",
    "disabled",
};
}  // namespace

const char* ToString(ax::wirram::Restriction value) {
  return Lookup(value, kRestrictionNames);
}

// Letter case counts: "readOnly" gives value 1, but "readonly" gives nullopt.
std::optional<ax::wirram::Restriction> ParseRestriction(std::string_view text) {
  for (size_t i = 0; i < std::size(kRestrictionNames); ++i) {
    if (text == kRestrictionNames[i])
      return static_cast<ax::wirram::Restriction>(i);
  }
  return std::nullopt;
}

namespace {
// "attribute" and "attributeExplicitlyEmpty" are separate entries at 2 and 3, which keeps an
// attribute set to empty text apart from the ordinary attribute case.
const char* const kNameFromNames[] = {
    "none",
    "uninitialized",
    "attribute",
    "attributeExplicitlyEmpty",
    "contents",
    "placeholder",
    "relatedElement",
    "title",
    "value",
};
}  // namespace

const char* ToString(ax::wirram::NameFrom value) {
  return Lookup(value, kNameFromNames);
}

std::optional<ax::wirram::NameFrom> ParseNameFrom(std::string_view text) {
  for (size_t i = 0; i < std::size(kNameFromNames); ++i) {
    if (text == kNameFromNames[i])
      return static_cast<ax::wirram::NameFrom>(i);
  }
  return std::nullopt;
}

namespace {
// Shares its first four names with the table above, then differs: "relatedElement" is 4 here but 6
// there. A numeric value cannot be carried over from one to the other.
const char* const kDescriptionFromNames[] = {
    "none",
    "uninitialized",
    "attribute",
    "attributeExplicitlyEmpty",
    "relatedElement",
    "title",
    "summary",
};
}  // namespace

const char* ToString(ax::wirram::DescriptionFrom value) {
  return Lookup(value, kDescriptionFromNames);
}

std::optional<ax::wirram::DescriptionFrom> ParseDescriptionFrom(std::string_view text) {
  for (size_t i = 0; i < std::size(kDescriptionFromNames); ++i) {
    if (text == kDescriptionFromNames[i])
      return static_cast<ax::wirram::DescriptionFrom>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kWritingDirectionNames[] = {
    "none",
    "ltr",
    "rtl",
    "ttb",
    "btt",
};
}  // namespace

const char* ToString(ax::wirram::WritingDirection value) {
  return Lookup(value, kWritingDirectionNames);
}

// Takes the short forms only, so "rtl" gives value 2 and a spelled-out direction gives nullopt.
std::optional<ax::wirram::WritingDirection> ParseWritingDirection(std::string_view text) {
  for (size_t i = 0; i < std::size(kWritingDirectionNames); ++i) {
    if (text == kWritingDirectionNames[i])
      return static_cast<ax::wirram::WritingDirection>(i);
  }
  return std::nullopt;
}

namespace {
// "false" is 1 and "true" is 2 because "none" takes 0. The value must not be used as a boolean,
// since an unchecked state is not zero.
const char* const kCheckedStateNames[] = {
    "none",
    "false",
    "true",
    "mixed",
};
}  // namespace

const char* ToString(ax::wirram::CheckedState value) {
  return Lookup(value, kCheckedStateNames);
}

std::optional<ax::wirram::CheckedState> ParseCheckedState(std::string_view text) {
  for (size_t i = 0; i < std::size(kCheckedStateNames); ++i) {
    if (text == kCheckedStateNames[i])
      return static_cast<ax::wirram::CheckedState>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kSortDirectionNames[] = {
    "none",
    "unsorted",
    "ascending",
    "descending",
    "other",
};
}  // namespace

const char* ToString(ax::wirram::SortDirection value) {
  return Lookup(value, kSortDirectionNames);
}

// "none" and "unsorted" are different results, 0 and 1, so a check for the absence of a sort order
// has to consider both.
std::optional<ax::wirram::SortDirection> ParseSortDirection(std::string_view text) {
  for (size_t i = 0; i < std::size(kSortDirectionNames); ++i) {
    if (text == kSortDirectionNames[i])
      return static_cast<ax::wirram::SortDirection>(i);
  }
  return std::nullopt;
}

namespace {
// The one table here that does not begin with "none": "false" is index 0 and "true" is 1. The
// numbers therefore differ from those for the same words in the checked state and invalid state
// tables.
const char* const kHasPopupNames[] = {
    "false",
    "true",
    "menu",
    "listbox",
    "tree",
    "grid",
    "dialog",
};
}  // namespace

const char* ToString(ax::wirram::HasPopup value) {
  return Lookup(value, kHasPopupNames);
}

// "false" is a successful parse with value 0, while "none" gives nullopt. Testing only the
// contained value against zero would not reveal a failed parse.
std::optional<ax::wirram::HasPopup> ParseHasPopup(std::string_view text) {
  for (size_t i = 0; i < std::size(kHasPopupNames); ++i) {
    if (text == kHasPopupNames[i])
      return static_cast<ax::wirram::HasPopup>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kInvalidStateNames[] = {
    "none",
    "false",
    "true",
};
}  // namespace

const char* ToString(ax::wirram::InvalidState value) {
  return Lookup(value, kInvalidStateNames);
}

// "false" gives value 1, so it remains distinguishable from "none" at 0.
std::optional<ax::wirram::InvalidState> ParseInvalidState(std::string_view text) {
  for (size_t i = 0; i < std::size(kInvalidStateNames); ++i) {
    if (text == kInvalidStateNames[i])
      return static_cast<ax::wirram::InvalidState>(i);
  }
  return std::nullopt;
}

namespace {
// The words also occur among the role names, but there "subscript" and "superscript" have other
// numbers; here they are 1 and 2.
const char* const kTextPositionNames[] = {
    "none",
    "subscript",
    "superscript",
};
}  // namespace

const char* ToString(ax::wirram::TextPosition value) {
  return Lookup(value, kTextPositionNames);
}

std::optional<ax::wirram::TextPosition> ParseTextPosition(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextPositionNames); ++i) {
    if (text == kTextPositionNames[i])
      return static_cast<ax::wirram::TextPosition>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kTextStyleNames[] = {
    "none",
    "bold",
    "italic",
    "underline",
    "lineThrough",
    "overline",
};
}  // namespace

// The argument is one style and is used as an index. A value of 3 gives "underline" and is not
// read as bold (1) combined with italic (2); a set of styles has to be converted one at a time.
const char* ToString(ax::wirram::TextStyle value) {
  return Lookup(value, kTextStyleNames);
}

std::optional<ax::wirram::TextStyle> ParseTextStyle(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextStyleNames); ++i) {
    if (text == kTextStyleNames[i])
      return static_cast<ax::wirram::TextStyle>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kTextDecorationStyleNames[] = {
    "none",
    "dotted",
    "dashed",
    "solid",
    "double",
    "wavy",
};
}  // namespace

// Covers the look of a decoration line, so value 3 is "solid" here, whereas the same number is
// "underline" for TextStyle.
const char* ToString(ax::wirram::TextDecorationStyle value) {
  return Lookup(value, kTextDecorationStyleNames);
}

std::optional<ax::wirram::TextDecorationStyle> ParseTextDecorationStyle(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextDecorationStyleNames); ++i) {
    if (text == kTextDecorationStyleNames[i])
      return static_cast<ax::wirram::TextDecorationStyle>(i);
  }
  return std::nullopt;
}

namespace {
// "center" comes after "left" and "right", at 3, so the numbers do not follow the position across
// the line.
const char* const kTextAlignNames[] = {
    "none",
    "left",
    "right",
    "center",
    "justify",
};
}  // namespace

const char* ToString(ax::wirram::TextAlign value) {
  return Lookup(value, kTextAlignNames);
}

std::optional<ax::wirram::TextAlign> ParseTextAlign(std::string_view text) {
  for (size_t i = 0; i < std::size(kTextAlignNames); ++i) {
    if (text == kTextAlignNames[i])
      return static_cast<ax::wirram::TextAlign>(i);
  }
  return std::nullopt;
}

namespace {
// These names carry the prefix "scrollAlignment", unlike those in the other tables, so the bare
// word "center" is not accepted.
const char* const kScrollAlignmentNames[] = {
    "none",
    "scrollAlignmentCenter",
    "scrollAlignmentTop",
    "scrollAlignmentBottom",
    "scrollAlignmentLeft",
    "scrollAlignmentRight",
    "scrollAlignmentClosestEdge",
};
}  // namespace

// Works for both alignment fields of AXActionData, horizontal and vertical, as they share this
// enum.
const char* ToString(ax::wirram::ScrollAlignment value) {
  return Lookup(value, kScrollAlignmentNames);
}

std::optional<ax::wirram::ScrollAlignment> ParseScrollAlignment(std::string_view text) {
  for (size_t i = 0; i < std::size(kScrollAlignmentNames); ++i) {
    if (text == kScrollAlignmentNames[i])
      return static_cast<ax::wirram::ScrollAlignment>(i);
  }
  return std::nullopt;
}

namespace {
const char* const kScrollBehaviorNames[] = {
    "none",
    "doNotScrollIfVisible",
    "scrollIfVisible",
};
}  // namespace

const char* ToString(ax::wirram::ScrollBehavior value) {
  return Lookup(value, kScrollBehaviorNames);
}

// "scrollIfVisible" is also the tail of "doNotScrollIfVisible" apart from its capital letter. The
// full comparison keeps them apart as values 2 and 1.
std::optional<ax::wirram::ScrollBehavior> ParseScrollBehavior(std::string_view text) {
  for (size_t i = 0; i < std::size(kScrollBehaviorNames); ++i) {
    if (text == kScrollBehaviorNames[i])
      return static_cast<ax::wirram::ScrollBehavior>(i);
  }
  return std::nullopt;
}

}  // namespace ui

/*
 * Pins the numbers and names of the accessibility enumerations and checks that the text
 * conversions are inverses of each other. One test compares a table of chosen enumerators with
 * literal numbers and names, and another fixes the largest value of many enumerations. The last
 * walks each enumeration it is given from 0 to kMaxValue through ToString and the matching parser,
 * then probes just outside that range. The tests share no state. Renumbering or renaming a listed
 * enumerator therefore fails here even if the enumeration and its text functions still agree with
 * each other.
 */
#include "ax_base/ax_enums.h"

#include <set>
#include <string>

#include "ax_base/ax_enum_util.h"
#include <gtest/gtest.h>

namespace ui {
namespace {

using namespace ax::wirram;

// One table row with the enumeration's type removed, so that roles, states, attributes and the
// rest can sit in a single array and be checked by one loop.
struct Fixed {
  int actual;
  // Written as a literal in the table and not derived from the enumeration, because otherwise a
  // renumbering would change both sides and go unnoticed.
  int expected;
  // Holds the pointer ToString returned and not a copy. It is read only after the whole table is
  // built, so the string must outlive the call and not be overwritten by later calls.
  const char* text;
  const char* name;
};

// Builds a row while the enumeration's type is still known, since ToString needs that type to pick
// its overload. The overloads must be declared above this template: lookup at instantiation adds
// only the enumeration's own namespace, ax::wirram, and not ui.
template <typename E>
Fixed F(E value, int expected, const char* name) {
  return {static_cast<int>(value), expected, ToString(value), name};
}

// Values that trees and their wire form depend on.
TEST(AXEnumsTest, FixedValuesAndTheirNames) {
  // The rows are a selection, not a full list: Role goes from 0 straight to 5, for instance. A
  // listed enumerator that moves, say kCaption from 11 to 12, fails its row, while a change that
  // touches unlisted values alone passes here.
  const Fixed cases[] = {
      F(Role::kNone, 0, "none"),
      F(Role::kArticle, 5, "article"),
      F(Role::kCaption, 11, "caption"),
      F(Role::kCheckBox, 14, "checkBox"),
      F(Role::kColorWell, 17, "colorWell"),
      F(Role::kColumn, 18, "column"),
      F(Role::kColumnHeader, 19, "columnHeader"),
      F(Role::kComment, 23, "comment"),
      F(Role::kDescriptionList, 30, "descriptionList"),
      F(Role::kDescriptionListTerm, 32, "descriptionListTerm"),
      F(Role::kDocCover, 49, "docCover"),
      F(Role::kEmbeddedObject, 80, "embeddedObject"),
      F(Role::kFeed, 82, "feed"),
      F(Role::kGenericContainer, 88, "genericContainer"),
      F(Role::kGraphicsSymbol, 91, "graphicsSymbol"),
      F(Role::kGrid, 92, "grid"),
      F(Role::kGroup, 93, "group"),
      F(Role::kIframePresentational, 98, "iframePresentational"),
      F(Role::kImage, 99, "image"),
      F(Role::kInlineTextBox, 101, "inlineTextBox"),
      F(Role::kLabelText, 104, "labelText"),
      F(Role::kLineBreak, 109, "lineBreak"),
      F(Role::kList, 111, "list"),
      F(Role::kListBox, 112, "listBox"),
      F(Role::kListBoxOption, 113, "listBoxOption"),
      F(Role::kListItem, 115, "listItem"),
      F(Role::kListMarker, 116, "listMarker"),
      F(Role::kMath, 121, "math"),
      F(Role::kMenu, 122, "menu"),
      F(Role::kMenuBar, 123, "menuBar"),
      F(Role::kMenuItem, 124, "menuItem"),
      F(Role::kMenuItemCheckBox, 125, "menuItemCheckBox"),
      F(Role::kMenuItemRadio, 126, "menuItemRadio"),
      F(Role::kMenuListOption, 127, "menuListOption"),
      F(Role::kMenuListPopup, 128, "menuListPopup"),
      F(Role::kMeter, 129, "meter"),
      F(Role::kPluginObject, 136, "pluginObject"),
      F(Role::kPopUpButton, 137, "popUpButton"),
      F(Role::kPortal, 138, "portal"),
      F(Role::kProgressIndicator, 140, "progressIndicator"),
      F(Role::kRadioButton, 141, "radioButton"),
      F(Role::kRadioGroup, 142, "radioGroup"),
      F(Role::kRootWebArea, 144, "rootWebArea"),
      F(Role::kRow, 145, "row"),
      F(Role::kRowGroup, 146, "rowGroup"),
      F(Role::kRowHeader, 147, "rowHeader"),
      F(Role::kScrollBar, 150, "scrollBar"),
      F(Role::kScrollView, 151, "scrollView"),
      F(Role::kSlider, 155, "slider"),
      F(Role::kSpinButton, 156, "spinButton"),
      F(Role::kSplitter, 157, "splitter"),
      F(Role::kStaticText, 158, "staticText"),
      F(Role::kSwitch, 163, "switch"),
      F(Role::kTab, 164, "tab"),
      F(Role::kTabList, 165, "tabList"),
      F(Role::kTableHeaderContainer, 168, "tableHeaderContainer"),
      F(Role::kTerm, 169, "term"),
      F(Role::kToggleButton, 175, "toggleButton"),
      F(Role::kTree, 178, "tree"),
      F(Role::kTreeGrid, 179, "treeGrid"),
      F(Role::kTreeItem, 180, "treeItem"),
      F(Role::kUnknown, 181, "unknown"),
      F(Role::kSelectComboBox, 209, "selectComboBox"),
      F(State::kCollapsed, 2, "collapsed"),
      F(State::kEditable, 4, "editable"),
      F(State::kExpanded, 5, "expanded"),
      F(State::kFocusable, 6, "focusable"),
      F(State::kIgnored, 9, "ignored"),
      F(State::kMultiline, 12, "multiline"),
      F(State::kMultiselectable, 13, "multiselectable"),
      F(State::kRequired, 15, "required"),
      F(State::kRichlyEditable, 16, "richlyEditable"),
      F(StringAttribute::kAccessKey, 1, "accessKey"),
      F(StringAttribute::kAutoComplete, 4, "autoComplete"),
      F(StringAttribute::kCheckedStateDescription, 5, "checkedStateDescription"),
      F(StringAttribute::kChildTreeId, 6, "childTreeId"),
      F(StringAttribute::kClassName, 8, "className"),
      F(StringAttribute::kContainerLiveRelevant, 9, "containerLiveRelevant"),
      F(StringAttribute::kContainerLiveStatus, 10, "containerLiveStatus"),
      F(StringAttribute::kDescription, 11, "description"),
      F(StringAttribute::kDisplay, 12, "display"),
      F(StringAttribute::kFontFamily, 13, "fontFamily"),
      F(StringAttribute::kImageAnnotation, 15, "imageAnnotation"),
      F(StringAttribute::kKeyShortcuts, 19, "keyShortcuts"),
      F(StringAttribute::kLanguage, 20, "language"),
      F(StringAttribute::kName, 21, "name"),
      F(StringAttribute::kLiveRelevant, 22, "liveRelevant"),
      F(StringAttribute::kLiveStatus, 23, "liveStatus"),
      F(StringAttribute::kPlaceholder, 24, "placeholder"),
      F(StringAttribute::kRole, 25, "role"),
      F(StringAttribute::kValue, 29, "value"),
      F(IntAttribute::kScrollX, 2, "scrollX"),
      F(IntAttribute::kScrollY, 5, "scrollY"),
      F(IntAttribute::kAriaColumnCount, 10, "ariaColumnCount"),
      F(IntAttribute::kAriaCellColumnIndex, 11, "ariaCellColumnIndex"),
      F(IntAttribute::kAriaRowCount, 13, "ariaRowCount"),
      F(IntAttribute::kAriaCellRowIndex, 14, "ariaCellRowIndex"),
      F(IntAttribute::kTableRowCount, 16, "tableRowCount"),
      F(IntAttribute::kTableColumnCount, 17, "tableColumnCount"),
      F(IntAttribute::kTableRowIndex, 19, "tableRowIndex"),
      F(IntAttribute::kTableColumnIndex, 21, "tableColumnIndex"),
      F(IntAttribute::kTableColumnHeaderId, 22, "tableColumnHeaderId"),
      F(IntAttribute::kTableCellColumnIndex, 23, "tableCellColumnIndex"),
      F(IntAttribute::kTableCellColumnSpan, 24, "tableCellColumnSpan"),
      F(IntAttribute::kTableCellRowIndex, 25, "tableCellRowIndex"),
      F(IntAttribute::kTableCellRowSpan, 26, "tableCellRowSpan"),
      F(IntAttribute::kSortDirection, 27, "sortDirection"),
      F(IntAttribute::kHierarchicalLevel, 28, "hierarchicalLevel"),
      F(IntAttribute::kActivedescendantId, 31, "activedescendantId"),
      F(IntAttribute::kNextOnLineId, 35, "nextOnLineId"),
      F(IntAttribute::kPreviousOnLineId, 37, "previousOnLineId"),
      F(IntAttribute::kRestriction, 38, "restriction"),
      F(IntAttribute::kSetSize, 39, "setSize"),
      F(IntAttribute::kPosInSet, 40, "posInSet"),
      F(IntAttribute::kColorValue, 41, "colorValue"),
      F(IntAttribute::kAriaCurrentState, 42, "ariaCurrentState"),
      F(IntAttribute::kBackgroundColor, 43, "backgroundColor"),
      F(IntAttribute::kColor, 44, "color"),
      F(IntAttribute::kHasPopup, 45, "hasPopup"),
      F(IntAttribute::kImageAnnotationStatus, 46, "imageAnnotationStatus"),
      F(IntAttribute::kInvalidState, 47, "invalidState"),
      F(IntAttribute::kCheckedState, 48, "checkedState"),
      F(IntAttribute::kTextAlign, 50, "textAlign"),
      F(IntAttribute::kTextDirection, 51, "textDirection"),
      F(IntAttribute::kTextPosition, 52, "textPosition"),
      F(IntAttribute::kTextStyle, 53, "textStyle"),
      F(IntAttribute::kTextOverlineStyle, 54, "textOverlineStyle"),
      F(IntAttribute::kTextStrikethroughStyle, 55, "textStrikethroughStyle"),
      F(IntAttribute::kTextUnderlineStyle, 56, "textUnderlineStyle"),
      F(IntAttribute::kDropeffect, 59, "dropeffect"),
      F(FloatAttribute::kValueForRange, 1, "valueForRange"),
      F(FloatAttribute::kMinValueForRange, 2, "minValueForRange"),
      F(FloatAttribute::kMaxValueForRange, 3, "maxValueForRange"),
      F(FloatAttribute::kStepValueForRange, 4, "stepValueForRange"),
      F(FloatAttribute::kFontSize, 5, "fontSize"),
      F(FloatAttribute::kFontWeight, 6, "fontWeight"),
      F(FloatAttribute::kTextIndent, 7, "textIndent"),
      F(BoolAttribute::kBusy, 1, "busy"),
      F(BoolAttribute::kLiveAtomic, 5, "liveAtomic"),
      F(BoolAttribute::kClipsChildren, 11, "clipsChildren"),
      F(BoolAttribute::kSelected, 13, "selected"),
      F(BoolAttribute::kGrabbed, 16, "grabbed"),
      F(BoolAttribute::kIsLineBreakingObject, 17, "isLineBreakingObject"),
      F(BoolAttribute::kIsPageBreakingObject, 18, "isPageBreakingObject"),
      F(IntListAttribute::kIndirectChildIds, 1, "indirectChildIds"),
      F(IntListAttribute::kControlsIds, 2, "controlsIds"),
      F(IntListAttribute::kDetailsIds, 3, "detailsIds"),
      F(IntListAttribute::kDescribedbyIds, 4, "describedbyIds"),
      F(IntListAttribute::kFlowtoIds, 5, "flowtoIds"),
      F(IntListAttribute::kLabelledbyIds, 6, "labelledbyIds"),
      F(IntListAttribute::kRadioGroupIds, 7, "radioGroupIds"),
      F(IntListAttribute::kMarkerTypes, 8, "markerTypes"),
      F(IntListAttribute::kMarkerStarts, 9, "markerStarts"),
      F(IntListAttribute::kMarkerEnds, 10, "markerEnds"),
      F(IntListAttribute::kCharacterOffsets, 11, "characterOffsets"),
      F(IntListAttribute::kLineStarts, 12, "lineStarts"),
      F(IntListAttribute::kWordStarts, 13, "wordStarts"),
      F(IntListAttribute::kWordEnds, 14, "wordEnds"),
      F(IntListAttribute::kCaretBounds, 16, "caretBounds"),
      F(IntListAttribute::kLineEnds, 17, "lineEnds"),
      F(IntListAttribute::kSentenceStarts, 18, "sentenceStarts"),
      F(IntListAttribute::kSentenceEnds, 19, "sentenceEnds"),
      F(TextAffinity::kDownstream, 1, "downstream"),
      F(TextAffinity::kUpstream, 2, "upstream"),
      F(MoveDirection::kBackward, 1, "backward"),
      F(MoveDirection::kForward, 2, "forward"),
      F(TextBoundary::kCharacter, 1, "character"),
      F(TextBoundary::kLineStart, 4, "lineStart"),
      F(TextBoundary::kObject, 6, "object"),
      F(TextBoundary::kParagraphEnd, 10, "paragraphEnd"),
      F(TextBoundary::kParagraphStart, 11, "paragraphStart"),
      F(TextBoundary::kSentenceStart, 14, "sentenceStart"),
      F(TextBoundary::kWebPage, 16, "webPage"),
      F(TextBoundary::kWordStart, 18, "wordStart"),
      F(TextBoundary::kWordStartOrEnd, 19, "wordStartOrEnd"),
      F(TextBoundary::kParagraphStartSkippingEmptyParagraphs, 20,
        "paragraphStartSkippingEmptyParagraphs"),
      F(TextBoundary::kFormatStartOrEnd, 22, "formatStartOrEnd"),
      F(Restriction::kReadOnly, 1, "readOnly"),
      F(Restriction::kDisabled, 2, "disabled"),
      F(NameFrom::kAttributeExplicitlyEmpty, 3, "attributeExplicitlyEmpty"),
      F(NameFrom::kContents, 4, "contents"),
      F(NameFrom::kPlaceholder, 5, "placeholder"),
      F(NameFrom::kRelatedElement, 6, "relatedElement"),
      F(NameFrom::kTitle, 7, "title"),
      F(NameFrom::kValue, 8, "value"),
      F(WritingDirection::kLtr, 1, "ltr"),
      F(WritingDirection::kRtl, 2, "rtl"),
      F(WritingDirection::kTtb, 3, "ttb"),
      F(WritingDirection::kBtt, 4, "btt"),
  };
  // Both checks are EXPECT and not ASSERT, so one run reports every row that is off. After a shift
  // in numbering, the failures show where it begins.
  for (const Fixed& c : cases) {
    // The name is added to the message because both operands are plain integers and wouldn't say
    // which enumerator moved.
    EXPECT_EQ(c.actual, c.expected) << c.name;
    // Wrapping one side in std::string compares characters; two const char* operands would compare
    // addresses. The number in the message helps tell apart rows with the same name, such as
    // "placeholder" at 24 and at 5.
    EXPECT_EQ(std::string(c.text), c.name) << c.expected;
  }
}

// Adding an enumerator at the end of one of these enumerations means raising its number here too.
// The round-trip test relies on kMaxValue as its loop bound, so these literals also fix how many
// values it visits.
TEST(AXEnumsTest, LargestValues) {
  // Row order matters only for reading failures, because a row carries no name and is reported by
  // its index.
  const std::pair<int, int> cases[] = {
      {static_cast<int>(Event::kMaxValue), 58},
      {static_cast<int>(Role::kMaxValue), 209},
      {static_cast<int>(StringAttribute::kMaxValue), 34},
      {static_cast<int>(IntAttribute::kMaxValue), 60},
      {static_cast<int>(FloatAttribute::kMaxValue), 8},
      {static_cast<int>(BoolAttribute::kMaxValue), 21},
      {static_cast<int>(IntListAttribute::kMaxValue), 20},
      {static_cast<int>(StringListAttribute::kMaxValue), 1},
      {static_cast<int>(TextAffinity::kMaxValue), 2},
      {static_cast<int>(EventFrom::kMaxValue), 3},
      {static_cast<int>(Action::kMaxValue), 39},
      {static_cast<int>(Command::kMaxValue), 10},
      {static_cast<int>(InputEventType::kMaxValue), 38},
      {static_cast<int>(TextBoundary::kMaxValue), 22},
      {static_cast<int>(MoveDirection::kMaxValue), 2},
      {static_cast<int>(State::kMaxValue), 18},
  };
  // The index counts from zero: "case 1" is Role and "case 15" is State.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

// Every value has a distinct name that parses back; values outside the
// enumeration print as the empty string and unknown names do not parse.
template <typename E, typename ParseFn>
void ExpectRoundTrip(ParseFn parse) {
  // Local to each call, so names must be distinct within one enumeration but may recur across
  // them, as "value" does in StringAttribute and NameFrom.
  std::set<std::string> names;
  // The upper bound is included and no number may be skipped: with a kMaxValue of 209, Role needs
  // 210 names. The counter is an int because it has to be incremented and compared.
  for (int v = 0; v <= static_cast<int>(E::kMaxValue); ++v) {
    const E value = static_cast<E>(v);
    // E selects the ToString overload. The copy into a std::string lets the set compare contents
    // and not pointers.
    const std::string name = ToString(value);
    // ASSERT returns from this function at the first nameless value, skipping the remaining values
    // and the checks below. It leaves only this call, so the calling test goes on to its next
    // enumeration. The macro also requires this function to return void.
    ASSERT_FALSE(name.empty()) << v;
    // The second member of insert's result is false when the name is already present. Two values
    // sharing a name couldn't both parse back to themselves.
    EXPECT_TRUE(names.insert(name).second) << name;
    // Compares the optional directly with the value. An empty optional is unequal to any value, so
    // a failed parse shows up as a failure without being dereferenced.
    EXPECT_EQ(parse(name), value) << name;
  }
  // Probes the first number past the end, such as 3 for TextAffinity, whose largest value is 2. It
  // also catches a kMaxValue left behind: if the next number already had a name, the result
  // wouldn't be empty.
  EXPECT_STREQ(ToString(static_cast<E>(static_cast<int>(E::kMaxValue) + 1)),
               "");
  // Covers the lower side, which a check against the upper bound alone would let through for a
  // signed number.
  EXPECT_STREQ(ToString(static_cast<E>(-1)), "");
  EXPECT_EQ(parse("noSuchValue"), std::nullopt);
  // Empty text is what an out-of-range value prints, so it must not parse; otherwise an invalid
  // value could come back as a valid one.
  EXPECT_EQ(parse(""), std::nullopt);
}

// The enumeration is named explicitly and the parser's type is deduced. An enumeration added here
// needs a kMaxValue and a name for each number from 0 up to it.
TEST(AXEnumsTest, NamesRoundTrip) {
  ExpectRoundTrip<Role>(ParseRole);
  ExpectRoundTrip<State>(ParseState);
  ExpectRoundTrip<Action>(ParseAction);
  ExpectRoundTrip<Event>(ParseEvent);
  ExpectRoundTrip<EventFrom>(ParseEventFrom);
  ExpectRoundTrip<StringAttribute>(ParseStringAttribute);
  ExpectRoundTrip<IntAttribute>(ParseIntAttribute);
  ExpectRoundTrip<FloatAttribute>(ParseFloatAttribute);
  ExpectRoundTrip<BoolAttribute>(ParseBoolAttribute);
  ExpectRoundTrip<IntListAttribute>(ParseIntListAttribute);
  ExpectRoundTrip<StringListAttribute>(ParseStringListAttribute);
  ExpectRoundTrip<TextAffinity>(ParseTextAffinity);
  ExpectRoundTrip<MoveDirection>(ParseMoveDirection);
  // Exercises names that extend one another: "paragraphStart" must give 11 and
  // "paragraphStartSkippingEmptyParagraphs" 20, so a parser that accepted a mere prefix could fail
  // here.
  ExpectRoundTrip<TextBoundary>(ParseTextBoundary);
  ExpectRoundTrip<Command>(ParseCommand);
  ExpectRoundTrip<InputEventType>(ParseInputEventType);
  ExpectRoundTrip<Restriction>(ParseRestriction);
  ExpectRoundTrip<NameFrom>(ParseNameFrom);
}

}  // namespace
}  // namespace ui

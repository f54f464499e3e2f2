/*
 * Pins down the observable behaviour of the node record AXNodeData and of the role and attribute
 * classifiers. The record tests build a default record, write through its Add and Set calls or
 * straight into its public fields, then read back through getters and predicates, so both the
 * stored form and the read form are checked. Attributes are held as lists of key and value pairs,
 * one list per value kind, while states and actions are bit masks. The tests share no fixture or
 * mutable state, so they can run in any order. The last two use free functions that need no
 * record.
 */
#include "ax_base/ax_node_data.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ax_base/ax_enum_util.h"
#include "ax_base/ax_role_properties.h"

namespace ui {
namespace {

using namespace ax::wirram;

// The getters that return a value give the same result for an absent attribute as for a stored
// default such as 0 or false. A caller that must tell the two apart needs the Has call or the form
// with an out-parameter.
TEST(AXNodeDataTest, AbsentAttributesReadEmpty) {
  AXNodeData data;
  EXPECT_FALSE(data.HasStringAttribute(StringAttribute::kName));
  EXPECT_EQ(data.GetStringAttribute(StringAttribute::kName), "");
  EXPECT_EQ(data.GetString16Attribute(StringAttribute::kName), u"");
  EXPECT_EQ(data.GetIntAttribute(IntAttribute::kSetSize), 0);
  EXPECT_EQ(data.GetFloatAttribute(FloatAttribute::kFontSize), 0.0f);
  EXPECT_FALSE(data.GetBoolAttribute(BoolAttribute::kBusy));
  EXPECT_TRUE(data.GetIntListAttribute(IntListAttribute::kWordStarts).empty());
  EXPECT_TRUE(
      data.GetStringListAttribute(StringListAttribute::kCustomActionDescriptions)
          .empty());

  // The out-parameter forms report absence and leave the output alone.
  std::string s = "keep";
  // Every starting value here differs from the default of its kind, so a getter that wrote 0,
  // false or an empty value on absence would be caught below.
  int32_t i = 7;
  float f = 1.5f;
  bool b = true;
  std::vector<int32_t> list = {1};
  std::u16string s16 = u"keep";
  EXPECT_FALSE(data.GetStringAttribute(StringAttribute::kName, &s));
  EXPECT_FALSE(data.GetString16Attribute(StringAttribute::kName, &s16));
  EXPECT_FALSE(data.GetIntAttribute(IntAttribute::kSetSize, &i));
  EXPECT_FALSE(data.GetFloatAttribute(FloatAttribute::kFontSize, &f));
  EXPECT_FALSE(data.GetBoolAttribute(BoolAttribute::kBusy, &b));
  EXPECT_FALSE(data.GetIntListAttribute(IntListAttribute::kWordStarts, &list));
  EXPECT_EQ(s, "keep");
  EXPECT_EQ(s16, u"keep");
  EXPECT_EQ(i, 7);
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(b);
  EXPECT_EQ(list, std::vector<int32_t>{1});
}

// Add, replace and remove for every kind: the second Add replaces the
// value in place, Remove leaves the other attributes of the kind.
TEST(AXNodeDataTest, AddReplaceRemoveEachKind) {
  AXNodeData data;
  data.AddStringAttribute(StringAttribute::kName, "a");
  data.AddStringAttribute(StringAttribute::kValue, "v");
  data.AddStringAttribute(StringAttribute::kName, "b");
  // Three Adds over two keys leave two pairs, and kName still sits at index 0 with its new value.
  EXPECT_EQ(data.string_attributes.size(), 2u);
  EXPECT_EQ(data.string_attributes[0].second, "b");
  data.RemoveStringAttribute(StringAttribute::kName);
  EXPECT_FALSE(data.HasStringAttribute(StringAttribute::kName));
  EXPECT_EQ(data.GetStringAttribute(StringAttribute::kValue), "v");

  data.AddIntAttribute(IntAttribute::kPosInSet, 1);
  data.AddIntAttribute(IntAttribute::kSetSize, 0);
  data.AddIntAttribute(IntAttribute::kPosInSet, -3);
  int32_t i = 0;
  EXPECT_TRUE(data.GetIntAttribute(IntAttribute::kPosInSet, &i));
  EXPECT_EQ(i, -3);
  // GetIntAttribute without an out-parameter would return 0 with or without the pair, so presence
  // has to be asked for separately.
  EXPECT_TRUE(data.HasIntAttribute(IntAttribute::kSetSize));  // 0 is present
  data.RemoveIntAttribute(IntAttribute::kPosInSet);
  // The kSetSize pair remains, so removal matched on the key rather than clearing the list.
  EXPECT_EQ(data.int_attributes.size(), 1u);

  data.AddFloatAttribute(FloatAttribute::kValueForRange, 0.25f);
  data.AddFloatAttribute(FloatAttribute::kValueForRange, 0.5f);
  EXPECT_EQ(data.GetFloatAttribute(FloatAttribute::kValueForRange), 0.5f);
  data.RemoveFloatAttribute(FloatAttribute::kValueForRange);
  EXPECT_TRUE(data.float_attributes.empty());

  // Storing false still creates an entry. GetBoolAttribute could not show this, since it also
  // returns false when nothing is stored.
  data.AddBoolAttribute(BoolAttribute::kBusy, false);
  EXPECT_TRUE(data.HasBoolAttribute(BoolAttribute::kBusy));
  data.AddBoolAttribute(BoolAttribute::kBusy, true);
  EXPECT_TRUE(data.GetBoolAttribute(BoolAttribute::kBusy));
  data.RemoveBoolAttribute(BoolAttribute::kBusy);
  EXPECT_FALSE(data.HasBoolAttribute(BoolAttribute::kBusy));

  data.AddIntListAttribute(IntListAttribute::kControlsIds, {3, 4});
  // Replacing {3, 4} with an empty list is not a removal: the attribute stays present and reads as
  // empty.
  data.AddIntListAttribute(IntListAttribute::kControlsIds, {});
  EXPECT_TRUE(data.HasIntListAttribute(IntListAttribute::kControlsIds));
  EXPECT_TRUE(data.GetIntListAttribute(IntListAttribute::kControlsIds).empty());
  data.RemoveIntListAttribute(IntListAttribute::kControlsIds);
  EXPECT_FALSE(data.HasIntListAttribute(IntListAttribute::kControlsIds));

  data.AddStringListAttribute(StringListAttribute::kCustomActionDescriptions,
                              {"x"});
  std::vector<std::string> strings;
  EXPECT_TRUE(data.GetStringListAttribute(
      StringListAttribute::kCustomActionDescriptions, &strings));
  EXPECT_EQ(strings, std::vector<std::string>{"x"});
  data.RemoveStringListAttribute(StringListAttribute::kCustomActionDescriptions);
  EXPECT_TRUE(data.stringlist_attributes.empty());
}

// Records from the wire may repeat an attribute; the later pair counts,
// and Remove drops every copy.
TEST(AXNodeDataTest, RepeatedPairsReadTheLastOne) {
  AXNodeData data;
  // The list is filled directly because AddIntAttribute replaces an existing pair and so would not
  // produce the two kSetSize entries needed here.
  data.int_attributes = {{IntAttribute::kSetSize, 1},
                         {IntAttribute::kPosInSet, 9},
                         {IntAttribute::kSetSize, 2}};
  EXPECT_EQ(data.GetIntAttribute(IntAttribute::kSetSize), 2);
  // With copies 1 and 2 in the list, overwriting just the first one with 5 would leave the
  // trailing 2 to win the lookup. Add must therefore make sure that the new value is the one later
  // reads find.
  data.AddIntAttribute(IntAttribute::kSetSize, 5);
  EXPECT_EQ(data.GetIntAttribute(IntAttribute::kSetSize), 5);
  data.RemoveIntAttribute(IntAttribute::kSetSize);
  EXPECT_FALSE(data.HasIntAttribute(IntAttribute::kSetSize));
  // The kPosInSet pair stood between the two removed copies and must survive with its value.
  EXPECT_EQ(data.GetIntAttribute(IntAttribute::kPosInSet), 9);
}

TEST(AXNodeDataTest, Utf16AndChildTreeId) {
  AXNodeData data;
  // The text covers two conversion cases: U+00E9 takes two bytes in UTF-8, and U+1F600 takes a
  // surrogate pair in UTF-16 but four bytes in UTF-8. Converting one 16-bit unit at a time would
  // break the second.
  data.SetName(u"caf\u00e9 \U0001F600");
  EXPECT_EQ(data.GetStringAttribute(StringAttribute::kName),
            "caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(data.GetString16Attribute(StringAttribute::kName),
            u"caf\u00e9 \U0001F600");

  // The tree id is kept as a string attribute, so it has to come back equal after being written
  // out as text and parsed again.
  const AXTreeID tree_id = AXTreeID::CreateNewAXTreeID();
  data.AddChildTreeId(tree_id);
  EXPECT_EQ(AXTreeID::FromString(
                data.GetStringAttribute(StringAttribute::kChildTreeId)),
            tree_id);
}

TEST(AXNodeDataTest, StatesAndActionsAreBits) {
  AXNodeData data;
  data.AddState(State::kFocusable);
  data.AddState(State::kVisited);
  // kFocusable is bit 6 and kVisited is bit 18, which makes the mask 0x40 | 0x40000 = 0x40040.
  // Spelling out the positions makes this test fail if the enumerators are renumbered.
  EXPECT_EQ(data.state, (1u << 6) | (1u << 18));
  EXPECT_TRUE(data.HasState(State::kFocusable));
  EXPECT_FALSE(data.HasState(State::kEditable));
  data.RemoveState(State::kFocusable);
  EXPECT_EQ(data.state, 1u << 18);
  // kNone has no bit: adding it changes nothing and it is never present.
  data.AddState(State::kNone);
  EXPECT_EQ(data.state, 1u << 18);
  // Bit 0 is set by hand to show that HasState refuses kNone itself, whatever the mask holds.
  data.state |= 1u;
  EXPECT_FALSE(data.HasState(State::kNone));

  data.AddAction(Action::kScrollToPositionAtRowColumn);
  // Bit 39 does not fit in 32 bits, so the mask and the shifted 1 must both be 64 bits wide.
  // Shifting a plain int this far would be undefined.
  EXPECT_EQ(data.actions, uint64_t{1} << 39);
  EXPECT_TRUE(data.HasAction(Action::kScrollToPositionAtRowColumn));
  data.RemoveAction(Action::kScrollToPositionAtRowColumn);
  EXPECT_EQ(data.actions, 0u);
}

TEST(AXNodeDataTest, Predicates) {
  AXNodeData data;
  data.role = Role::kNone;
  // The role kNone is enough to make a node ignored, with no state set. Below, the kIgnored state
  // does the same for a button.
  EXPECT_TRUE(data.IsIgnored());
  data.role = Role::kButton;
  EXPECT_FALSE(data.IsIgnored());
  data.AddState(State::kIgnored);
  EXPECT_TRUE(data.IsIgnored());
  // Being ignored does not imply being invisible; the combined predicate needs just one of the
  // two.
  EXPECT_FALSE(data.IsInvisible());
  EXPECT_TRUE(data.IsInvisibleOrIgnored());

  AXNodeData field;
  field.role = Role::kSearchBox;
  // The role alone decides this case, as neither kEditable nor kEditableRoot has been set.
  EXPECT_TRUE(field.IsAtomicTextField());
  EXPECT_FALSE(field.IsNonAtomicTextField());
  EXPECT_TRUE(field.IsTextField());

  AXNodeData editable;
  editable.role = Role::kGenericContainer;
  editable.AddState(State::kEditable);
  EXPECT_FALSE(editable.IsTextField());  // not an editable root
  // The role is still a generic container, so it is this attribute, added to the kEditable state,
  // that turns the node into a non-atomic text field.
  editable.AddBoolAttribute(BoolAttribute::kEditableRoot, true);
  EXPECT_TRUE(editable.IsNonAtomicTextField());
  EXPECT_TRUE(editable.IsTextField());

  AXNodeData slider;
  slider.role = Role::kSlider;
  EXPECT_TRUE(slider.IsRangeValueSupported());
  slider.role = Role::kButton;
  EXPECT_FALSE(slider.IsRangeValueSupported());
}

TEST(AXNodeDataTest, LiveRegionStatus) {
  // The "OFF" row fixes the comparison as case-sensitive: lower-case "off" switches a region off,
  // while "OFF" counts as active.
  const struct {
    const char* status;
    bool active;
  } cases[] = {{"", false}, {"off", false}, {"OFF", true}, {"polite", true},
               {"assertive", true}};
  for (const auto& c : cases) {
    AXNodeData data;
    // For the empty row both attributes stay absent, so it checks a missing status and not a
    // stored empty string.
    if (*c.status) {
      data.AddStringAttribute(StringAttribute::kLiveStatus, c.status);
      // Both attributes get the same status, which lets one expected value serve the two
      // predicates below.
      data.AddStringAttribute(StringAttribute::kContainerLiveStatus, c.status);
    }
    EXPECT_EQ(data.IsActiveLiveRegionRoot(), c.active) << c.status;
    EXPECT_EQ(data.IsContainedInActiveLiveRegion(), c.active) << c.status;
  }
}

TEST(AXNodeDataTest, EnumerationValuedAttributes) {
  // Stored numbers 0 to 2 map to restrictions. The numbers 3 and -1 lie just outside on either
  // side and read as kNone, so neither makes a node look read-only or disabled.
  const struct {
    int32_t stored;
    Restriction restriction;
    bool read_only_or_disabled;
  } cases[] = {
      {0, Restriction::kNone, false},     {1, Restriction::kReadOnly, true},
      {2, Restriction::kDisabled, true},  {3, Restriction::kNone, false},
      {-1, Restriction::kNone, false},
  };
  for (const auto& c : cases) {
    AXNodeData data;
    data.AddIntAttribute(IntAttribute::kRestriction, c.stored);
    EXPECT_EQ(data.GetRestriction(), c.restriction) << c.stored;
    EXPECT_EQ(data.IsReadOnlyOrDisabled(), c.read_only_or_disabled) << c.stored;
  }

  // The name source keeps numbers outside the enumeration, so that callers
  // can tell them apart from the known sources.
  AXNodeData data;
  EXPECT_EQ(data.GetNameFrom(), NameFrom::kNone);
  data.SetNameFrom(NameFrom::kContents);
  EXPECT_EQ(data.GetNameFrom(), NameFrom::kContents);
  // The number goes in through the plain int attribute because SetNameFrom takes an enumerator.
  // Unlike an unknown restriction, it is not folded into kNone.
  data.AddIntAttribute(IntAttribute::kNameFrom, 12);
  EXPECT_EQ(static_cast<int>(data.GetNameFrom()), 12);

  // An explicitly empty name is a present attribute, unlike the missing name of a fresh record.
  // The call also replaces the 12 stored above as the name source.
  data.SetNameExplicitlyEmpty();
  EXPECT_EQ(data.GetNameFrom(), NameFrom::kAttributeExplicitlyEmpty);
  EXPECT_TRUE(data.HasStringAttribute(StringAttribute::kName));
}

TEST(AXNodeDataTest, TextAttributes) {
  AXNodeData data;
  EXPECT_TRUE(data.GetTextAttributes().IsUnset());
  // An unset float is NaN, as font_weight shows below, and NaN is unequal to itself under a plain
  // ==. This line therefore needs a comparison that treats two unset values as equal.
  EXPECT_EQ(data.GetTextAttributes(), AXTextAttributes());

  data.AddIntAttribute(IntAttribute::kColor, 0);
  AXTextAttributes attributes = data.GetTextAttributes();
  EXPECT_FALSE(attributes.IsUnset());  // a colour of 0 is still set
  EXPECT_EQ(attributes.color, 0);

  data.AddFloatAttribute(FloatAttribute::kFontSize, 12.0f);
  data.AddStringAttribute(StringAttribute::kFontFamily, "serif");
  // The earlier result is a separate object, so it must be fetched again to pick up the font
  // attributes added since.
  attributes = data.GetTextAttributes();
  EXPECT_EQ(attributes.font_size, 12.0f);
  EXPECT_EQ(attributes.font_family, "serif");
  // No weight was added. NaN marks that, and it needs isnan because comparing with NaN by equality
  // would fail.
  EXPECT_TRUE(std::isnan(attributes.font_weight));
  EXPECT_NE(attributes, AXTextAttributes());
}

TEST(AXNodeDataTest, CopiesAreDeep) {
  AXNodeData data;
  data.id = 3;
  data.relative_bounds.bounds = gfx::RectF(1, 2, 3, 4);
  data.relative_bounds.transform = std::make_unique<gfx::Transform>();
  data.relative_bounds.transform->Scale(2, 2);
  AXNodeData copy = data;
  EXPECT_EQ(copy, data);
  ASSERT_TRUE(copy.relative_bounds.transform);
  // Equal contents at different addresses show that the copy owns a transform of its own.
  EXPECT_NE(copy.relative_bounds.transform.get(),
            data.relative_bounds.transform.get());
  // The copy now scales by 2 * 3 = 6 while the source still scales by 2. A shared transform would
  // have kept the records equal.
  copy.relative_bounds.transform->Scale(3, 3);
  EXPECT_NE(copy, data);
  // A missing transform against a present one must also compare unequal, without the null pointer
  // being dereferenced.
  copy.relative_bounds.transform.reset();
  EXPECT_NE(copy, data);

  // A NaN float attribute does not make a record unequal to its copy.
  data.AddFloatAttribute(FloatAttribute::kValueForRange,
                         std::numeric_limits<float>::quiet_NaN());
  // A new copy is made here because the earlier one has lost its transform and would differ for
  // that reason.
  EXPECT_EQ(AXNodeData(data), data);
}

TEST(AXNodeDataTest, ToStringNamesTheParts) {
  AXNodeData data;
  data.id = 5;
  data.role = Role::kCheckBox;
  data.AddState(State::kFocusable);
  data.SetName("OK");
  data.AddIntAttribute(IntAttribute::kPosInSet, 2);
  data.child_ids = {6, 7};
  const std::string text = data.ToString();
  // Searching for fragments leaves the order and separators of the parts free to change. A failure
  // prints the missing part with the whole text.
  for (const char* part : {"id=5", "checkBox", "FOCUSABLE", "name=OK",
                           "posInSet=2", "child_ids=6,7"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
}

// One row of the table below. The predicate is a plain function pointer, and the name travels
// beside it because the pointer itself would not identify the function in a failure message.
struct RoleCase {
  bool (*predicate)(Role);
  const char* name;
  Role role;
  bool expected;
};

TEST(AXRolePropertiesTest, Predicates) {
  // Several predicates get a near miss as well as a match. kRow, for example, is a table row but
  // is neither table-like, nor a cell, nor item-like.
  const RoleCase cases[] = {
      {IsText, "IsText", Role::kStaticText, true},
      {IsText, "IsText", Role::kListMarker, true},
      {IsText, "IsText", Role::kGenericContainer, false},
      {IsTableLike, "IsTableLike", Role::kTreeGrid, true},
      {IsTableLike, "IsTableLike", Role::kRow, false},
      {IsTableRow, "IsTableRow", Role::kRow, true},
      {IsCellOrTableHeader, "IsCellOrTableHeader", Role::kColumnHeader, true},
      {IsCellOrTableHeader, "IsCellOrTableHeader", Role::kRow, false},
      {IsSetLike, "IsSetLike", Role::kGroup, true},
      {IsSetLike, "IsSetLike", Role::kListItem, false},
      {IsItemLike, "IsItemLike", Role::kTreeItem, true},
      {IsItemLike, "IsItemLike", Role::kRow, false},
      {IsAlert, "IsAlert", Role::kAlertDialog, true},
      {IsTextField, "IsTextField", Role::kTextFieldWithComboBox, true},
      {IsControl, "IsControl", Role::kColorWell, true},
      {IsControl, "IsControl", Role::kStaticText, false},
      {IsPlatformDocument, "IsPlatformDocument", Role::kRootWebArea, true},
      {IsIframe, "IsIframe", Role::kIframePresentational, true},
      {IsRootLike, "IsRootLike", Role::kRootWebArea, true},
      {IsRootLike, "IsRootLike", Role::kIframe, false},
      {IsSelectElement, "IsSelectElement", Role::kSelectComboBox, true},
  };
  for (const RoleCase& c : cases)
    EXPECT_EQ(c.predicate(c.role), c.expected) << c.name << " " << ToString(c.role);
}

// The value type cannot tell a node id from an ordinary number, since both are stored as ints. The
// classifiers are therefore checked with ids and non-ids of the same kind.
TEST(AXRolePropertiesTest, NodeIdAttributes) {
  EXPECT_TRUE(IsNodeIdIntAttribute(IntAttribute::kActivedescendantId));
  EXPECT_TRUE(IsNodeIdIntAttribute(IntAttribute::kNextOnLineId));
  EXPECT_FALSE(IsNodeIdIntAttribute(IntAttribute::kSetSize));
  EXPECT_FALSE(IsNodeIdIntAttribute(IntAttribute::kColor));
  EXPECT_TRUE(IsNodeIdIntListAttribute(IntListAttribute::kControlsIds));
  EXPECT_TRUE(IsNodeIdIntListAttribute(IntListAttribute::kRadioGroupIds));
  EXPECT_FALSE(IsNodeIdIntListAttribute(IntListAttribute::kWordStarts));
  EXPECT_FALSE(IsNodeIdIntListAttribute(IntListAttribute::kCaretBounds));
}

}  // namespace
}  // namespace ui

/*
 * Checks that accessibility records survive being written to a pickle and read back, that damaged
 * or hostile pickles are refused, and that the logged text keeps its exact form. Small templates
 * wrap the write, read and log calls, and one richly filled node feeds both the round-trip and the
 * truncation tests. Refusal tests build pickles by hand, field by field, so they depend on the
 * order in which the traits read. The last test covers class properties instead: defaults,
 * replacement, clearing and ownership.
 */
#include "ui/accessibility/ax_param_traits.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfx/geometry/rect_f.h"
#include "gfx/geometry/transform.h"
#include "ui/accessibility/ax_class_properties.h"

namespace ui {
namespace {

using ax::wirram::BoolAttribute;
using ax::wirram::FloatAttribute;
using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::StringAttribute;
using ax::wirram::StringListAttribute;

// Succeeds only if the read consumes exactly what the write produced. Without the ReachedEnd
// check, a writer that emits a field the reader skips at the end would pass unnoticed.
template <class P>
bool RoundTrip(const P& in, P* out) {
  base::Pickle pickle;
  IPC::WriteParam(&pickle, in);
  base::PickleIterator iter(pickle);
  return IPC::ReadParam(&pickle, &iter, out) && iter.ReachedEnd();
}

// Does not look at leftover data, unlike RoundTrip: a true result says the value was read, not
// that the pickle was used up.
template <class P>
bool ReadFrom(const base::Pickle& pickle, P* out) {
  base::PickleIterator iter(pickle);
  return IPC::ReadParam(&pickle, &iter, out);
}

template <class P>
std::string Log(const P& p) {
  std::string text;
  IPC::LogParam(p, &text);
  return text;
}

// Gives every attribute list at least one entry, so a list that is dropped or read out of order
// breaks equality. Returns a new node each time, with its own transform.
AXNodeData FullNode() {
  AXNodeData node;
  node.id = 7;
  // Value 209, the highest role the reader accepts; EnumerationRanges pins that limit.
  node.role = Role::kSelectComboBox;
  node.state = 0xFFFFFFFFu;
  // Sets bit 63 and bit 0. Narrowing to 32 bits anywhere on the way would leave just 1 and fail
  // the comparison.
  node.actions = 0x8000000000000001ull;
  node.AddStringAttribute(StringAttribute::kName, "Name \xE2\x9C\x93");
  // An attribute that is present but empty must come back as an entry, not vanish; the empty caret
  // bounds list below tests the same for lists.
  node.AddStringAttribute(StringAttribute::kChildTreeId, "");
  node.AddIntAttribute(IntAttribute::kDomNodeId, -3);
  node.AddFloatAttribute(FloatAttribute::kChildTreeScale, 1.5f);
  node.AddBoolAttribute(BoolAttribute::kInert, true);
  node.AddIntListAttribute(IntListAttribute::kErrormessageIds, {1, 2, 3});
  node.AddIntListAttribute(IntListAttribute::kCaretBounds, {});
  node.AddStringListAttribute(StringListAttribute::kCustomActionDescriptions, {"a", ""});
  node.AddHtmlAttribute("class", "x y");
  node.child_ids = {8, 9};
  node.relative_bounds.offset_container_id = 4;
  node.relative_bounds.bounds = gfx::RectF(1.5f, 2, 30, 40);
  node.relative_bounds.transform =
      std::make_unique<gfx::Transform>(gfx::Transform::MakeScale(2, 3));
  return node;
}

TEST(AXParamTraitsTest, RecordsRoundTrip) {
  AXNodeData node = FullNode();
  AXNodeData node_out;
  ASSERT_TRUE(RoundTrip(node, &node_out));
  EXPECT_EQ(node_out, node);
  // The transform is held by pointer, so the pointees are compared. This has to be an ASSERT
  // because the next line dereferences the pointer.
  ASSERT_TRUE(node_out.relative_bounds.transform);
  EXPECT_EQ(*node_out.relative_bounds.transform, gfx::Transform::MakeScale(2, 3));

  AXTreeUpdate update;
  update.has_tree_data = false;  // The tree data travels anyway.
  update.tree_data.tree_id = AXTreeID::CreateNewAXTreeID();
  update.tree_data.parent_tree_id = AXTreeID::CreateNewAXTreeID();
  update.tree_data.title = "Title";
  update.tree_data.url = "u";
  update.tree_data.loaded = true;
  update.tree_data.loading_progress = 0.25f;
  update.tree_data.focus_id = 5;
  update.tree_data.sel_anchor_affinity = ax::wirram::TextAffinity::kUpstream;
  update.tree_data.sel_focus_offset = 9;
  update.node_id_to_clear = 3;
  update.root_id = 7;
  // The default node follows the full one, so reading too much or too little of the first would
  // shift the second and show up there.
  update.nodes = {FullNode(), AXNodeData()};
  update.event_from = ax::wirram::EventFrom::kAction;
  update.event_from_action = ax::wirram::Action::kScrollToPositionAtRowColumn;
  update.event_intents = {AXEventIntent(ax::wirram::Command::kSetSelection,
                                        ax::wirram::InputEventType::kFormatSetBlockTextDirection,
                                        ax::wirram::TextBoundary::kFormatStartOrEnd,
                                        ax::wirram::MoveDirection::kForward)};
  AXTreeUpdate update_out;
  ASSERT_TRUE(RoundTrip(update, &update_out));
  EXPECT_FALSE(update_out.has_tree_data);
  EXPECT_EQ(update_out.tree_data, update.tree_data);
  EXPECT_EQ(update_out.node_id_to_clear, 3);
  EXPECT_EQ(update_out.root_id, 7);
  ASSERT_EQ(update_out.nodes.size(), 2u);
  EXPECT_EQ(update_out.nodes[0], update.nodes[0]);
  EXPECT_EQ(update_out.nodes[1], AXNodeData());
  EXPECT_EQ(update_out.event_from, ax::wirram::EventFrom::kAction);
  EXPECT_EQ(update_out.event_from_action, ax::wirram::Action::kScrollToPositionAtRowColumn);
  EXPECT_EQ(update_out.event_intents, update.event_intents);

  AXEvent event(4, ax::wirram::Event::kValueChanged, ax::wirram::EventFrom::kUser,
                ax::wirram::Action::kBlur, update.event_intents, 12);
  AXEvent event_out;
  ASSERT_TRUE(RoundTrip(event, &event_out));
  EXPECT_EQ(event_out, event);

  // The unknown id travels as "" and reads back unknown.
  AXTreeID unknown_out = AXTreeID::CreateNewAXTreeID();
  // The output starts as a newly created id, so the comparison below fails if the read reports
  // success without assigning.
  ASSERT_TRUE(RoundTrip(AXTreeID(), &unknown_out));
  EXPECT_EQ(unknown_out, AXTreeIDUnknown());
}

TEST(AXParamTraitsTest, BoundsWithoutTransformDropTheOldOne) {
  AXRelativeBounds bounds;
  bounds.bounds = gfx::RectF(1, 2, 3, 4);
  AXRelativeBounds out;
  // Seeds the output with a transform the input lacks; reading must reset it, or a reused object
  // would keep stale geometry.
  out.transform = std::make_unique<gfx::Transform>(gfx::Transform::MakeScale(5));
  ASSERT_TRUE(RoundTrip(bounds, &out));
  EXPECT_FALSE(out.transform);
  EXPECT_EQ(out.bounds, bounds.bounds);
  EXPECT_NE(Log(bounds).find("NULL"), std::string::npos);
  // rfind gives 0 only when the text begins with this prefix and does not contain it again later.
  // The -1 is the container id of default bounds.
  EXPECT_EQ(Log(bounds).rfind("(-1, "), 0u);

  // A transform that cannot be read leaves the old one and fails.
  base::Pickle pickle;
  // Container id, rectangle and a flag announcing a transform, followed by a single float. The
  // transform needs more than that, so the read fails partway through it.
  IPC::WriteParam(&pickle, 1);
  IPC::WriteParam(&pickle, gfx::RectF());
  IPC::WriteParam(&pickle, true);
  pickle.WriteFloat(1);
  AXRelativeBounds kept;
  kept.transform = std::make_unique<gfx::Transform>(gfx::Transform::MakeScale(5));
  EXPECT_FALSE(ReadFrom(pickle, &kept));
  ASSERT_TRUE(kept.transform);
  EXPECT_EQ(*kept.transform, gfx::Transform::MakeScale(5));
}

// Enumerations are read only within their range; the value is untouched
// when refused.
TEST(AXParamTraitsTest, EnumerationRanges) {
  // Writes the raw integer, which allows values no enumerator has.
  auto enum_pickle = [](int value) {
    base::Pickle pickle;
    pickle.WriteInt(value);
    return pickle;
  };
  Role role = Role::kButton;
  EXPECT_TRUE(ReadFrom(enum_pickle(209), &role));
  EXPECT_EQ(role, Role::kSelectComboBox);
  EXPECT_FALSE(ReadFrom(enum_pickle(210), &role));
  EXPECT_FALSE(ReadFrom(enum_pickle(-1), &role));
  // Still the value from the accepted 209, after both 210 and -1 were refused.
  EXPECT_EQ(role, Role::kSelectComboBox);

  // Left uninitialised, as are some of the variables below. A refused read does not assign them,
  // so check just the return value and do not read them.
  ax::wirram::MoveDirection direction;
  EXPECT_FALSE(ReadFrom(enum_pickle(3), &direction));
  ax::wirram::Event event_type;
  EXPECT_TRUE(ReadFrom(enum_pickle(58), &event_type));
  EXPECT_FALSE(ReadFrom(enum_pickle(59), &event_type));
  ax::wirram::Action action;
  EXPECT_FALSE(ReadFrom(enum_pickle(40), &action));
  StringListAttribute list_attribute;
  EXPECT_FALSE(ReadFrom(enum_pickle(2), &list_attribute));

  // A node data whose role is out of range, and an event from 4.
  AXNodeData node;
  base::Pickle node_pickle;
  node_pickle.WriteInt(1);
  node_pickle.WriteInt(210);
  EXPECT_FALSE(ReadFrom(node_pickle, &node));

  AXEvent event;
  base::Pickle event_pickle;
  IPC::WriteParam(&event_pickle, ax::wirram::Event::kFocus);
  event_pickle.WriteInt(3);
  event_pickle.WriteInt(4);
  EXPECT_FALSE(ReadFrom(event_pickle, &event));
}

// Every truncation of a valid pickle fails without reading past its end.
TEST(AXParamTraitsTest, EveryTruncationFails) {
  AXTreeUpdate update;
  update.nodes = {FullNode()};
  base::Pickle full;
  IPC::WriteParam(&full, update);
  // Pickle pads its fields to 4 bytes, so steps of 4 hit every field boundary and add no padding
  // of their own. The full size is excluded because it would read successfully.
  for (size_t size = 0; size < full.payload_size(); size += 4) {
    base::Pickle truncated;
    truncated.WriteBytes(full.payload(), size);
    AXTreeUpdate out;
    EXPECT_FALSE(ReadFrom(truncated, &out)) << size;
  }
}

// List counts the pickle cannot hold are refused before anything is
// allocated.
TEST(AXParamTraitsTest, ListCountsAreCheckedAgainstTheData) {
  // Builds a node up to its string attributes: `count` is what the pickle claims, `items` how many
  // key and string pairs really follow. The fields before the count must match the reader's order,
  // or the count would be taken from the wrong place.
  auto node_with_string_count = [](int count, int items) {
    base::Pickle pickle;
    pickle.WriteInt(1);    // id
    pickle.WriteInt(0);    // role
    pickle.WriteInt(0);    // state
    pickle.WriteInt64(0);  // actions
    pickle.WriteInt(count);
    for (int i = 0; i < items; ++i) {
      IPC::WriteParam(&pickle, StringAttribute::kName);
      pickle.WriteString("n");
    }
    return pickle;
  };
  AXNodeData node;
  EXPECT_FALSE(ReadFrom(node_with_string_count(-1, 0), &node));
  // Claims three entries but holds two, so a plausible count must fail as well as an absurd one.
  EXPECT_FALSE(ReadFrom(node_with_string_count(3, 2), &node));
  // A separate node, since earlier reads may have left capacity behind in `node` and the check
  // below needs it to start at zero.
  AXNodeData fresh;
  EXPECT_FALSE(ReadFrom(node_with_string_count(INT_MAX, 1), &fresh));
  // Zero capacity shows that no reserve or resize ran on the claimed count of INT_MAX.
  EXPECT_EQ(fresh.string_attributes.capacity(), 0u);

  base::Pickle huge;
  huge.WriteInt(INT_MAX);
  std::vector<AXNodeData> nodes;
  EXPECT_FALSE(ReadFrom(huge, &nodes));
  EXPECT_EQ(nodes.capacity(), 0u);

  // A count that the data does hold reads.
  std::vector<int> ints;
  base::Pickle exact;
  // A count of 2 followed by exactly two ints and nothing more. A bounds check that is too strict
  // by one element would refuse it.
  exact.WriteInt(2);
  exact.WriteInt(5);
  exact.WriteInt(6);
  ASSERT_TRUE(ReadFrom(exact, &ints));
  EXPECT_EQ(ints, (std::vector<int>{5, 6}));
}

TEST(AXParamTraitsTest, LogForms) {
  AXEventIntent intent(ax::wirram::Command::kCut, ax::wirram::InputEventType::kDeleteByCut,
                       ax::wirram::TextBoundary::kWordEnd, ax::wirram::MoveDirection::kBackward);
  // Enumerations log as their numbers, in constructor order: command 2, input event type 21, text
  // boundary 17, move direction 1.
  EXPECT_EQ(Log(intent), "(2, 21, 17, 1)");
  // Tree ids log as a fixed placeholder, so the expected text does not depend on the id created.
  EXPECT_EQ(Log(AXTreeID::CreateNewAXTreeID()), "<ui::AXTreeID>");

  AXTreeData data;
  EXPECT_EQ(Log(data).rfind("(<ui::AXTreeID>, <ui::AXTreeID>, <ui::AXTreeID>, , , , , false, "),
            0u);

  AXNodeData node;
  node.id = 3;
  node.AddIntAttribute(IntAttribute::kScrollX, 5);
  node.AddIntAttribute(IntAttribute::kScrollY, 6);
  node.child_ids = {4, 5};
  const std::string node_text = Log(node);
  // Reads as id 3, default role 181, state 0, actions 0, no string attributes, then two int
  // attributes as (key, value) pairs. Five empty lists follow, then the child ids 4 5 and the
  // start of the bounds. List entries are separated by a space, fields by a comma and a space.
  EXPECT_EQ(node_text.rfind("(3, 181, 0, 0, , (2, 5) (5, 6), , , , , , 4 5, (-1, "), 0u)
      << node_text;

  AXTreeUpdate update;
  update.nodes = {node, node};
  const std::string update_text = Log(update);
  // Uses find because the tree data is logged first. The nodes are joined by one space, and the
  // empty slot before the closing parenthesis is the empty intent list.
  EXPECT_NE(update_text.find(", 0, 0, " + node_text + " " + node_text + ", 0, 0, )"),
            std::string::npos)
      << update_text;
}

TEST(AXClassPropertiesTest, RoleOverrideAndOwnedTreeId) {
  PropertyHandler window;
  EXPECT_EQ(window.GetProperty(kAXRoleOverride), Role::kNone);
  // Storing the default explicitly must read the same as never having set it.
  window.SetProperty(kAXRoleOverride, Role::kNone);
  EXPECT_EQ(window.GetProperty(kAXRoleOverride), Role::kNone);
  window.SetProperty(kAXRoleOverride, Role::kDialog);
  EXPECT_EQ(window.GetProperty(kAXRoleOverride), Role::kDialog);
  window.ClearProperty(kAXRoleOverride);
  EXPECT_EQ(window.GetProperty(kAXRoleOverride), Role::kNone);

  EXPECT_FALSE(window.GetProperty(kAXConsiderInvisibleAndIgnoreChildren));
  window.SetProperty(kAXConsiderInvisibleAndIgnoreChildren, true);
  EXPECT_TRUE(window.GetProperty(kAXConsiderInvisibleAndIgnoreChildren));

  // Replaced and cleared owned values are freed (checked under ASan).
  EXPECT_EQ(window.GetProperty(kChildAXTreeID), nullptr);
  window.SetProperty(kChildAXTreeID, std::make_unique<std::string>("first"));
  // Both a unique_ptr and a raw pointer hand ownership to the handler. GetProperty returns a
  // pointer the handler still owns, so do not keep it across a later set or clear.
  window.SetProperty(kChildAXTreeID, new std::string("second"));
  EXPECT_EQ(*window.GetProperty(kChildAXTreeID), "second");
  window.ClearProperty(kChildAXTreeID);
  EXPECT_EQ(window.GetProperty(kChildAXTreeID), nullptr);
  // Never cleared here, so the handler's destructor has to free it.
  window.SetProperty(kChildAXTreeID, new std::string("kept until the window goes"));
}

}  // namespace
}  // namespace ui

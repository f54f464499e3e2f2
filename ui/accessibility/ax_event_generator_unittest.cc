/*
 * Runs the generator against small real trees and compares its events, written as "id name"
 * strings, with exact expected lists. The scenario table edits the node data once before and once
 * after the generator is attached, so only the second edit can cause events; a second table loads
 * events by hand and lets an update postprocess them. The fixture tests apply updates to a shared
 * tree, where events pile up until they are cleared or their node goes. The last tests need no
 * update and check the iterator, the list difference and the event names.
 */
#include "ui/accessibility/ax_event_generator.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/test/mock_log.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using ax::wirram::BoolAttribute;
using ax::wirram::FloatAttribute;
using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::State;
using ax::wirram::StringAttribute;
using Event = AXEventGenerator::Event;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

AXNodeData Node(int32_t id, Role role, std::vector<int32_t> child_ids = {}) {
  AXNodeData data;
  data.id = id;
  data.role = role;
  data.child_ids = std::move(child_ids);
  return data;
}

// Every update names the root, even when the root's own data is not among the nodes sent.
AXTreeUpdate Update(int32_t root_id, std::vector<AXNodeData> nodes) {
  AXTreeUpdate update;
  update.root_id = root_id;
  update.nodes = std::move(nodes);
  return update;
}

// "2 nameChanged" per event, in iteration order.
std::vector<std::string> EventStrings(const AXEventGenerator& generator) {
  // The order is ascending node id, then enum value, and the expected lists must follow it. The
  // enum is not strictly alphabetical: focusChanged comes before flowFromChanged.
  std::vector<std::string> result;
  // The event only refers to params held by the generator; the strings made from it stay usable
  // after the events are cleared.
  for (AXEventGenerator::TargetedEvent event : generator)
    result.push_back(std::to_string(event.node_id) + " " + ToString(event.event_params.event));
  return result;
}

// A tree of four nodes under a document root: 1(2(3) 4), each node's data
// can be adjusted before the tree is built and before the update is applied.
struct Scenario {
  // Becomes part of the gtest test name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  // May be null; the tree is then built from BaseNodes() unchanged.
  std::function<void(std::vector<AXNodeData>&)> before;
  // Edits a copy of what the first function left, so both edits add up. It is called without a
  // null check and must be set.
  std::function<void(std::vector<AXNodeData>&)> after;
  // Compared as a complete, ordered list: an extra event fails the test just as a missing one
  // does.
  std::vector<std::string> expected;
};

// The nodes stand in id order, so index i holds node i + 1. Tests below rely on this, for example
// nodes[1] for node 2 and BaseNodes()[3] for node 4.
std::vector<AXNodeData> BaseNodes() {
  return {Node(1, Role::kRootWebArea, {2, 4}), Node(2, Role::kGenericContainer, {3}),
          Node(3, Role::kGenericContainer), Node(4, Role::kGenericContainer)};
}

// Finds the node by id, or appends a childless generic container with that id. Appending can move
// the vector's storage, so don't keep the returned reference across a call that adds a node.
AXNodeData& N(std::vector<AXNodeData>& nodes, int32_t id) {
  for (AXNodeData& node : nodes) {
    if (node.id == id)
      return node;
  }
  nodes.push_back(Node(id, Role::kGenericContainer));
  return nodes.back();
}

class AXEventGeneratorScenarioTest : public testing::TestWithParam<Scenario> {};

// Builds the tree from the first edit, attaches the generator, then applies the second edit as one
// update and checks what that update alone produced.
TEST_P(AXEventGeneratorScenarioTest, UpdateGivesExactlyTheseEvents) {
  const Scenario& scenario = GetParam();
  std::vector<AXNodeData> nodes = BaseNodes();
  if (scenario.before)
    scenario.before(nodes);
  AXTree tree(Update(1, nodes));
  // A malformed setup would otherwise surface later as a puzzling difference in events.
  ASSERT_EQ(tree.GetError(), "");
  // Attached only now, so the nodes of the initial tree are not reported as created.
  AXEventGenerator generator(&tree);
  std::vector<AXNodeData> after = nodes;
  scenario.after(after);
  // Only the nodes that differ are sent: every node sent counts as changed.
  std::vector<AXNodeData> changed;
  // A node missing from the new list is not sent at all; it leaves the tree because its parent is
  // sent with a shorter child_ids.
  for (const AXNodeData& node : after) {
    auto old = std::find_if(nodes.begin(), nodes.end(),
                            [&](const AXNodeData& d) { return d.id == node.id; });
    // True for a node that is new or whose data differs from the data the tree was built with.
    if (old == nodes.end() || !(*old == node))
      changed.push_back(node);
  }
  ASSERT_TRUE(tree.Unserialize(Update(1, changed))) << tree.GetError();
  EXPECT_THAT(EventStrings(generator), ElementsAreArray(scenario.expected));
}

// Tuples of name, first edit, second edit and expected events. To trace one: in
// FlowToDifferenceGetsFlowFrom the list of node 4 goes from {2, 3} to {3, 1, 9}. Id 3 is in both
// and drops out, 1 and 2 get flowFromChanged, 9 names no node and gives nothing, and node 4 itself
// gets flowToChanged. The two restriction cases belong together: disabled also counts as
// read-only, so going from read-only to disabled leaves readonlyChanged out.
const Scenario kScenarios[] = {
    {"NameOfNonRoot", nullptr,
     [](auto& n) { N(n, 2).AddStringAttribute(StringAttribute::kName, "b"); },
     {"2 nameChanged"}},
    {"NameOfRootIsTheTitleNotANameChange", nullptr,
     [](auto& n) { N(n, 1).AddStringAttribute(StringAttribute::kName, "b"); },
     {}},
    {"InlineTextBoxGetsNothing",
     [](auto& n) { N(n, 3).role = Role::kInlineTextBox; },
     [](auto& n) { N(n, 3).AddStringAttribute(StringAttribute::kName, "b"); },
     {}},
    {"LiveStatusOffToPoliteCreatesARegion",
     [](auto& n) { N(n, 4).AddStringAttribute(StringAttribute::kLiveStatus, "off"); },
     [](auto& n) { N(n, 4).AddStringAttribute(StringAttribute::kLiveStatus, "polite"); },
     {"4 liveRegionCreated", "4 liveStatusChanged"}},
    {"LiveStatusEmptyToOffOnlyChangesStatus", nullptr,
     [](auto& n) { N(n, 4).AddStringAttribute(StringAttribute::kLiveStatus, "off"); },
     {"4 liveStatusChanged"}},
    {"LiveStatusOnAnAlertCreatesNoRegion",
     [](auto& n) { N(n, 4).role = Role::kAlert; },
     [](auto& n) { N(n, 4).AddStringAttribute(StringAttribute::kLiveStatus, "assertive"); },
     {"4 liveStatusChanged"}},
    {"FlowToDifferenceGetsFlowFrom",
     [](auto& n) { N(n, 4).AddIntListAttribute(IntListAttribute::kFlowtoIds, {2, 3}); },
     [](auto& n) { N(n, 4).AddIntListAttribute(IntListAttribute::kFlowtoIds, {3, 1, 9}); },
     {"1 flowFromChanged", "2 flowFromChanged", "4 flowToChanged"}},
    {"CheckedState", nullptr,
     [](auto& n) { N(n, 4).AddIntAttribute(IntAttribute::kCheckedState, 2); },
     {"4 checkedStateChanged", "4 winIaccessibleStateChanged"}},
    {"RestrictionDisabledChangesEnabledAndReadonly", nullptr,
     [](auto& n) { N(n, 4).AddIntAttribute(IntAttribute::kRestriction, 2); },
     {"4 enabledChanged", "4 readonlyChanged", "4 winIaccessibleStateChanged"}},
    {"RestrictionReadOnlyToDisabledChangesOnlyEnabled",
     [](auto& n) { N(n, 4).AddIntAttribute(IntAttribute::kRestriction, 1); },
     [](auto& n) { N(n, 4).AddIntAttribute(IntAttribute::kRestriction, 2); },
     {"4 enabledChanged", "4 winIaccessibleStateChanged"}},
    {"SortOnlyOnTableHeaders",
     [](auto& n) { N(n, 2).role = Role::kColumnHeader; },
     [](auto& n) {
       // Both nodes get the same value, but the generic container must stay silent; it does not
       // even fall back to otherAttributeChanged.
       N(n, 2).AddIntAttribute(IntAttribute::kSortDirection, 2);
       N(n, 4).AddIntAttribute(IntAttribute::kSortDirection, 2);
     },
     {"2 sortChanged"}},
    {"UnlistedIntAttributeIsOther", nullptr,
     [](auto& n) { N(n, 4).AddIntAttribute(IntAttribute::kTableRowCount, 3); },
     {"4 otherAttributeChanged"}},
    {"ExpandedTreeItemChangesRowCountOfItsTree",
     [](auto& n) {
       // Only the item's state changes. The row count belongs to the enclosing tree, so node 2
       // gets an event although its own data is not sent.
       N(n, 2).role = Role::kTree;
       N(n, 3).role = Role::kTreeItem;
     },
     [](auto& n) { N(n, 3).AddState(State::kExpanded); },
     {"2 rowCountChanged", "3 expanded", "3 stateChanged", "3 winIaccessibleStateChanged"}},
    {"StateOfIgnoredNodeGivesNothing",
     [](auto& n) { N(n, 4).AddState(State::kIgnored); },
     [](auto& n) { N(n, 4).AddState(State::kRequired); },
     {}},
    {"SelectedOptionChangesItsListBox",
     [](auto& n) {
       // As with the tree item, the container is told about a change made only on its child.
       N(n, 2).role = Role::kListBox;
       N(n, 3).role = Role::kListBoxOption;
     },
     [](auto& n) { N(n, 3).AddBoolAttribute(BoolAttribute::kSelected, true); },
     {"2 selectedChildrenChanged", "3 selectedChanged", "3 winIaccessibleStateChanged"}},
    {"BusyEndingInvalidatesLayout",
     [](auto& n) { N(n, 4).AddBoolAttribute(BoolAttribute::kBusy, true); },
     [](auto& n) { N(n, 4).AddBoolAttribute(BoolAttribute::kBusy, false); },
     {"4 busyChanged", "4 layoutInvalidated", "4 winIaccessibleStateChanged"}},
    {"SelectedChangeDropsTextAttributeChange", nullptr,
     [](auto& n) {
       // A font size change alone would give textAttributeChanged; next to selectedChanged on the
       // same node it is dropped.
       N(n, 4).AddBoolAttribute(BoolAttribute::kSelected, true);
       N(n, 4).AddFloatAttribute(FloatAttribute::kFontSize, 12);
     },
     {"4 selectedChanged", "4 winIaccessibleStateChanged"}},
    {"TextAttributeChangeOfParentCoversChild", nullptr,
     [](auto& n) {
       // Parent and child change alike in one update, and only the upper node keeps its event.
       N(n, 2).AddIntAttribute(IntAttribute::kColor, 5);
       N(n, 3).AddIntAttribute(IntAttribute::kColor, 5);
     },
     {"2 textAttributeChanged"}},
    {"RangeValueOfSlider",
     [](auto& n) { N(n, 4).role = Role::kSlider; },
     [](auto& n) {
       // The value is a string attribute, yet on a slider it is reported as a range value change,
       // like the float limits.
       N(n, 4).AddStringAttribute(StringAttribute::kValue, "5");
       N(n, 4).AddFloatAttribute(FloatAttribute::kMaxValueForRange, 9);
     },
     {"4 rangeValueChanged", "4 rangeValueMaxChanged"}},
    {"ActiveDescendantMenuItemIsSelected",
     [](auto& n) {
       // The attribute sits on the menu while the selection event goes to the item it points to,
       // so both roles matter here.
       N(n, 2).role = Role::kMenu;
       N(n, 3).role = Role::kMenuItem;
     },
     [](auto& n) { N(n, 2).AddIntAttribute(IntAttribute::kActivedescendantId, 3); },
     {"2 activeDescendantChanged", "3 menuItemSelected"}},
    {"ActiveDescendantOfInvisibleNodeGivesNothing",
     [](auto& n) { N(n, 2).AddState(State::kInvisible); },
     [](auto& n) { N(n, 2).AddIntAttribute(IntAttribute::kActivedescendantId, 3); },
     {}},
    {"ChangedTargetTellsItsRelationSources",
     [](auto& n) {
       // Three nodes point at node 2 in different ways. The label and active descendant sources
       // hear of its change; the radio group list does not count as such a relation, so node 1 is
       // absent from the expected events.
       N(n, 4).AddIntListAttribute(IntListAttribute::kLabelledbyIds, {2});
       N(n, 3).AddIntAttribute(IntAttribute::kActivedescendantId, 2);
       N(n, 1).AddIntListAttribute(IntListAttribute::kRadioGroupIds, {2});
     },
     [](auto& n) { N(n, 2).AddStringAttribute(StringAttribute::kDescription, "d"); },
     {"2 descriptionChanged", "3 relatedNodeChanged", "4 relatedNodeChanged"}},
    {"NameChangeInsideATextField",
     [](auto& n) { N(n, 2).role = Role::kTextField; },
     [](auto& n) { N(n, 3).AddStringAttribute(StringAttribute::kName, "x"); },
     {"2 editableTextChanged", "2 valueInTextFieldChanged", "3 nameChanged"}},
    {"ChildAddedToATextField",
     [](auto& n) { N(n, 2).role = Role::kTextField; },
     [](auto& n) {
       // Node 5 does not exist until the next line appends it. The new child also counts as an
       // edit of the field, hence the two text events besides childrenChanged.
       N(n, 2).child_ids = {3, 5};
       N(n, 5).role = Role::kStaticText;
     },
     {"2 childrenChanged", "2 editableTextChanged", "2 valueInTextFieldChanged",
      "5 subtreeCreated"}},
    {"CreatedAlert", nullptr,
     [](auto& n) {
       // A node that is created as an alert gets alert together with subtreeCreated, and no
       // roleChanged.
       N(n, 1).child_ids = {2, 4, 5};
       N(n, 5).role = Role::kAlert;
     },
     {"1 childrenChanged", "5 alert", "5 subtreeCreated"}},
    {"NameInsideALiveRegion",
     [](auto& n) {
       // The container status is set by hand on the region root as well as on the node inside it.
       // The change in node 3 then gives one event on the node and one on its region.
       N(n, 2).AddStringAttribute(StringAttribute::kLiveStatus, "polite");
       N(n, 2).AddStringAttribute(StringAttribute::kContainerLiveStatus, "polite");
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveStatus, "polite");
     },
     [](auto& n) { N(n, 3).AddStringAttribute(StringAttribute::kName, "news"); },
     {"2 liveRegionChanged", "3 liveRegionNodeChanged", "3 nameChanged"}},
    {"BusyLiveRegionStaysQuiet",
     [](auto& n) {
       // Busy on the region root silences both live region events of the previous case; the plain
       // nameChanged of node 3 remains.
       N(n, 2).AddStringAttribute(StringAttribute::kLiveStatus, "polite");
       N(n, 2).AddBoolAttribute(BoolAttribute::kBusy, true);
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveStatus, "polite");
     },
     [](auto& n) { N(n, 3).AddStringAttribute(StringAttribute::kName, "news"); },
     {"3 nameChanged"}},
    {"RemovalRelevantInLiveRegion",
     [](auto& n) {
       // Node 3 no longer exists when the events are read, so its removal is reported on the
       // region root.
       N(n, 2).AddStringAttribute(StringAttribute::kLiveStatus, "polite");
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveStatus, "polite");
       // The leading and doubled blanks are deliberate input: the list must be split into words
       // with empty pieces ignored.
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveRelevant, " additions  removals");
       N(n, 3).AddStringAttribute(StringAttribute::kName, "gone");
     },
     [](auto& n) {
       N(n, 2).child_ids = {};
       std::erase_if(n, [](const AXNodeData& d) { return d.id == 3; });
     },
     {"2 childrenChanged", "2 liveRegionChanged"}},
    {"RemovalNotRelevantInLiveRegion",
     [](auto& n) {
       // The counterpart of the case above: "removals" is not in the list, so only the parent's
       // childrenChanged is left.
       N(n, 2).AddStringAttribute(StringAttribute::kLiveStatus, "polite");
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveStatus, "polite");
       N(n, 3).AddStringAttribute(StringAttribute::kContainerLiveRelevant, "additions");
     },
     [](auto& n) {
       N(n, 2).child_ids = {};
       std::erase_if(n, [](const AXNodeData& d) { return d.id == 3; });
     },
     {"2 childrenChanged"}},
    {"IgnoredSubtreeReportsOnlyItsTop", nullptr,
     [](auto& n) {
       // Node 3 becomes ignored and gets a name in the same update, but its events are trimmed
       // because its parent became ignored too. Node 1 is the nearest unignored ancestor and gets
       // childrenChanged.
       N(n, 2).AddState(State::kIgnored);
       N(n, 3).AddState(State::kIgnored);
       N(n, 3).AddStringAttribute(StringAttribute::kName, "x");
     },
     {"1 childrenChanged", "2 ignoredChanged"}},
    {"ShownSubtreeIsCreatedOnceAtItsTop",
     [](auto& n) {
       // With 2 and 3 ignored, the unignored parent of node 5 is node 1.
       N(n, 2).AddState(State::kIgnored);
       N(n, 3).AddState(State::kIgnored);
       N(n, 3).child_ids = {5};
       // The bare call matters: it appends node 5, which node 3 already lists as a child.
       N(n, 5);
     },
     [](auto& n) {
       // Both nodes show up at once, so subtreeCreated is kept only on node 2. Node 5 was
       // unignored all along, but its unignored parent moves from 1 to 3, which gives
       // parentChanged.
       N(n, 2).RemoveState(State::kIgnored);
       N(n, 3).RemoveState(State::kIgnored);
     },
     {"1 childrenChanged", "2 ignoredChanged", "2 subtreeCreated", "5 parentChanged"}},
    {"MenuShownAndHidden",
     [](auto& n) {
       // One menu starts hidden and the other shown, so a single update covers the start and the
       // end of a popup. Node 3 gets parentChanged as its unignored parent moves from 1 to 2.
       N(n, 2).role = Role::kMenu;
       N(n, 2).AddState(State::kIgnored);
       N(n, 4).role = Role::kMenu;
     },
     [](auto& n) {
       N(n, 2).RemoveState(State::kIgnored);
       N(n, 4).AddState(State::kIgnored);
     },
     {"1 childrenChanged", "2 ignoredChanged", "2 menuPopupStart", "2 subtreeCreated",
      "3 parentChanged", "4 ignoredChanged", "4 menuPopupEnd"}},
    {"UnignoredWhileInvisibleKeepsChildrenQuiet",
     [](auto& n) {
       // Node 3 also moves from unignored parent 1 to 2 here, but because node 2 stays invisible
       // no parentChanged is expected for it.
       N(n, 2).AddState(State::kIgnored);
       N(n, 2).AddState(State::kInvisible);
     },
     [](auto& n) { N(n, 2).RemoveState(State::kIgnored); },
     {"1 childrenChanged", "2 ignoredChanged", "2 subtreeCreated"}},
    {"ChildrenOfTextNodeAreNotReported",
     [](auto& n) { N(n, 2).role = Role::kStaticText; },
     [](auto& n) {
       // Neither the text node nor its new inline text box reports anything, so even an added
       // child leaves the list empty.
       N(n, 2).child_ids = {3, 5};
       N(n, 5).role = Role::kInlineTextBox;
     },
     {}},
    {"ChildrenOfIgnoredNodeGoToItsUnignoredParent",
     [](auto& n) { N(n, 2).AddState(State::kIgnored); },
     [](auto& n) { N(n, 2).child_ids = {}; std::erase_if(n, [](const AXNodeData& d) { return d.id == 3; }); },
     {"1 childrenChanged"}},
    {"MarkersReportOnTheirTextField",
     [](auto& n) { N(n, 2).role = Role::kTextField; },
     [](auto& n) { N(n, 3).AddIntListAttribute(IntListAttribute::kMarkerTypes, {1}); },
     {"2 textAttributeChanged"}},
};

INSTANTIATE_TEST_SUITE_P(All, AXEventGeneratorScenarioTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                           // Uses the readable case name instead of an index in the test's full
                           // name.
                           return std::string(info.param.name);
                         });

// Starts with the base tree and a generator that has seen no update yet. Members are destroyed in
// reverse order, so the tree must stay declared before the generator that observes it.
class AXEventGeneratorTest : public testing::Test {
 protected:
  AXEventGeneratorTest() : tree_(Update(1, BaseNodes())), generator_(&tree_) {}

  AXTree tree_;
  AXEventGenerator generator_;
};

TEST_F(AXEventGeneratorTest, TreeDataChangesReachTheRootAndTheFocusedTextField) {
  std::vector<AXNodeData> nodes = BaseNodes();
  // Node 2 becomes the text field around node 3, which later receives the selection focus.
  nodes[1].role = Role::kTextField;
  ASSERT_TRUE(tree_.Unserialize(Update(1, nodes)));
  // Drops the events of the role change so that only those of the tree data update are compared.
  generator_.ClearEvents();

  AXTreeUpdate update;
  update.has_tree_data = true;
  // Starting from the current data keeps the other fields equal; only the title and the selection
  // focus differ.
  update.tree_data = tree_.data();
  update.tree_data.title = "Title";
  // The focus is on node 3, but textSelectionChanged is expected on the text field above it, node
  // 2.
  update.tree_data.sel_focus_object_id = 3;
  ASSERT_TRUE(tree_.Unserialize(update));
  EXPECT_THAT(EventStrings(generator_),
              ElementsAre("1 documentSelectionChanged", "1 documentTitleChanged",
                          "2 textSelectionChanged"));
}

// Two updates without a clear in between change different text attributes of node 4, and both map
// to textAttributeChanged. Params compare by event alone, so the set keeps the entry of the first
// update, with its user origin and its one intent.
TEST_F(AXEventGeneratorTest, FirstEventOfAKindKeepsItsOrigin) {
  AXTreeUpdate first = Update(1, {BaseNodes()[3]});
  first.nodes[0].AddIntAttribute(IntAttribute::kColor, 1);
  first.event_from = ax::wirram::EventFrom::kUser;
  first.event_intents = {AXEventIntent(ax::wirram::Command::kCut, ax::wirram::InputEventType::kDeleteByCut,
                                       ax::wirram::TextBoundary::kCharacter,
                                       ax::wirram::MoveDirection::kForward)};
  ASSERT_TRUE(tree_.Unserialize(first));
  // The copy keeps the colour of the first update, so the font size is the only attribute that
  // changes now.
  AXTreeUpdate second = first;
  second.nodes[0].AddFloatAttribute(FloatAttribute::kFontSize, 3);
  second.event_from = ax::wirram::EventFrom::kPage;
  second.event_intents.clear();
  ASSERT_TRUE(tree_.Unserialize(second));

  ASSERT_THAT(EventStrings(generator_), ElementsAre("4 textAttributeChanged"));
  // The reference outlives the temporary targeted event because it refers to the entry inside the
  // generator, which does not change here.
  const AXEventGenerator::EventParams& params = (*generator_.begin()).event_params;
  EXPECT_EQ(params.event_from, ax::wirram::EventFrom::kUser);
  EXPECT_EQ(params.event_intents.size(), 1u);
}

TEST_F(AXEventGeneratorTest, NothingIsAddedOutsideAnUpdateOrWithoutATree) {
  // The node is valid; the event is refused because no update is being applied.
  generator_.AddEvent(tree_.GetFromId(2), Event::kAlert);
  EXPECT_TRUE(generator_.empty());

  // A generator without a tree has no update to take part in, so the call must do nothing rather
  // than use a null tree.
  AXEventGenerator detached;
  detached.AddEvent(tree_.GetFromId(2), Event::kAlert);
  EXPECT_TRUE(detached.empty());

  // A released generator hears no more updates.
  generator_.ReleaseTree();
  std::vector<AXNodeData> nodes = BaseNodes();
  nodes[1].AddStringAttribute(StringAttribute::kName, "n");
  // This update would give "2 nameChanged" to a generator that was still attached.
  ASSERT_TRUE(tree_.Unserialize(Update(1, nodes)));
  EXPECT_TRUE(generator_.empty());
  EXPECT_FALSE(tree_.HasObserver(&generator_));
}

TEST_F(AXEventGeneratorTest, EventsOfADeletedNodeGo) {
  std::vector<AXNodeData> nodes = BaseNodes();
  nodes[2].AddStringAttribute(StringAttribute::kName, "n");
  ASSERT_TRUE(tree_.Unserialize(Update(1, nodes)));
  // Not cleared on purpose: this event must still be pending when its node is deleted below.
  EXPECT_THAT(EventStrings(generator_), ElementsAre("3 nameChanged"));

  nodes[1].child_ids = {};
  // Index 2 is node 3, which has just been taken out of its parent's child list.
  nodes.erase(nodes.begin() + 2);
  ASSERT_TRUE(tree_.Unserialize(Update(1, nodes)));
  EXPECT_THAT(EventStrings(generator_), ElementsAre("2 childrenChanged"));
  // Iteration skips empty sets, so the strings alone could hide a leftover entry; size() counts
  // map entries and shows that node 3 has none.
  EXPECT_EQ(generator_.size(), 1u);
}

// Events loaded before an update are postprocessed with it.
struct PostprocessCase {
  const char* name;
  // Loaded on the parent of node 3, so the pair shows how events of an ancestor affect those of
  // its child.
  std::set<Event> node2;
  std::set<Event> node3;
  std::vector<std::string> expected;
};

class AXEventGeneratorPostprocessTest : public testing::TestWithParam<PostprocessCase> {};

// Loads both sets without an update, then lets an unrelated update trigger the postprocessing.
TEST_P(AXEventGeneratorPostprocessTest, Trims) {
  const PostprocessCase& test_case = GetParam();
  AXTree tree(Update(1, BaseNodes()));
  AXEventGenerator generator(&tree);
  // Uses the constructor that takes only the event, so the origin fields keep their defaults.
  auto params = [](const std::set<Event>& events) {
    std::set<AXEventGenerator::EventParams> result;
    for (Event event : events)
      result.emplace(event);
    return result;
  };
  generator.AddEventsForTesting(*tree.GetFromId(2), params(test_case.node2));
  generator.AddEventsForTesting(*tree.GetFromId(3), params(test_case.node3));
  // An update that adds nothing of its own.
  ASSERT_TRUE(tree.Unserialize(Update(1, {BaseNodes()[0]})));
  EXPECT_THAT(EventStrings(generator), ElementsAreArray(test_case.expected));
}

// A child's parentChanged is redundant below a parent that has one too, unless that parent was
// also created. A nested subtreeCreated is dropped, while other events of the child, such as
// nameChanged, stay. An alert or a newly created region makes liveRegionChanged on the same node
// superfluous.
const PostprocessCase kPostprocessCases[] = {
    {"ParentChangedUnderParentChanged",
     {Event::kParentChanged},
     {Event::kParentChanged},
     {"2 parentChanged"}},
    {"ParentChangedUnderCreatedSubtreeStays",
     {Event::kParentChanged, Event::kSubtreeCreated},
     {Event::kParentChanged},
     {"2 parentChanged", "2 subtreeCreated", "3 parentChanged"}},
    {"SubtreeCreatedUnderSubtreeCreated",
     {Event::kSubtreeCreated},
     {Event::kSubtreeCreated, Event::kNameChanged},
     {"2 subtreeCreated", "3 nameChanged"}},
    {"AlertOrCreatedRegionDropsRegionChange",
     {Event::kAlert, Event::kLiveRegionChanged},
     {Event::kLiveRegionCreated, Event::kLiveRegionChanged},
     {"2 alert", "3 liveRegionCreated"}},
    {"EmptySetsAreErased", {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(All, AXEventGeneratorPostprocessTest,
                         testing::ValuesIn(kPostprocessCases),
                         [](const testing::TestParamInfo<PostprocessCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(AXEventGeneratorIteratorTest, SkipsEmptySetsAndComparesAtEnd) {
  AXTree tree(Update(1, BaseNodes()));
  AXEventGenerator generator(&tree);
  // An empty set still makes a map entry, so empty() is false although there is nothing to iterate
  // over.
  generator.AddEventsForTesting(*tree.GetFromId(2), {});
  EXPECT_FALSE(generator.empty());
  EXPECT_TRUE(generator.begin() == generator.end());

  // Node 3 now lies between two nodes with empty sets, 2 and 4, so skipping is needed at the start
  // and after the last event.
  generator.AddEventsForTesting(
      *tree.GetFromId(3), {AXEventGenerator::EventParams(Event::kAlert),
                           AXEventGenerator::EventParams(Event::kNameChanged)});
  generator.AddEventsForTesting(*tree.GetFromId(4), {});
  AXEventGenerator::Iterator it = generator.begin();
  // Copies move independently: advancing this one leaves the first on the alert.
  AXEventGenerator::Iterator second = it;
  ++second;
  EXPECT_EQ((*it).event_params.event, Event::kAlert);
  EXPECT_EQ((*second).event_params.event, Event::kNameChanged);
  EXPECT_TRUE(it != second);
  swap(it, second);
  EXPECT_EQ((*it).event_params.event, Event::kNameChanged);
  // The old position is returned while the iterator leaves the last event of node 3, passes the
  // empty set of node 4 and reaches the end.
  AXEventGenerator::Iterator old = it++;
  EXPECT_EQ((*old).event_params.event, Event::kNameChanged);
  EXPECT_TRUE(it == generator.end());
  EXPECT_EQ(EventStrings(generator), (std::vector<std::string>{"3 alert", "3 nameChanged"}));
}

TEST(AXEventGeneratorStaticTest, IntListDifference) {
  // 2 is in both lists and drops out however often it occurs; 1 and 3 are each in one list only.
  EXPECT_THAT(AXEventGenerator::ComputeIntListDifference({1, 2, 2}, {3, 2}), ElementsAre(1, 3));
  // Unsorted input still gives an ascending result.
  EXPECT_THAT(AXEventGenerator::ComputeIntListDifference({5, 4}, {}), ElementsAre(4, 5));
  // Only membership counts, so one 7 against two is no difference.
  EXPECT_THAT(AXEventGenerator::ComputeIntListDifference({7}, {7, 7}), IsEmpty());
}

TEST(AXEventGeneratorNamesTest, EveryNameParsesBackToItsEvent) {
  // Relies on the enum values running from 0 to kMaxValue without gaps; a new last event must also
  // move kMaxValue.
  for (int i = 0; i <= static_cast<int>(Event::kMaxValue); ++i) {
    Event event = static_cast<Event>(i);
    // Starts as a real event, so a parse that reports success without writing the result fails for
    // the other events.
    Event parsed = Event::kAlert;
    ASSERT_TRUE(MaybeParseGeneratedEvent(ToString(event), &parsed)) << i;
    EXPECT_EQ(parsed, event);
  }
  // The round trip would also pass if two names were swapped consistently, so a few spellings are
  // fixed here.
  EXPECT_STREQ(ToString(Event::kWinIaccessibleStateChanged), "winIaccessibleStateChanged");
  EXPECT_STREQ(ToString(Event::kFocusChanged), "focusChanged");
  EXPECT_STREQ(ToString(Event::kFlowFromChanged), "flowFromChanged");
}

TEST(AXEventGeneratorNamesTest, UnknownNamesLogAndGiveNone) {
  // Must exist before the first parse, since it is also used to show that known names log nothing.
  base::test::ScopedLogCapture log;
  // The empty string and "none" are both accepted spellings of kNone, so neither logs an error.
  EXPECT_EQ(ParseGeneratedEvent(""), Event::kNone);
  EXPECT_EQ(ParseGeneratedEvent("none"), Event::kNone);
  EXPECT_EQ(ParseGeneratedEvent("alert"), Event::kAlert);
  EXPECT_TRUE(log.entries().empty());

  // Differs from a known name only in case; the result is the same kNone as above, and the log
  // line tells the two apart.
  EXPECT_EQ(ParseGeneratedEvent("Alert"), Event::kNone);
  EXPECT_TRUE(log.Contains("Could not parse: Alert"));
  Event untouched = Event::kAlert;
  // The trailing blank is not trimmed, and a failed parse must leave the output as the caller set
  // it.
  EXPECT_FALSE(MaybeParseGeneratedEvent("alert ", &untouched));
  EXPECT_EQ(untouched, Event::kAlert);
}

}  // namespace
}  // namespace ui

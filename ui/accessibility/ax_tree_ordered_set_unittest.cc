/*
 * Checks the positions and set sizes that a tree reports for its nodes. Short builder functions
 * make the node data, a table pairs small trees with the expected answers, and the answers are
 * turned into one line of text so that a single comparison covers several nodes. Separate tests
 * deal with the role predicates behind the search, with answers after successful and failed
 * updates, and with very deep nesting.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_update.h"
#include <gtest/gtest.h>
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::State;

// Pairs an attribute with its value, so that a node's int attributes can be listed inside a call
// to N.
struct Attr {
  IntAttribute attribute;
  int32_t value;
};

// Children are named by id only; their own data has to appear as further nodes of the same update.
AXNodeData N(int32_t id, Role role, std::vector<int32_t> child_ids = {},
             std::vector<Attr> ints = {}, std::vector<State> states = {}) {
  AXNodeData data;
  data.id = id;
  data.role = role;
  data.child_ids = std::move(child_ids);
  for (const Attr& attr : ints)
    data.AddIntAttribute(attr.attribute, attr.value);
  for (State state : states)
    data.AddState(state);
  return data;
}

// Takes the data by value and hands it back, so it can wrap a call to N inside a node list.
AXNodeData Controls(AXNodeData data, std::vector<int32_t> ids) {
  data.AddIntListAttribute(IntListAttribute::kControlsIds, std::move(ids));
  return data;
}

Attr Level(int32_t value) { return {IntAttribute::kHierarchicalLevel, value}; }
Attr Pos(int32_t value) { return {IntAttribute::kPosInSet, value}; }
Attr Size(int32_t value) { return {IntAttribute::kSetSize, value}; }

// The first node becomes the root, so the list must not be empty. The id is read before the vector
// is moved away.
AXTreeUpdate Update(std::vector<AXNodeData> nodes) {
  AXTreeUpdate update;
  update.root_id = nodes.front().id;
  update.nodes = std::move(nodes);
  return update;
}

// A dash stands for no answer, which keeps it apart from a real 0.
std::string Text(std::optional<int> value) { return value ? std::to_string(*value) : "-"; }

// "id:pos/size" for each id, asked in the given order.
std::string Answers(AXTree& tree, const std::vector<int32_t>& ids) {
  std::string result;
  for (int32_t id : ids) {
    // An unknown id replaces the whole text with a message, so the comparison fails and names the
    // id.
    AXNode* node = tree.GetFromId(id);
    if (!node)
      return "no node " + std::to_string(id);
    if (!result.empty())
      result += " ";
    const std::optional<int> pos = node->GetPosInSet();
    result += std::to_string(id) + ":" + Text(pos) + "/" + Text(node->GetSetSize());
  }
  return result;
}

struct Case {
  const char* name;
  std::vector<AXNodeData> nodes;
  // The order matters, because the first question may compute the set for the nodes asked later.
  // An id may be repeated to compare a first answer with a second one.
  std::vector<int32_t> ask;
  const char* expected;
};

// The list with positions 2, 5 and none shows the counting: the last item gets 5 + 1 = 6, the size
// is 6, and the list itself has that size but no position. In the flat tree with levels 1 2 2 1 2,
// nodes 3 and 4 form one set and node 6 another, because node 5 on level 1 lies between them. The
// mutual selects expect dashes, as their links lead back to the start.
std::vector<Case> Cases() {
  // In the case of ignored, invisible and wrapped items, node 4 counts in place of its ignored
  // parent and node 9 is found inside a plain container, while the invisible node 5 and the
  // ignored node 6 are passed over. This leaves 2, 4, 9 and 8 as items 1 to 4. Under a collapsed
  // container the invisible items do count, which is why node 3 there is 2 of 2.
  return {
      {"list of three",
       {N(1, Role::kList, {2, 3, 4}), N(2, Role::kListItem), N(3, Role::kListItem),
        N(4, Role::kListItem)},
       {3, 1, 2, 4},
       "3:2/3 1:-/3 2:1/3 4:3/3"},
      {"empty list has size zero", {N(1, Role::kList)}, {1}, "1:-/0"},
      {"explicit positions without levels",
       {N(1, Role::kList, {2, 3, 4}), N(2, Role::kListItem, {}, {Pos(2)}),
        N(3, Role::kListItem, {}, {Pos(5)}), N(4, Role::kListItem)},
       {2, 3, 4, 1},
       "2:2/6 3:5/6 4:6/6 1:-/6"},
      {"explicit sizes of items and container",
       {N(1, Role::kListBox, {2, 3}, {Size(7)}), N(2, Role::kListBoxOption, {}, {Size(4)}),
        N(3, Role::kListBoxOption)},
       {2, 3, 1},
       "2:1/7 3:2/7 1:-/7"},
      {"leveled items keep their own set size",
       {N(1, Role::kTree, {2, 3, 4}), N(2, Role::kTreeItem, {}, {Level(1), Size(3)}),
        N(3, Role::kTreeItem, {}, {Level(1)}), N(4, Role::kTreeItem, {}, {Level(1), Size(5)})},
       {3, 2, 4, 1},
       "3:2/5 2:1/3 4:3/5 1:-/5"},
      {"out-of-range explicit values give no answer, also from the cache",
       {N(1, Role::kTree, {2, 3}), N(2, Role::kTreeItem, {}, {Level(1), Pos(0), Size(-1)}),
        N(3, Role::kTreeItem, {}, {Level(1)})},
       {2, 2, 3},
       "2:-/- 2:-/- 3:1/1"},
      {"flat tree with levels 1 2 2 1 2",
       {N(1, Role::kTree, {2, 3, 4, 5, 6}), N(2, Role::kTreeItem, {}, {Level(1)}),
        N(3, Role::kTreeItem, {}, {Level(2)}), N(4, Role::kTreeItem, {}, {Level(2)}),
        N(5, Role::kTreeItem, {}, {Level(1)}), N(6, Role::kTreeItem, {}, {Level(2)})},
       {6, 2, 3, 4, 5, 1},
       "6:1/1 2:1/2 3:1/2 4:2/2 5:2/2 1:-/2"},
      {"nested tree groups",
       {N(1, Role::kTree, {2, 6}), N(2, Role::kTreeItem, {3}, {Level(1)}),
        N(3, Role::kGroup, {4, 5}), N(4, Role::kTreeItem, {}, {Level(2)}),
        N(5, Role::kTreeItem, {}, {Level(2)}), N(6, Role::kTreeItem, {}, {Level(1)})},
       {4, 5, 3, 2, 6},
       "4:1/2 5:2/2 3:-/2 2:1/2 6:2/2"},
      {"ignored, invisible and wrapped items",
       {N(1, Role::kList, {2, 3, 5, 6, 7, 8}), N(2, Role::kListItem),
        N(3, Role::kGenericContainer, {4}, {}, {State::kIgnored}), N(4, Role::kListItem),
        N(5, Role::kListItem, {}, {}, {State::kInvisible}),
        N(6, Role::kListItem, {}, {}, {State::kIgnored}), N(7, Role::kGenericContainer, {9}),
        N(8, Role::kListItem), N(9, Role::kListItem)},
       {2, 4, 9, 8, 5, 6},
       "2:1/4 4:2/4 9:3/4 8:4/4 5:-/- 6:-/-"},
      {"invisible items under a collapsed container count",
       {N(1, Role::kList, {2, 3}, {}, {State::kCollapsed}),
        N(2, Role::kListItem, {}, {}, {State::kInvisible}),
        N(3, Role::kListItem, {}, {}, {State::kInvisible})},
       {3},
       "3:2/2"},
      {"invisible items whose container's parent is collapsed count",
       {N(1, Role::kTree, {2}), N(2, Role::kTreeItem, {3}, {}, {State::kCollapsed}),
        N(3, Role::kGroup, {4, 5}), N(4, Role::kTreeItem, {}, {}, {State::kInvisible}),
        N(5, Role::kTreeItem, {}, {}, {State::kInvisible})},
       {5, 2},
       "5:2/2 2:1/1"},
      {"menu items of three kinds, separators skipped",
       {N(1, Role::kMenu, {2, 3, 4, 5}), N(2, Role::kMenuItem), N(3, Role::kSplitter),
        N(4, Role::kMenuItemCheckBox), N(5, Role::kMenuItemRadio)},
       {2, 4, 5, 3},
       "2:1/3 4:2/3 5:3/3 3:-/-"},
      {"radio group",
       {N(1, Role::kRadioGroup, {2, 3}), N(2, Role::kRadioButton), N(3, Role::kRadioButton)},
       {3, 1},
       "3:2/2 1:-/2"},
      {"radio buttons under a form count among themselves",
       {N(1, Role::kForm, {2, 3, 4}), N(2, Role::kRadioButton), N(3, Role::kCheckBox),
        N(4, Role::kRadioButton)},
       {4, 2},
       "4:2/2 2:1/2"},
      {"embedded group is looked through",
       {N(1, Role::kListBox, {2, 5}), N(2, Role::kGroup, {3, 4}), N(3, Role::kListBoxOption),
        N(4, Role::kListBoxOption), N(5, Role::kListBoxOption)},
       {4, 5, 2, 1},
       "4:2/3 5:3/3 2:-/- 1:-/3"},
      {"list item holding a list item",
       {N(1, Role::kList, {2, 4}), N(2, Role::kListItem, {3}), N(3, Role::kListItem),
        N(4, Role::kListItem)},
       {3, 4},
       "3:2/3 4:3/3"},
      {"nested list of the same role is a set of its own",
       {N(1, Role::kList, {2, 6}), N(2, Role::kListItem, {3}), N(3, Role::kList, {4, 5}),
        N(4, Role::kListItem), N(5, Role::kListItem), N(6, Role::kListItem)},
       {2, 6, 5, 3},
       "2:1/2 6:2/2 5:2/2 3:-/2"},
      {"select takes its pop-up's set size",
       {N(1, Role::kSelectComboBox, {2}), N(2, Role::kMenuListPopup, {3, 4, 5}),
        N(3, Role::kMenuListOption), N(4, Role::kMenuListOption), N(5, Role::kMenuListOption)},
       {1, 4},
       "1:-/3 4:2/3"},
      {"childless select answers its own attributes",
       {N(1, Role::kGenericContainer, {2}), N(2, Role::kSelectComboBox, {}, {Pos(4), Size(8)})},
       {2},
       "2:4/8"},
      {"select follows the node it controls",
       {N(1, Role::kGenericContainer, {2, 3}), Controls(N(2, Role::kSelectComboBox), {3}),
        N(3, Role::kListBox, {4, 5}), N(4, Role::kListBoxOption), N(5, Role::kListBoxOption)},
       {2, 5},
       "2:-/2 5:2/2"},
      {"selects controlling each other end without an answer",
       {N(1, Role::kGenericContainer, {2, 3}), Controls(N(2, Role::kSelectComboBox), {3}),
        Controls(N(3, Role::kSelectComboBox), {2})},
       {2, 3},
       "2:-/- 3:-/-"},
      {"focusable rows of a tree grid",
       {N(1, Role::kTreeGrid, {2, 3, 4}), N(2, Role::kRow, {}, {}, {State::kFocusable}),
        N(3, Role::kRow), N(4, Role::kRow, {}, {}, {State::kFocusable})},
       {4, 2, 3},
       "4:2/2 2:1/2 3:-/-"},
      {"focusable rows of a row group in a tree grid",
       {N(1, Role::kTreeGrid, {2}), N(2, Role::kRowGroup, {3, 4}),
        N(3, Role::kRow, {}, {}, {State::kFocusable}),
        N(4, Role::kRow, {}, {}, {State::kFocusable})},
       {3, 2},
       "3:1/2 2:-/2"},
      {"item without an ordered set",
       {N(1, Role::kGenericContainer, {2}), N(2, Role::kListItem)},
       {2},
       "2:-/-"},
  };
}

TEST(AXTreeOrderedSet, PositionsAndSizes) {
  for (const Case& test_case : Cases()) {
    // Adds the case name to a failure message, since the cases share the same two checks.
    SCOPED_TRACE(test_case.name);
    // A new tree for each case keeps cached answers from one case out of the next.
    AXTree tree(Update(test_case.nodes));
    // A tree that reports an error ends the whole test, as its nodes could not be relied on. A
    // wrong answer below is merely recorded, and the remaining cases still run.
    ASSERT_EQ(tree.GetError(), "");
    EXPECT_EQ(Answers(tree, test_case.ask), test_case.expected);
  }
}

// The list holds one item inside a plain container and one inside a group. Both must name the list
// as their ordered set, so both wrappers have to be looked through.
TEST(AXTreeOrderedSet, RolePredicates) {
  AXTree tree(Update({N(1, Role::kList, {2, 4}), N(2, Role::kGenericContainer, {3}),
                      N(3, Role::kListItem), N(4, Role::kGroup, {5}), N(5, Role::kListItem)}));
  ASSERT_EQ(tree.GetError(), "");
  const AXNode* item = tree.GetFromId(3);
  EXPECT_EQ(item->GetOrderedSet(), tree.GetFromId(1));
  EXPECT_TRUE(item->SetRoleMatchesItemRole(tree.GetFromId(1)));
  EXPECT_TRUE(tree.GetFromId(4)->IsEmbeddedGroup());
  EXPECT_TRUE(tree.GetFromId(4)->IsIgnoredContainerForOrderedSet());
  EXPECT_EQ(tree.GetFromId(5)->GetOrderedSet(), tree.GetFromId(1));
  EXPECT_FALSE(tree.GetFromId(1)->IsEmbeddedGroup());

  // A group without a parent is a set of its own.
  AXTree lone(Update({N(1, Role::kGroup, {2}), N(2, Role::kListItem)}));
  ASSERT_EQ(lone.GetError(), "");
  // The same role that is embedded in the first tree is not embedded here, so the item's search
  // for its set ends at the group.
  EXPECT_FALSE(lone.root()->IsEmbeddedGroup());
  EXPECT_FALSE(lone.root()->IsIgnoredContainerForOrderedSet());
  EXPECT_EQ(lone.GetFromId(2)->GetOrderedSet(), lone.root());
}

TEST(AXTreeOrderedSet, CacheIsClearedByEveryApplication) {
  // Node 6 hangs below item 2 from the start, so that the failing update further down can move it
  // to item 3.
  AXTree tree(Update({N(1, Role::kList, {2, 3, 4}), N(2, Role::kListItem, {6}),
                      N(3, Role::kListItem), N(4, Role::kListItem),
                      N(6, Role::kGenericContainer)}));
  // Asking before the updates fills the cache; entries left over from here would show up as a size
  // of 3 after the next one.
  EXPECT_EQ(Answers(tree, {2, 4, 1}), "2:1/3 4:3/3 1:-/3");

  // A successful update recomputes the set.
  AXTreeUpdate add;
  // The list is sent again with its longer child list, and node 5 comes with it as the new child.
  // The other items are not resent.
  add.nodes = {N(1, Role::kList, {2, 3, 4, 5}), N(5, Role::kListItem)};
  ASSERT_TRUE(tree.Unserialize(add));
  EXPECT_EQ(Answers(tree, {5, 2, 1}), "5:4/4 2:1/4 1:-/4");

  // An update that fails while being applied has already turned item 4 into
  // a container; the answers follow what the tree now holds.
  AXTreeUpdate failing;
  // Node 4 comes first so that its new role is applied before the trouble starts. Then item 2
  // gives up node 6 and item 3 claims it, while the update brings no data for node 6.
  failing.nodes = {N(4, Role::kGenericContainer), N(2, Role::kListItem),
                   N(3, Role::kListItem, {6})};
  ASSERT_FALSE(tree.Unserialize(failing));
  // Confirms that the update failed midway and was not refused as a whole. Otherwise the answers
  // below would not show what happens to a partly changed tree.
  ASSERT_EQ(tree.GetFromId(4)->GetRole(), Role::kGenericContainer);
  // Nodes 2, 3 and 5 are the items that remain, so the size drops from 4 to 3 and node 5 moves
  // from position 4 to 3.
  EXPECT_EQ(Answers(tree, {2, 4, 5, 1}), "2:1/3 4:-/- 5:3/3 1:-/3");
}

// Puts one item at the bottom of a long chain of containers and one directly in the list. The
// search must reach the deep one without a nested call for each container, which the explicit
// stack in the descent provides.
TEST(AXTreeOrderedSet, DeeplyWrappedItemsAreFound) {
  constexpr int32_t kDepth = 50000;
  std::vector<AXNodeData> nodes = {N(1, Role::kList, {2, kDepth + 2})};
  // Each container holds the next id. The last one, 50000, holds 50001, which is the wrapped item.
  for (int32_t id = 2; id <= kDepth; ++id)
    nodes.push_back(N(id, Role::kGenericContainer, {id + 1}));
  nodes.push_back(N(kDepth + 1, Role::kListItem));
  nodes.push_back(N(kDepth + 2, Role::kListItem));
  AXTree tree(Update(std::move(nodes)));
  ASSERT_EQ(tree.GetError(), "");
  // The chain is the list's first child, so the deep item comes first. The expected text spells
  // out the ids and has to change together with kDepth.
  EXPECT_EQ(Answers(tree, {kDepth + 2, kDepth + 1}), "50002:2/2 50001:1/2");
}

}  // namespace
}  // namespace ui

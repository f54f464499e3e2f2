/*
 * Checks the role predicates, along with the ordered-set ones they build on, against small trees
 * written as indented text. One table-driven test runs each predicate over chosen ids of a shared
 * tree and compares the joined answers with one string. A second test uses its own two-node tree
 * for a group at the root, which the shared tree cannot offer.
 */
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_unittest_fixture.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using test::FixtureTree;
using test::IdOf;

// Indentation sets the parent and the leading number is the id the tests use. Options 31, 32, 33
// and 40 share a list box with an active descendant: 32 is disabled, 33 has no role attribute and
// 40 no html id, so just 31 is focusable. List box 35 lacks the attribute itself; option 36
// qualifies through text field 34, which controls 35 and has it.
constexpr char kRolesTree[] = R"(
1 rootWebArea
  2 list
    3 genericContainer
      4 listItem
  5 listBox
    6 group
      7 listBoxOption
  8 treeGrid
    9 row focusable
    10 row
    11 rowGroup
      12 row focusable
  13 selectComboBox collapsed
    14 menuListPopup
      15 menuListOption
  16 selectComboBox expanded
    17 menuListPopup
      18 menuListOption
  19 grid
    20 row
      21 cell
  22 table
    23 row
      24 cell
  25 textField editable
  26 textField restriction=readOnly
  27 article
  28 checkBox
  29 button
  30 listBox activedescendantId=31
    31 listBoxOption role=option html:id=a
    32 listBoxOption role=option html:id=b restriction=disabled
    33 listBoxOption html:id=c
    40 listBoxOption role=option
  34 textField activedescendantId=36 controlsIds=35
  35 listBox
    36 listBoxOption role=option html:id=d
  37 group
  38 treeGrid activedescendantId=39
    39 row role=row html:id=e
  41 genericContainer editable richlyEditable restriction=disabled
)";

TEST(AXNodeRolePredicatesTest, Predicates) {
  FixtureTree tree(kRolesTree);
  auto yes_no = [](bool value) { return std::string(value ? "y" : "n"); };
  using Predicate = std::function<std::string(const AXNode&)>;
  // The expected string holds one token per entry of ids, in the same order, separated by single
  // spaces.
  struct Row {
    const char* name;
    Predicate predicate;
    std::vector<int32_t> ids;
    const char* expected;
  };
  // A "-" stands for a null node. In the select row, option 15 goes through popup 14 to collapsed
  // select 13, while option 18 reaches select 16, which is expanded, and gives "-". In the last
  // row, option 7 passes group 6 and yields list box 5.
  const Row rows[] = {
      {"GetOrderedSet", [](const AXNode& n) { return IdOf(n.GetOrderedSet()); },
       {4, 7, 9, 12, 15, 1},
       "2 5 8 11 14 -"},
      {"IsOrderedSet", [&](const AXNode& n) { return yes_no(n.IsOrderedSet()); },
       {2, 5, 6, 8, 11, 14},
       "y y y n y y"},
      {"IsOrderedSetItem", [&](const AXNode& n) { return yes_no(n.IsOrderedSetItem()); },
       {4, 7, 9, 10, 12, 39, 3},
       "y y y n y y n"},
      {"IsEmbeddedGroup", [&](const AXNode& n) { return yes_no(n.IsEmbeddedGroup()); },
       {6, 37},
       "y n"},
      {"IsIgnoredContainerForOrderedSet",
       [&](const AXNode& n) { return yes_no(n.IsIgnoredContainerForOrderedSet()); },
       {3, 6, 37, 2},
       "y y n n"},
      {"IsRowGroupInTreeGrid", [&](const AXNode& n) { return yes_no(n.IsRowGroupInTreeGrid()); },
       {11, 2},
       "y n"},
      {"SetRoleMatchesItemRole",
       [&](const AXNode& n) { return yes_no(n.SetRoleMatchesItemRole(n.GetOrderedSet())); },
       {4, 7, 9, 15, 14, 10},
       "y y y y y n"},
      {"GetCollapsedMenuListSelectAncestor",
       [](const AXNode& n) { return IdOf(n.GetCollapsedMenuListSelectAncestor()); },
       {15, 14, 18, 4},
       "13 13 - -"},
      {"IsFocusable", [&](const AXNode& n) { return yes_no(n.IsFocusable()); },
       {9, 10, 31, 32, 33, 40, 36, 39},
       "y n y n n n y y"},
      {"IsLikelyARIAActiveDescendant",
       [&](const AXNode& n) { return yes_no(n.IsLikelyARIAActiveDescendant()); },
       {31, 32, 33, 36, 39, 9},
       "y n n y y n"},
      {"IsCellOrHeaderOfAriaGrid",
       [&](const AXNode& n) { return yes_no(n.IsCellOrHeaderOfAriaGrid()); },
       {21, 24, 20},
       "y n n"},
      {"IsReadOnlySupported", [&](const AXNode& n) { return yes_no(n.IsReadOnlySupported()); },
       {21, 24, 28, 29},
       "y n y n"},
      {"IsReadOnlyOrDisabled", [&](const AXNode& n) { return yes_no(n.IsReadOnlyOrDisabled()); },
       {25, 26, 27, 28, 29, 21, 24, 41},
       "n y y n y n y y"},
      {"GetSelectionContainer", [](const AXNode& n) { return IdOf(n.GetSelectionContainer()); },
       {31, 21, 24, 32, 7, 29},
       "30 19 - - 5 -"},
  };
  for (const Row& row : rows) {
    std::string actual;
    // The separator is added only once actual has text, so no leading space appears: "13", then
    // "13 13", then "13 13 -".
    for (int32_t id : row.ids)
      actual += (actual.empty() ? "" : " ") + row.predicate(*tree.Node(id));
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
    // which predicate differed.
    EXPECT_EQ(actual, row.expected) << row.name;
  }
}

// A root group has no parent to be embedded in, so both group checks must cope with a null parent
// and give false. The group then serves as the ordered set of its own item.
TEST(AXNodeRolePredicatesTest, GroupWithoutParent) {
  FixtureTree tree("1 group\n  2 listItem\n");
  EXPECT_FALSE(tree.Node(1)->IsEmbeddedGroup());
  EXPECT_FALSE(tree.Node(1)->IsIgnoredContainerForOrderedSet());
  EXPECT_EQ(IdOf(tree.Node(2)->GetOrderedSet()), "1");
  EXPECT_TRUE(tree.Node(2)->SetRoleMatchesItemRole(tree.Node(1)));
}

}  // namespace
}  // namespace ui

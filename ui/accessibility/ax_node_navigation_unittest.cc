/*
 * Checks the walking, leaf and text queries of AXNode on small trees written as indented text and
 * on generated chains of tens of thousands of nodes. FixtureTree turns a text into a tree, tests
 * fetch nodes by id, and IdOf turns results into strings, with "-" for null, so that a whole walk
 * is compared as one line. Trees are linked from both sides: the host names a childTreeId and the
 * hosted tree is given its parent's tree id. Further tests feed in updates or cyclic links and
 * repeat the queries, to show that kept answers are renewed and that walks end.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_node_unittest_fixture.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {
namespace {

using test::FixtureTree;
using test::IdOf;

// Ignored nodes between a parent and its children, an empty ignored node, an
// ignored child of a button and an ignored last child.
constexpr char kIgnoredTree[] = R"(
1 rootWebArea
  2 genericContainer
    3 staticText
  4 genericContainer ignored
    5 staticText
    6 genericContainer ignored
      7 staticText
    8 genericContainer ignored
  9 button
    10 genericContainer ignored
      11 staticText
  12 staticText ignored
)";

// An ignored node gives up its place to its unignored descendants, while an ignored node without
// any adds nothing. The children of 1 are thus 2, 5, 7 and 9: 4 is replaced by 5, the nested 6 by
// 7, and 8 and 12 vanish.
TEST(AXNodeNavigationTest, UnignoredNavigationSkipsIgnoredNodes) {
  FixtureTree tree(kIgnoredTree);
  struct Row {
    int32_t id;
    // unignored parent, first and last unignored child, next and previous
    // unignored sibling, unignored child count, unignored index in parent.
    const char* expected;
  };
  // Ignored nodes can be asked too. Node 6 has parent 1, skipping the ignored 4, its one child 7
  // is both first and last, and its siblings 9 and 5 are those around the place it would fill. The
  // index is 0 for each ignored node, so 0 alone does not prove that a node is a first child.
  const Row rows[] = {
      {1, "- 2 9 - - 4 0"},  {2, "1 3 3 5 - 1 0"},  {3, "2 - - - - 0 0"},
      {4, "1 5 7 9 2 2 0"},  {5, "1 - - 7 2 0 1"},  {6, "1 7 7 9 5 1 0"},
      {7, "1 - - 9 5 0 2"},  {8, "1 - - 9 7 0 0"},  {9, "1 11 11 - 7 1 3"},
      {10, "9 11 11 - - 1 0"}, {11, "9 - - - - 0 0"}, {12, "1 - - - 9 0 0"},
  };
  for (const Row& row : rows) {
    const AXNode* node = tree.Node(row.id);
    const std::string actual =
        IdOf(node->GetUnignoredParent()) + " " + IdOf(node->GetFirstUnignoredChild()) + " " +
        IdOf(node->GetLastUnignoredChild()) + " " + IdOf(node->GetNextUnignoredSibling()) + " " +
        IdOf(node->GetPreviousUnignoredSibling()) + " " +
        std::to_string(node->GetUnignoredChildCount()) + " " +
        std::to_string(node->GetUnignoredIndexInParent());
    // Comparing the whole row in one string shows every differing answer of a node in a single
    // failure.
    EXPECT_EQ(actual, row.expected) << "node " << row.id;
  }
}

TEST(AXNodeNavigationTest, TreeOrderDeepestChildrenAndIterators) {
  FixtureTree tree(kIgnoredTree);
  std::string forward;
  for (const AXNode* node = tree.Node(1); node; node = node->GetNextUnignoredInTreeOrder())
    forward += IdOf(node) + " ";
  // Preorder over unignored nodes: 4 and 6 are left out, yet the walk still enters them to reach 5
  // and 7.
  EXPECT_EQ(forward, "1 2 3 5 7 9 11 ");
  std::string backward;
  for (const AXNode* node = tree.Node(11); node; node = node->GetPreviousUnignoredInTreeOrder())
    backward += IdOf(node) + " ";
  // The backward walk is the exact reverse of the forward one, and ends with null after the root.
  EXPECT_EQ(backward, "11 9 7 5 3 2 1 ");

  const AXNode* root = tree.Node(1);
  EXPECT_EQ(IdOf(root->GetDeepestFirstChild()), "3");
  // The plain variant stops at the ignored 12, the last child. The unignored one passes over 12,
  // which has nothing to offer, and goes through 9 and the ignored 10 to 11.
  EXPECT_EQ(IdOf(root->GetDeepestLastChild()), "12");
  EXPECT_EQ(IdOf(root->GetDeepestFirstUnignoredChild()), "3");
  EXPECT_EQ(IdOf(root->GetDeepestLastUnignoredChild()), "11");
  // A node without children yields null and not itself, so callers cannot take the result as "this
  // node or something below it".
  EXPECT_EQ(IdOf(tree.Node(3)->GetDeepestFirstChild()), "-");
  EXPECT_EQ(IdOf(tree.Node(8)->GetDeepestLastUnignoredChild()), "-");

  std::string all, unignored;
  for (auto it = root->AllChildrenBegin(); it != root->AllChildrenEnd(); ++it)
    all += IdOf(it.get()) + " ";
  for (auto it = root->UnignoredChildrenBegin(); it != root->UnignoredChildrenEnd(); ++it)
    unignored += IdOf(it.get()) + " ";
  EXPECT_EQ(all, "2 4 9 12 ");
  // The two iterators differ in what they count as a child: the first gives the direct children
  // with ignored ones included, the second the flattened list, which reaches two levels down for
  // 7.
  EXPECT_EQ(unignored, "2 5 7 9 ");
  EXPECT_EQ(IdOf(root->GetUnignoredChildAtIndex(2)), "7");
  // There are four unignored children, so index 4 is one past the end and gives null.
  EXPECT_EQ(IdOf(root->GetUnignoredChildAtIndex(4)), "-");
  EXPECT_EQ(IdOf(tree.Node(4)->GetNextSibling()), "9");
  EXPECT_EQ(IdOf(tree.Node(2)->GetPreviousSibling()), "-");
  EXPECT_EQ(IdOf(root->GetNextSibling()), "-");
  EXPECT_TRUE(tree.Node(7)->IsDescendantOf(tree.Node(4)));
  // The relation has a direction, and a null ancestor gives false.
  EXPECT_FALSE(tree.Node(4)->IsDescendantOf(tree.Node(7)));
  EXPECT_FALSE(tree.Node(4)->IsDescendantOf(nullptr));
}

TEST(AXNodeNavigationTest, UnignoredValuesFollowUpdates) {
  FixtureTree tree(kIgnoredTree);
  // Node 4 becomes unignored: its children are its own again.
  ASSERT_TRUE(tree.Apply("4 genericContainer\n  5 staticText\n  6 genericContainer ignored\n"
                         "    7 staticText\n  8 genericContainer ignored\n"));
  // The root now has 2, 4 and 9. Node 4 counts once in its own right, where before its 5 and 7
  // counted for it, so the number falls from 4 to 3.
  EXPECT_EQ(tree.Node(1)->GetUnignoredChildCount(), 3u);
  EXPECT_EQ(tree.Node(4)->GetUnignoredIndexInParent(), 1u);
  EXPECT_EQ(tree.Node(9)->GetUnignoredIndexInParent(), 2u);
  // The index is now counted within node 4, whose unignored children are 5 and 7. Before the
  // update it was 2, counted from the root.
  EXPECT_EQ(tree.Node(7)->GetUnignoredIndexInParent(), 1u);
  EXPECT_EQ(IdOf(tree.Node(7)->GetUnignoredParent()), "4");
  const AXComputedNodeData& computed = tree.Node(1)->GetComputedNodeData();
  EXPECT_EQ(computed.GetOrComputeUnignoredChildIDs(), (std::vector<int32_t>{2, 4, 9}));
}

// A node hosting a child tree that also has children of its own.
class AXNodeCrossingTest : public testing::Test {
 protected:
  // The child's id has to exist before either tree, because it is put in for $child while the
  // parent tree is being built. The host therefore names a tree that appears only when child_ is
  // constructed.
  AXNodeCrossingTest()
      : parent_id_(AXTreeID::CreateNewAXTreeID()),
        child_id_(AXTreeID::CreateNewAXTreeID()),
        parent_(R"(
1 rootWebArea
  2 iframePresentational childTreeId=$child
    3 staticText name=own nameFrom=contents
  4 button
)",
                {{"child", child_id_.ToString()}}, parent_id_),
        child_(R"(
10 rootWebArea
  11 staticText name=inner nameFrom=contents
)",
               {}, child_id_, parent_id_) {}

  // Members are initialized in the order declared here, so both ids must stay above the trees that
  // use them.
  AXTreeID parent_id_;
  AXTreeID child_id_;
  FixtureTree parent_;
  FixtureTree child_;
};

TEST_F(AXNodeCrossingTest, HostSeesOnlyTheChildTreeRoot) {
  const AXNode* host = parent_.Node(2);
  // Node 2 has its own child 3, but hosting a tree hides it: the crossing queries count the hosted
  // root alone.
  EXPECT_EQ(host->GetChildCountCrossingTreeBoundary(), 1u);
  EXPECT_EQ(host->GetUnignoredChildCountCrossingTreeBoundary(), 1u);
  // On a host these queries give the hosted root even for an index out of range. ChildAt in
  // ax_node_position.cc is stricter and returns the root for index 0 only.
  EXPECT_EQ(IdOf(host->GetChildAtIndexCrossingTreeBoundary(5)), "10");
  EXPECT_EQ(IdOf(host->GetUnignoredChildAtIndexCrossingTreeBoundary(5)), "10");
  EXPECT_EQ(IdOf(host->GetLastChildCrossingTreeBoundary()), "10");
  EXPECT_EQ(IdOf(host->GetLastUnignoredChildCrossingTreeBoundary()), "10");
  // Queries without the crossing suffix stay in their own tree and still see the hidden child.
  EXPECT_EQ(IdOf(host->GetChildAtIndex(0)), "3");
  std::string crossing;
  for (auto it = host->UnignoredChildrenCrossingTreeBoundaryBegin();
       it != host->UnignoredChildrenCrossingTreeBoundaryEnd(); ++it) {
    crossing += IdOf(it.get()) + " ";
  }
  for (auto it = host->AllChildrenCrossingTreeBoundaryBegin();
       it != host->AllChildrenCrossingTreeBoundaryEnd(); ++it) {
    crossing += IdOf(it.get()) + " ";
  }
  // One "10 " comes from each of the two iterators, so neither adds the host's own child 3.
  EXPECT_EQ(crossing, "10 10 ");

  const AXNode* root = parent_.Node(1);
  // The path is 1, 2, 10, 11, passing into the hosted tree at node 2.
  EXPECT_EQ(IdOf(root->GetDeepestFirstChildCrossingTreeBoundary()), "11");
  EXPECT_EQ(IdOf(root->GetDeepestFirstUnignoredChildCrossingTreeBoundary()), "11");
  EXPECT_EQ(IdOf(root->GetDeepestLastChildCrossingTreeBoundary()), "4");
  EXPECT_EQ(IdOf(host->GetDeepestLastUnignoredChildCrossingTreeBoundary()), "11");
  EXPECT_EQ(IdOf(parent_.Node(4)->GetDeepestFirstChildCrossingTreeBoundary()), "-");

  // The host's text is the child tree's, not that of its own children.
  EXPECT_EQ(host->GetTextContentUTF8(), "inner");
  // The button has no text to add, so the root's text is that of the host.
  EXPECT_EQ(root->GetTextContentUTF8(), "inner");
  EXPECT_TRUE(child_.Node(10)->IsRootWebAreaForPresentationalIframe());
}

TEST_F(AXNodeCrossingTest, AncestorsAndOrderAcrossTrees) {
  const AXNode* inner = child_.Node(11);
  EXPECT_EQ(IdOf(child_.Node(10)->GetParentCrossingTreeBoundary()), "2");
  EXPECT_EQ(IdOf(child_.Node(10)->GetUnignoredParentCrossingTreeBoundary()), "2");
  // Root 10 has a parent only when the walk may leave its tree; within the tree it has none.
  EXPECT_EQ(IdOf(child_.Node(10)->GetParent()), "-");
  EXPECT_EQ(IdOf(parent_.Node(1)->GetParentCrossingTreeBoundary()), "-");
  EXPECT_TRUE(inner->IsDescendantOfCrossingTreeBoundary(parent_.Node(1)));
  EXPECT_FALSE(inner->IsDescendantOfCrossingTreeBoundary(parent_.Node(4)));
  EXPECT_FALSE(inner->IsDescendantOf(parent_.Node(1)));

  auto queue = inner->GetAncestorsCrossingTreeBoundaryAsQueue();
  std::string order;
  for (; !queue.empty(); queue.pop())
    order += IdOf(queue.front()) + " ";
  // The queue starts with the node itself and goes outwards. The stack below is filled in the same
  // order, so its top is the outermost root and its size also counts the node.
  EXPECT_EQ(order, "11 10 2 1 ");
  auto stack = inner->GetAncestorsCrossingTreeBoundaryAsStack();
  EXPECT_EQ(IdOf(stack.top()), "1");
  EXPECT_EQ(stack.size(), 4u);

  // Common ancestors are looked for across trees: 11, 10, 2, 1 and 4, 1 first meet at 1, whereas
  // 3, 2, 1 already meets the first chain at 2.
  EXPECT_EQ(IdOf(inner->GetLowestCommonAncestor(*parent_.Node(4))), "1");
  EXPECT_EQ(IdOf(inner->GetLowestCommonAncestor(*parent_.Node(3))), "2");
  // No link joins this tree to the others, so there is no common ancestor and no order between
  // their nodes.
  FixtureTree unrelated("20 rootWebArea");
  EXPECT_EQ(IdOf(inner->GetLowestCommonAncestor(*unrelated.Node(20))), "-");

  struct Case {
    const AXNode* a;
    const AXNode* b;
    std::optional<int> sign;
  };
  const Case cases[] = {
      {inner, inner, 0},
      {inner, parent_.Node(4), -1},
      {parent_.Node(4), inner, 1},
      {parent_.Node(2), inner, -1},  // an ancestor comes first
      {inner, parent_.Node(2), 1},
      {parent_.Node(3), parent_.Node(4), -1},
      {inner, unrelated.Node(20), std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<int> result = c.a->CompareTo(*c.b);
    // This must stop the test on a mismatch, since *c.sign below may be read only when both sides
    // hold a value.
    ASSERT_EQ(result.has_value(), c.sign.has_value()) << IdOf(c.a) << " " << IdOf(c.b);
    if (result) {
      // Reduces the result to -1, 0 or 1, so that the table fixes just the sign and not the size
      // of the number.
      EXPECT_EQ((*result > 0) - (*result < 0), *c.sign) << IdOf(c.a) << " " << IdOf(c.b);
    }
  }
}

// Hosting links that form a cycle (each tree hosts the other) must not make
// walks loop.
TEST(AXNodeNavigationTest, HostingCycleEndsWalks) {
  // Both ids are made first because each tree's text and parent link need the id of the other.
  const AXTreeID a_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b_id = AXTreeID::CreateNewAXTreeID();
  FixtureTree a("1 rootWebArea\n  2 iframe childTreeId=$b\n", {{"b", b_id.ToString()}}, a_id,
                b_id);
  FixtureTree b("10 rootWebArea\n  11 iframe childTreeId=$a\n", {{"a", a_id.ToString()}}, b_id,
                a_id);
  // The walk goes 1, 2, 10, 11. Node 11 hosts the tree the walk began in, so it ends there instead
  // of going back to 1.
  EXPECT_EQ(IdOf(a.Node(1)->GetDeepestFirstChildCrossingTreeBoundary()), "11");
  EXPECT_EQ(IdOf(a.Node(1)->GetDeepestLastUnignoredChildCrossingTreeBoundary()), "11");
  // 1, then its host 11 and 10; the host of 10's tree is back in the first.
  EXPECT_EQ(a.Node(1)->GetAncestorsCrossingTreeBoundaryAsQueue().size(), 3u);
  FixtureTree unrelated("20 rootWebArea");
  // The node sought is never met, which makes this the case where only cutting the cycle can end
  // the climb.
  EXPECT_FALSE(b.Node(11)->IsDescendantOfCrossingTreeBoundary(unrelated.Node(20)));
  EXPECT_EQ(a.Node(1)->GetTextContentUTF8(), "");
  // Nodes in a cycle have no consistent order; asking must still end.
  a.Node(1)->CompareTo(*b.Node(11));
  // The result is dropped on purpose: returning at all is what is tested.
  a.Node(1)->GetLowestCommonAncestor(*b.Node(11));
  // The iframe is the root's one child and is not text, so it shows as a single object replacement
  // character.
  EXPECT_EQ(a.Node(1)->GetHypertext(), u"\uFFFC");
}

// A tree that hosts itself and names itself as its parent.
TEST(AXNodeNavigationTest, SelfHostingTreeEndsWalks) {
  const AXTreeID id = AXTreeID::CreateNewAXTreeID();
  FixtureTree tree("1 rootWebArea\n  2 iframe childTreeId=$self\n  3 staticText name=x nameFrom=contents\n",
                   {{"self", id.ToString()}}, id, id);
  // A single step up does follow the link from the tree to itself. Parent in ax_node_position.cc
  // differs: it drops a link whose host lies in the hosted tree.
  EXPECT_EQ(IdOf(tree.Node(1)->GetParentCrossingTreeBoundary()), "2");
  // The two entries are 3 and 1. The next step would be 2, in a tree already passed.
  EXPECT_EQ(tree.Node(3)->GetAncestorsCrossingTreeBoundaryAsStack().size(), 2u);
  // Node 2 would lead back to root 1, so it counts as the deepest node.
  EXPECT_EQ(IdOf(tree.Node(1)->GetDeepestFirstChildCrossingTreeBoundary()), "2");
  EXPECT_EQ(tree.Node(1)->GetTextContentUTF8(), "x");
  EXPECT_FALSE(tree.Node(2)->IsDescendantOfCrossingTreeBoundary(tree.Node(3)));
}

// Most branches come in pairs that differ in one property, so that a changed rule shows up in one
// column. Checkbox 2 with a single text child is a leaf, but 4, being editable, and 6, with three
// text children, are not. Likewise 14 and 16 differ in whether the marker's text is ignored, and
// 33 and 34 in being editable.
constexpr char kLeafTree[] = R"(
1 rootWebArea
  2 checkBox
    3 staticText name=a nameFrom=contents
  4 checkBox editable
    5 staticText
  6 checkBox
    7 staticText
    8 staticText
    9 staticText
  10 image role=img
    11 staticText
  12 image
    13 staticText
  14 listMarker
    15 staticText ignored
  16 listMarker
    17 staticText
  18 genericContainer ignored
    19 staticText
  20 selectComboBox collapsed
    21 menuListPopup
  22 textField
    23 genericContainer
      24 staticText
        25 inlineTextBox
  26 genericContainer editable editableRoot=true
    27 staticText
  28 button
    29 staticText
  30 slider
    31 genericContainer
  32 splitter
  33 genericContainer
  34 genericContainer editable
  35 staticText invisible
  36 lineBreak
  37 inlineTextBox isLineBreakingObject=true
)";

TEST(AXNodeNavigationTest, LeafRulesAndRoleTests) {
  FixtureTree tree(kLeafTree);
  using Predicate = std::function<std::string(const AXNode&)>;
  // The predicates below capture this by reference, so it has to stay in the same scope as the
  // table.
  auto yes_no = [](bool value) { return std::string(value ? "y" : "n"); };
  const std::pair<const char*, Predicate> predicates[] = {
      {"IsLeaf", [&](const AXNode& n) { return yes_no(n.IsLeaf()); }},
      {"IsText", [&](const AXNode& n) { return yes_no(n.IsText()); }},
      {"IsChildOfLeaf", [&](const AXNode& n) { return yes_no(n.IsChildOfLeaf()); }},
      {"IsEmptyLeaf", [&](const AXNode& n) { return yes_no(n.IsEmptyLeaf()); }},
      {"IsLineBreak", [&](const AXNode& n) { return yes_no(n.IsLineBreak()); }},
      {"IsInvisibleOrIgnored", [&](const AXNode& n) { return yes_no(n.IsInvisibleOrIgnored()); }},
      {"IsIgnoredForTextNavigation",
       [&](const AXNode& n) { return yes_no(n.IsIgnoredForTextNavigation()); }},
      {"IsInListMarker", [&](const AXNode& n) { return yes_no(n.IsInListMarker()); }},
      {"IsDescendantOfAtomicTextField",
       [&](const AXNode& n) { return yes_no(n.IsDescendantOfAtomicTextField()); }},
      {"TextFieldAncestor", [&](const AXNode& n) { return IdOf(n.GetTextFieldAncestor()); }},
      {"InnerEditor", [&](const AXNode& n) { return IdOf(n.GetTextFieldInnerEditorElement()); }},
      {"LowestPlatformAncestor",
       [&](const AXNode& n) { return IdOf(n.GetLowestPlatformAncestor()); }},
  };
  // Per predicate, the answers for the listed nodes.
  const std::vector<int32_t> ids = {1,  2,  3,  4,  6,  10, 12, 14, 16, 17, 18, 19,
                                    20, 22, 23, 24, 26, 28, 30, 32, 33, 34, 35, 36, 37};
  // Column n of a row belongs to entry n of ids. Some answers include the node itself: text field
  // 22 counts as inside an atomic text field, and marker 14 as in a list marker. Ignored node 18
  // has the root as its lowest platform ancestor, and 23 and 24 have 22, the leaf above them.
  // Checkbox 2 is an empty leaf although its text child 3 is not.
  const std::map<std::string, std::string> expected = {
      {"IsLeaf", "n y y n n y n y n y n y y y n y n n y y y y y y y"},
      {"IsText", "n n y n n n n y n y n y n n n y n n n n n n y y y"},
      {"IsChildOfLeaf", "n n y n n n n n n n n n n n y y n n n n n n n n n"},
      {"IsEmptyLeaf", "n y n n n y n y n y n y y y n y n n y y y y y y y"},
      {"IsLineBreak", "n n n n n n n n n n n n n n n n n n n n n n n y y"},
      {"IsInvisibleOrIgnored", "n n n n n n n n n n y n n n n n n n n n n n y n n"},
      {"IsIgnoredForTextNavigation", "n n n n n n n n n n n n n n n n n n n y y n n n n"},
      {"IsInListMarker", "n n n n n n n y y y n n n n n n n n n n n n n n n"},
      {"IsDescendantOfAtomicTextField", "n n n n n n n n n n n n n y y y n n n n n n n n n"},
      {"TextFieldAncestor", "- - - - - - - - - - - - - 22 22 22 26 - - - - - - - -"},
      {"InnerEditor", "- - - - - - - - - - - - - 23 - - - - - - - - - - -"},
      {"LowestPlatformAncestor",
       "1 2 2 4 6 10 12 14 16 17 1 19 20 22 22 22 26 28 30 32 33 34 35 36 37"},
  };
  for (const auto& [name, predicate] : predicates) {
    std::string actual;
    for (int32_t id : ids)
      actual += (actual.empty() ? "" : " ") + predicate(*tree.Node(id));
    // A predicate without a row in the table makes at() throw, so the two lists must be extended
    // together.
    EXPECT_EQ(actual, expected.at(name)) << name;
  }
}

// A deep tree from an untrusted source: every query is a loop or keeps its
// own stack.
TEST(AXNodeNavigationTest, DeepTreesDoNotExhaustTheStack) {
  constexpr int kDepth = 60000;
  AXTreeUpdate update;
  update.root_id = 1;
  for (int id = 1; id <= kDepth; ++id) {
    AXNodeData data;
    data.id = id;
    // The chain has text only at its very end, so a text query must go through all 60000 levels to
    // find it.
    data.role = id == kDepth ? ax::wirram::Role::kStaticText : ax::wirram::Role::kGenericContainer;
    // The last id is even as well and needs the exception: ignored, it could not be the deepest
    // unignored node.
    if (id % 2 == 0 && id != kDepth)
      data.AddState(ax::wirram::State::kIgnored);
    if (id == kDepth) {
      data.SetName("deep");
      data.SetNameFrom(ax::wirram::NameFrom::kContents);
    } else {
      data.child_ids = {id + 1};
    }
    update.nodes.push_back(std::move(data));
  }
  AXTree tree;
  // Stops here on failure, since the pointers taken from the tree below would be of no use.
  ASSERT_TRUE(tree.Unserialize(update)) << tree.GetError();
  const AXNode* root = tree.root();
  const AXNode* leaf = tree.GetFromId(kDepth);
  EXPECT_EQ(root->GetTextContentUTF8(), "deep");
  // The root's one unignored child is container 3, not text, so the hypertext is a single
  // character however deep the chain.
  EXPECT_EQ(root->GetHypertext(), u"\uFFFC");
  EXPECT_EQ(IdOf(root->GetDeepestFirstUnignoredChild()), std::to_string(kDepth));
  EXPECT_EQ(IdOf(root->GetDeepestLastChildCrossingTreeBoundary()), std::to_string(kDepth));
  // No node above the last one is a leaf, so it is its own lowest platform ancestor.
  EXPECT_EQ(IdOf(leaf->GetLowestPlatformAncestor()), std::to_string(kDepth));
  EXPECT_FALSE(leaf->IsChildOfLeaf());
  EXPECT_FALSE(leaf->GetComputedNodeData().GetOrComputeIsDescendantOfPlatformLeaf());
  EXPECT_EQ(root->CompareTo(*leaf), -1);
  // The node itself is counted, which gives one entry for each id from 1 to 60000.
  EXPECT_EQ(leaf->GetAncestorsCrossingTreeBoundaryAsStack().size(), static_cast<size_t>(kDepth));
  // The ignored node below the root numbers its unignored children for it.
  const AXNode* ignored = tree.GetFromId(2);
  EXPECT_EQ(ignored->GetComputedNodeData().GetOrComputeUnignoredChildIDs(),
            (std::vector<int32_t>{3}));
  // The only direct child, 2, is ignored and is replaced by 3, so the count stays 1.
  EXPECT_EQ(root->GetComputedNodeData().GetOrComputeUnignoredChildCount(), 1);
  EXPECT_EQ(IdOf(root->GetFirstUnignoredChild()), "3");
}

// Every node of a deep chain asks whether it lies below a leaf; the answers
// follow later updates that make the leaf an ordinary container and back.
TEST(AXNodeNavigationTest, ChildOfLeafOnDeepChainFollowsUpdates) {
  constexpr int kDepth = 30000;
  constexpr int kLeafId = 10000;
  // Builds the same node each time except for the role at kLeafId. An update made with it
  // therefore names the same child again and leaves the chain below in place.
  auto node_data = [](int id, ax::wirram::Role leaf_role) {
    AXNodeData data;
    data.id = id;
    data.role = id == kLeafId ? leaf_role : ax::wirram::Role::kGenericContainer;
    // Ignored nodes on the way; the last node is not, or its parent would
    // have no unignored child and be a leaf itself.
    if (id % 3 == 0 && id != kDepth)
      data.AddState(ax::wirram::State::kIgnored);
    if (id < kDepth)
      data.child_ids = {id + 1};
    return data;
  };
  AXTreeUpdate update;
  update.root_id = 1;
  // The slider role makes node 10000 a leaf although it has a child, which puts the 20000 nodes
  // after it below a leaf.
  for (int id = 1; id <= kDepth; ++id)
    update.nodes.push_back(node_data(id, ax::wirram::Role::kSlider));
  AXTree tree;
  ASSERT_TRUE(tree.Unserialize(update)) << tree.GetError();
  auto count_below_leaf = [&tree] {
    int below = 0;
    // Bottom up, then top down: both orders reuse earlier answers.
    for (int id = kDepth; id >= 1; --id)
      below += tree.GetFromId(id)->IsChildOfLeaf() ? 1 : 0;
    // The comparison is strict because the leaf is not below itself.
    for (int id = 1; id <= kDepth; ++id)
      EXPECT_EQ(tree.GetFromId(id)->IsChildOfLeaf(), id > kLeafId) << id;
    return below;
  };
  EXPECT_EQ(count_below_leaf(), kDepth - kLeafId);
  EXPECT_EQ(IdOf(tree.GetFromId(kDepth)->GetLowestPlatformAncestor()), std::to_string(kLeafId));
  // Nodes above the leaf are unaffected by it and remain their own answer.
  EXPECT_EQ(IdOf(tree.GetFromId(2)->GetLowestPlatformAncestor()), "2");
  EXPECT_TRUE(tree.GetFromId(kDepth)->GetComputedNodeData().GetOrComputeIsDescendantOfPlatformLeaf());

  AXTreeUpdate change;
  change.nodes.push_back(node_data(kLeafId, ax::wirram::Role::kGenericContainer));
  ASSERT_TRUE(tree.Unserialize(change)) << tree.GetError();
  // The counting above has already asked every node, so a kept "below a leaf" answer would show up
  // here.
  for (int id = 1; id <= kDepth; ++id)
    EXPECT_FALSE(tree.GetFromId(id)->IsChildOfLeaf()) << id;
  EXPECT_TRUE(tree.GetFromId(kDepth)->CanFireEvents());
  // The update cleared the computed data of the changed node and its
  // ancestors only; the deepest node must not keep its old answer.
  EXPECT_FALSE(tree.GetFromId(kDepth)->GetComputedNodeData().GetOrComputeIsDescendantOfPlatformLeaf());
  EXPECT_EQ(IdOf(tree.GetFromId(kDepth)->GetLowestPlatformAncestor()), std::to_string(kDepth));

  // Switching back tests the other direction: now the kept answer is "not below a leaf", and it
  // has to give way in turn.
  change.nodes[0] = node_data(kLeafId, ax::wirram::Role::kSlider);
  ASSERT_TRUE(tree.Unserialize(change)) << tree.GetError();
  EXPECT_TRUE(tree.GetFromId(kDepth)->IsChildOfLeaf());
  // Being below a leaf is enough to stop events from the last node, which could fire them a moment
  // ago with its own data unchanged.
  EXPECT_FALSE(tree.GetFromId(kDepth)->CanFireEvents());
  EXPECT_FALSE(tree.GetFromId(kLeafId)->IsChildOfLeaf());
}

}  // namespace
}  // namespace ui

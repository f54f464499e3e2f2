/*
 * Tests the joining of several trees into one update, the merging of successive updates, the view
 * of a tree as a serializer source and the action target that does nothing. The combiner tests
 * build small updates with Node and TreeUpdate, run them through an AXTreeCombiner and compare the
 * new ids. Those can be worked out by hand, since they count up from 1 in the order the walk first
 * meets each node. Two of these tests also build an AXTree from the result, to show that its links
 * hold together.
 */
#include "ui/accessibility/ax_tree_combiner.h"

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/test/mock_log.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_serializable_tree.h"
#include "ui/accessibility/ax_tree_serializer.h"
#include "ui/accessibility/ax_tree_update_util.h"
#include "ui/accessibility/null_ax_action_target.h"
#include "ax_base/ax_action_data.h"

namespace ui {
namespace {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::StringAttribute;
using testing::ElementsAre;

// Leaves everything but the ids at its default; tests add the attributes they need afterwards.
AXNodeData Node(int32_t id, std::vector<int32_t> child_ids = {}) {
  AXNodeData data;
  data.id = id;
  data.child_ids = std::move(child_ids);
  return data;
}

// The first node serves as the root, which is also how the combiner reads a hosted tree. Passing
// AXTreeID() as |parent_id| gives the tree an unknown parent.
AXTreeUpdate TreeUpdate(const AXTreeID& id, const AXTreeID& parent_id,
                        std::vector<AXNodeData> nodes) {
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.tree_id = id;
  update.tree_data.parent_tree_id = parent_id;
  // Has to come before the next statement, which moves |nodes| away.
  update.root_id = nodes.empty() ? 0 : nodes[0].id;
  update.nodes = std::move(nodes);
  return update;
}

// Keeps the order of the nodes, so comparing the result checks the order of the walk as well as
// the numbering.
std::vector<int32_t> Ids(const AXTreeUpdate& update) {
  std::vector<int32_t> ids;
  for (const AXNodeData& node : update.nodes)
    ids.push_back(node.id);
  return ids;
}

// The fixture is built anew for each test, so each one gets two fresh, distinct tree ids.
class AXTreeCombinerTest : public testing::Test {
 protected:
  const AXTreeID root_id_ = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id_ = AXTreeID::CreateNewAXTreeID();
};

TEST_F(AXTreeCombinerTest, HostedTreeFollowsItsHostWithRemappedIds) {
  // Root nodes 1, 2 and 3 keep their numbers, because node 1 and its child list are mapped first.
  // Host node 2 then asks for the child tree's node 1, which becomes 4, and that node's child 4
  // becomes 5.
  std::vector<AXNodeData> root_nodes = {Node(1, {2, 3}), Node(2), Node(3)};
  root_nodes[1].AddChildTreeId(child_id_);
  root_nodes[1].AddIntListAttribute(IntListAttribute::kLabelledbyIds, {3});
  root_nodes[2].AddIntAttribute(IntAttribute::kActivedescendantId, 2);
  root_nodes[2].AddIntAttribute(IntAttribute::kScrollX, 2);
  root_nodes[2].relative_bounds.offset_container_id = 1;
  std::vector<AXNodeData> child_nodes = {Node(1, {4}), Node(4)};
  child_nodes[1].relative_bounds.offset_container_id = 1;

  AXTreeCombiner combiner;
  // Added ahead of the root tree: the walk starts from the root's id, so the order of adding does
  // not matter.
  combiner.AddTree(TreeUpdate(child_id_, root_id_, child_nodes), false);
  combiner.AddTree(TreeUpdate(root_id_, AXTreeID(), root_nodes), true);
  ASSERT_TRUE(combiner.Combine());
  const AXTreeUpdate& combined = combiner.combined();

  // Root node 3 comes last, as the hosted tree is finished before the walk returns to the root
  // tree.
  EXPECT_THAT(Ids(combined), ElementsAre(1, 2, 4, 5, 3));
  EXPECT_EQ(combined.root_id, 1);
  EXPECT_TRUE(combined.has_tree_data);
  EXPECT_EQ(combined.tree_data.tree_id, root_id_);
  EXPECT_THAT(combined.nodes[0].child_ids, ElementsAre(2, 3));
  EXPECT_THAT(combined.nodes[1].child_ids, ElementsAre(4));
  EXPECT_FALSE(combined.nodes[1].HasStringAttribute(StringAttribute::kChildTreeId));
  // The entry itself stays in the list; its key and value are what get blanked.
  EXPECT_EQ(combined.nodes[1].string_attributes[0].first, StringAttribute::kNone);
  EXPECT_THAT(combined.nodes[1].GetIntListAttribute(IntListAttribute::kLabelledbyIds),
              ElementsAre(3));
  EXPECT_THAT(combined.nodes[2].child_ids, ElementsAre(5));
  // The container was node 1 of the child tree, hence 4; node 1 of the root tree would have given
  // 1.
  EXPECT_EQ(combined.nodes[3].relative_bounds.offset_container_id, 4);
  EXPECT_EQ(combined.nodes[4].GetIntAttribute(IntAttribute::kActivedescendantId), 2);
  EXPECT_EQ(combined.nodes[4].GetIntAttribute(IntAttribute::kScrollX), 2);

  // The combined update builds one tree.
  AXTree tree(combined);
  EXPECT_EQ(tree.GetError(), "");
  EXPECT_EQ(tree.size(), 5u);
  // Node 5 was the child tree's node 4, and its parent is the hosted root, so the link inside the
  // child tree survived the renumbering.
  EXPECT_EQ(tree.GetFromId(5)->parent()->id(), 4);
}

TEST_F(AXTreeCombinerTest, ChildOfAnotherParentIsLeftOut) {
  std::vector<AXNodeData> root_nodes = {Node(1, {2}), Node(2)};
  root_nodes[1].AddChildTreeId(child_id_);
  AXTreeCombiner combiner;
  combiner.AddTree(TreeUpdate(root_id_, AXTreeID(), root_nodes), true);
  // The parent named here is a fresh id, not |root_id_|, so the root's claim to host this tree is
  // not enough.
  combiner.AddTree(TreeUpdate(child_id_, AXTreeID::CreateNewAXTreeID(), {Node(1)}), false);
  ASSERT_TRUE(combiner.Combine());
  EXPECT_THAT(Ids(combiner.combined()), ElementsAre(1, 2));
  EXPECT_TRUE(combiner.combined().nodes[1].child_ids.empty());
}

TEST_F(AXTreeCombinerTest, HostingCyclesAndRepeatsTakeEachTreeOnce) {
  // The root hosts the child twice; the child hosts the root.
  std::vector<AXNodeData> root_nodes = {Node(1, {2, 3}), Node(2), Node(3)};
  root_nodes[1].AddChildTreeId(child_id_);
  root_nodes[2].AddChildTreeId(child_id_);
  std::vector<AXNodeData> child_nodes = {Node(1)};
  child_nodes[0].AddChildTreeId(root_id_);
  // The root names the child as its parent, so that the child's claim to host it passes the parent
  // check and is stopped only by the record of trees already taken in.
  AXTreeUpdate root = TreeUpdate(root_id_, child_id_, root_nodes);

  // Must exist before Combine runs, as the warning is logged during the walk.
  base::test::ScopedLogCapture log;
  AXTreeCombiner combiner;
  combiner.AddTree(root, true);
  combiner.AddTree(TreeUpdate(child_id_, root_id_, child_nodes), false);
  ASSERT_TRUE(combiner.Combine());
  // Root nodes take 1 to 3 and the child's node takes 4, right after its host 2. Below, nodes[2]
  // is the child's node, which may not host the root again, and nodes[3] is root node 3, which may
  // not host the child a second time.
  EXPECT_THAT(Ids(combiner.combined()), ElementsAre(1, 2, 4, 3));
  EXPECT_TRUE(combiner.combined().nodes[2].child_ids.empty());
  EXPECT_TRUE(combiner.combined().nodes[3].child_ids.empty());
  EXPECT_TRUE(log.Contains("already part of the combined tree"));
  AXTree tree(combiner.combined());
  EXPECT_EQ(tree.GetError(), "");
}

TEST_F(AXTreeCombinerTest, RefusedInputs) {
  {
    AXTreeCombiner combiner;
    // A lone tree is not promoted to root; only the |is_root| flag sets the root id.
    combiner.AddTree(TreeUpdate(root_id_, AXTreeID(), {Node(1)}), false);
    EXPECT_FALSE(combiner.Combine());  // No root tree.
  }
  {
    AXTreeCombiner combiner;
    combiner.AddTree(TreeUpdate(root_id_, AXTreeID(), {Node(1)}), true);
    combiner.AddTree(TreeUpdate(root_id_, AXTreeID(), {Node(2)}), false);
    EXPECT_FALSE(combiner.Combine());  // Two trees with one id.
  }
  {
    base::test::ScopedLogCapture log;
    AXTreeCombiner combiner;
    // The tree is dropped before its root flag is looked at, so Combine finds no root either.
    combiner.AddTree(TreeUpdate(AXTreeID(), AXTreeID(), {Node(1)}), true);
    EXPECT_TRUE(log.Contains("Skipping AXTreeID because its tree ID is unknown"));
    EXPECT_FALSE(combiner.Combine());
  }
}

TEST_F(AXTreeCombinerTest, FocusAndSelectionComeFromTheFocusedTree) {
  std::vector<AXNodeData> root_nodes = {Node(1, {2}), Node(2)};
  root_nodes[1].AddChildTreeId(child_id_);
  AXTreeUpdate root = TreeUpdate(root_id_, AXTreeID(), root_nodes);
  root.tree_data.focused_tree_id = child_id_;
  // The affinities are not taken from the focused tree: this value must survive in the result,
  // while the child's focus affinity set below must not show up.
  root.tree_data.sel_anchor_affinity = ax::wirram::TextAffinity::kUpstream;
  AXTreeUpdate child = TreeUpdate(child_id_, root_id_, {Node(7, {8}), Node(8)});
  child.tree_data.focus_id = 8;
  child.tree_data.sel_anchor_object_id = 7;
  child.tree_data.sel_anchor_offset = 3;
  child.tree_data.sel_focus_object_id = 8;
  child.tree_data.sel_focus_offset = 4;
  child.tree_data.sel_is_backward = true;
  child.tree_data.sel_focus_affinity = ax::wirram::TextAffinity::kUpstream;

  AXTreeCombiner combiner;
  combiner.AddTree(root, true);
  combiner.AddTree(child, false);
  ASSERT_TRUE(combiner.Combine());
  const AXTreeData& data = combiner.combined().tree_data;
  // Root nodes 1 and 2 take 1 and 2, and child nodes 7 and 8 take 3 and 4, so focus 8 becomes 4
  // and anchor 7 becomes 3. The offsets are not ids and come through unchanged.
  EXPECT_EQ(data.focus_id, 4);
  EXPECT_EQ(data.sel_anchor_object_id, 3);
  EXPECT_EQ(data.sel_focus_object_id, 4);
  EXPECT_EQ(data.sel_anchor_offset, 3);
  EXPECT_EQ(data.sel_focus_offset, 4);
  EXPECT_TRUE(data.sel_is_backward);
  EXPECT_EQ(data.sel_anchor_affinity, ax::wirram::TextAffinity::kUpstream);
  EXPECT_EQ(data.sel_focus_affinity, ax::wirram::TextAffinity::kDownstream);

  // Without a focused tree the root's own focus is mapped within the root.
  AXTreeUpdate lone = TreeUpdate(root_id_, AXTreeID(), {Node(5, {6}), Node(6)});
  lone.tree_data.focus_id = 6;
  AXTreeCombiner lone_combiner;
  lone_combiner.AddTree(lone, true);
  ASSERT_TRUE(lone_combiner.Combine());
  // Node 5 becomes 1 and its child 6 becomes 2.
  EXPECT_EQ(lone_combiner.combined().tree_data.focus_id, 2);
}

// |root_id| need not match the node: the merge tests compare root ids, and the node id serves to
// recognize each update in the result.
AXTreeUpdate NodesOnly(int32_t root_id, int32_t node_id) {
  AXTreeUpdate update;
  update.root_id = root_id;
  update.nodes = {Node(node_id)};
  return update;
}

TEST(AXTreeUpdateMergeTest, Mergeability) {
  AXTreeUpdate a = NodesOnly(1, 2);
  AXTreeUpdate b = NodesOnly(1, 3);
  EXPECT_TRUE(AXTreeUpdatesCanBeMerged(a, b));
  // A node to clear in the later update is enough to keep the two apart.
  b.node_id_to_clear = 2;
  EXPECT_FALSE(AXTreeUpdatesCanBeMerged(a, b));
  // Rebuilt to drop the clear, so that the next checks depend on the tree data alone.
  b = NodesOnly(1, 3);
  b.has_tree_data = true;
  EXPECT_TRUE(AXTreeUpdatesCanBeMerged(a, b));  // Same (default) tree data.
  b.tree_data.title = "t";
  EXPECT_FALSE(AXTreeUpdatesCanBeMerged(a, b));
  EXPECT_FALSE(AXTreeUpdatesCanBeMerged(a, NodesOnly(9, 3)));
}

// One update makes no pair and two make one; both are refused and |dst| keeps its single entry.
// Three make two pairs, 2 with 3 and 3 with 4, which is enough.
TEST(AXTreeUpdateMergeTest, NeedsTwoMergeablePairs) {
  std::vector<AXTreeUpdate> dst = {NodesOnly(7, 7)};
  EXPECT_FALSE(MergeAXTreeUpdates({NodesOnly(1, 2)}, &dst));
  EXPECT_FALSE(MergeAXTreeUpdates({NodesOnly(1, 2), NodesOnly(1, 3)}, &dst));
  EXPECT_EQ(dst.size(), 1u);

  ASSERT_TRUE(MergeAXTreeUpdates({NodesOnly(1, 2), NodesOnly(1, 3), NodesOnly(1, 4)}, &dst));
  // Still one entry, but now the merged one: the old update with node 7 was replaced, not added
  // to.
  ASSERT_EQ(dst.size(), 1u);
  EXPECT_THAT(Ids(dst[0]), ElementsAre(2, 3, 4));
}

// Updates 2, 3 and 4 join. Update 5 brings a clear and starts a second entry, which 6 can join as
// it has no clear of its own. Update 7 changes the title and starts a third.
TEST(AXTreeUpdateMergeTest, UnmergeableUpdateStartsANewEntry) {
  AXTreeUpdate clearing = NodesOnly(1, 5);
  clearing.node_id_to_clear = 3;
  AXTreeUpdate retitled = NodesOnly(1, 7);
  retitled.has_tree_data = true;
  retitled.tree_data.title = "t";
  std::vector<AXTreeUpdate> src = {NodesOnly(1, 2), NodesOnly(1, 3), NodesOnly(1, 4), clearing,
                                   NodesOnly(1, 6), retitled};
  std::vector<AXTreeUpdate> dst;
  ASSERT_TRUE(MergeAXTreeUpdates(src, &dst));
  ASSERT_EQ(dst.size(), 3u);
  EXPECT_THAT(Ids(dst[0]), ElementsAre(2, 3, 4));
  EXPECT_THAT(Ids(dst[1]), ElementsAre(5, 6));
  EXPECT_EQ(dst[1].node_id_to_clear, 3);
  EXPECT_THAT(Ids(dst[2]), ElementsAre(7));
  EXPECT_EQ(dst[2].tree_data.title, "t");
}

TEST(AXTreeSourceAdapterTest, ViewsTheTree) {
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.title = "Doc";
  update.root_id = 1;
  update.nodes = {Node(1, {2, 3}), Node(2), Node(3)};
  update.nodes[1].AddState(ax::wirram::State::kIgnored);
  update.nodes[2].role = Role::kButton;
  AXSerializableTree tree(update);
  std::unique_ptr<AXTreeSource<const AXNode*>> source = tree.CreateTreeSource();

  AXTreeData data;
  ASSERT_TRUE(source->GetTreeData(&data));
  EXPECT_EQ(data.title, "Doc");
  const AXNode* root = source->GetRoot();
  ASSERT_TRUE(source->IsValid(root));
  EXPECT_EQ(source->GetId(root), 1);
  // Filled beforehand on purpose: the size of 2 below shows that GetChildren replaces the old
  // contents.
  std::vector<const AXNode*> children = {root};
  source->GetChildren(root, &children);
  ASSERT_EQ(children.size(), 2u);
  // An ignored child is still listed among the children; it is merely reported as ignored.
  EXPECT_TRUE(source->IsIgnored(children[0]));
  EXPECT_FALSE(source->IsIgnored(children[1]));
  EXPECT_EQ(source->GetParent(children[0]), root);
  EXPECT_TRUE(source->IsEqual(source->GetFromId(3), children[1]));
  EXPECT_FALSE(source->IsValid(source->GetNull()));
  // No node has id 9, and a failed lookup yields the same null item that IsValid rejects above.
  EXPECT_EQ(source->GetFromId(9), source->GetNull());
  AXNodeData serialized;
  source->SerializeNode(children[1], &serialized);
  EXPECT_EQ(serialized, children[1]->data());
  EXPECT_EQ(source->GetDebugString(children[1]), children[1]->data().ToString());
}

// Requests to act report false, and the geometry comes back empty or zero.
TEST(NullAXActionTargetTest, DoesNothing) {
  NullAXActionTarget target;
  EXPECT_EQ(target.GetType(), AXActionTarget::Type::kNull);
  EXPECT_FALSE(target.PerformAction(AXActionData()));
  EXPECT_TRUE(target.GetRelativeBounds().IsEmpty());
  EXPECT_EQ(target.GetScrollOffset(), gfx::Point());
  EXPECT_FALSE(target.SetSelected(true));
  EXPECT_FALSE(target.SetSelection(&target, 0, &target, 1));
  EXPECT_FALSE(target.ScrollToMakeVisible());

  ClientTreeNode parent;
  ClientTreeNode child;
  parent.children.push_back(&child);
  EXPECT_EQ(parent.children.size(), 1u);
}

}  // namespace
}  // namespace ui

/*
 * Checks how managers are registered, linked across trees and forgotten again. The tests build
 * small three-node trees with fresh ids, so entries of one test cannot collide with those of
 * another in the process-wide maps. Trees refer to each other by id alone, which lets a test leave
 * out a parent, a host or a whole manager and see what the lookups return. Recording helpers turn
 * hook calls and removal notices into lists that are compared in full. The later tests cover the
 * separate map and the attach and detach calls of the manager without events.
 */
#include "ui/accessibility/ax_tree_manager.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/test/mock_log.h"
#include "ui/accessibility/ax_dummy_tree_manager.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager_base.h"
#include "ui/accessibility/ax_tree_manager_map.h"

namespace ui {
namespace {

using ax::wirram::Role;
using ax::wirram::StringAttribute;

// A tree 1(2 3) with its own id and, optionally, a parent tree and a node
// hosting |child_tree_id|.
std::unique_ptr<AXTree> MakeTree(const AXTreeID& id, const AXTreeID& parent_id = AXTreeID(),
                                 const AXTreeID& child_tree_id = AXTreeID(),
                                 int32_t host_id = 2) {
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.tree_id = id;
  update.tree_data.parent_tree_id = parent_id;
  update.root_id = 1;
  update.nodes.resize(3);
  update.nodes[0].id = 1;
  update.nodes[0].role = Role::kRootWebArea;
  update.nodes[0].child_ids = {2, 3};
  update.nodes[1].id = 2;
  update.nodes[2].id = 3;
  // Node ids start at 1 and the vector at 0, so |host_id| 2 selects nodes[1]. Only 2 and 3 give a
  // leaf as host, and a value outside 1 to 3 would index past the vector.
  if (child_tree_id != AXTreeIDUnknown())
    update.nodes[host_id - 1].AddChildTreeId(child_tree_id);
  return std::make_unique<AXTree>(update);
}

// Records what the platform hooks hear.
class RecordingManager : public AXDummyTreeManager {
 public:
  explicit RecordingManager(std::unique_ptr<AXTree> tree)
      : AXDummyTreeManager(std::move(tree)) {}
  ~RecordingManager() override = default;

  // Stores text such as "menuPopupEnd 3" rather than the node pointer, because the node may be
  // gone by the time the test compares the list.
  void FireGeneratedEvent(AXEventGenerator::Event event, const AXNode* node) override {
    fired.push_back(std::string(ToString(event)) + " " + std::to_string(node->id()));
  }
  std::vector<std::string> fired;
};

// Collects the ids passed with each removal notice. The tree keeps a plain pointer to it, so a
// test has to take it off the tree before it goes out of scope.
class RemovalObserver : public AXTreeObserver {
 public:
  void OnTreeManagerWillBeRemoved(AXTreeID previous_tree_id) override {
    removed.push_back(previous_tree_id);
  }
  std::vector<AXTreeID> removed;
};

TEST(AXTreeManagerMapTest, AddRemoveAndLookUp) {
  const AXTreeID id = AXTreeID::CreateNewAXTreeID();
  AXDummyTreeManager first(MakeTree(id));
  EXPECT_EQ(AXTreeManager::FromID(id), &first);
  EXPECT_EQ(AXTreeManager::FromID(AXTreeIDUnknown()), nullptr);

  // A local map, separate from the process-wide one: what happens to it leaves the managers' own
  // registrations in place.
  AXTreeManagerMap map;
  map.AddTreeManager(AXTreeIDUnknown(), &first);
  EXPECT_EQ(map.GetManager(AXTreeIDUnknown()), nullptr);

  // A second manager under the same id replaces the first; removing the id
  // tells the second one.
  RemovalObserver first_observer;
  first.ax_tree()->AddObserver(&first_observer);
  {
    AXDummyTreeManager second(MakeTree(AXTreeID::CreateNewAXTreeID()));
    RemovalObserver second_observer;
    second.ax_tree()->AddObserver(&second_observer);
    map.AddTreeManager(id, &first);
    map.AddTreeManager(id, &second);
    EXPECT_EQ(map.GetManager(id), &second);
    map.RemoveTreeManager(id);
    EXPECT_EQ(map.GetManager(id), nullptr);
    ASSERT_EQ(second_observer.removed.size(), 1u);
    // The notice carries the manager's own tree id, not the key: |second| was mapped under |id|
    // although its tree has a different one.
    EXPECT_EQ(second_observer.removed[0], second.GetTreeID());
    EXPECT_TRUE(first_observer.removed.empty());
    map.RemoveTreeManager(id);  // Nothing mapped: nothing happens.
    // |second_observer| is declared after |second| and so destroyed before it; left attached, it
    // would be a dangling pointer while the manager is torn down.
    second.ax_tree()->RemoveObserver(&second_observer);
  }
  first.ax_tree()->RemoveObserver(&first_observer);
}

TEST(AXTreeManagerTest, DestroyedManagerLeavesTheMap) {
  const AXTreeID id = AXTreeID::CreateNewAXTreeID();
  {
    AXDummyTreeManager manager(MakeTree(id));
    EXPECT_EQ(AXTreeManager::FromID(id), &manager);
  }
  EXPECT_EQ(AXTreeManager::FromID(id), nullptr);
}

TEST(AXTreeManagerTest, ParentAndRootManagersAndHostNode) {
  const AXTreeID root_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID grandchild_id = AXTreeID::CreateNewAXTreeID();
  // The chain is root node 2, then child node 3, then grandchild. The different host ids make a
  // lookup that lands in the wrong tree visible. The root can name a child that does not exist
  // yet, because the link is only an id.
  AXDummyTreeManager root(MakeTree(root_id, AXTreeID(), child_id));
  AXDummyTreeManager child(MakeTree(child_id, root_id, grandchild_id, 3));
  AXDummyTreeManager grandchild(MakeTree(grandchild_id, child_id));

  EXPECT_TRUE(root.IsRoot());
  EXPECT_FALSE(child.IsRoot());
  EXPECT_EQ(root.GetParentManager(), nullptr);
  EXPECT_EQ(child.GetParentManager(), &root);
  EXPECT_EQ(grandchild.GetRootManager(), &root);
  EXPECT_EQ(child.GetParentNodeFromParentTree(), root.GetNode(2));
  EXPECT_EQ(grandchild.GetParentNodeFromParentTree(), child.GetNode(3));
  EXPECT_EQ(AXTreeManager::ForChildTree(*root.GetNode(2)), &child);
  EXPECT_EQ(AXTreeManager::ForChildTree(*root.GetNode(3)), nullptr);
  // Asked of the root manager but answered from the grandchild's tree: the tree id decides, not
  // the manager that is asked.
  EXPECT_EQ(root.GetNodeFromTree(grandchild_id, 3), grandchild.GetNode(3));
  EXPECT_TRUE(root.CanFireEvents());
  EXPECT_TRUE(child.CanFireEvents());
  EXPECT_TRUE(grandchild.CanFireEvents());
}

TEST(AXTreeManagerTest, MissingParentsAndCyclesGiveNoRoot) {
  const AXTreeID a = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b = AXTreeID::CreateNewAXTreeID();
  {
    // No manager is registered under |b| yet, so the walk to the root breaks off at the first
    // step. The block ends before |a| is used again below.
    AXDummyTreeManager orphan(MakeTree(a, b));
    EXPECT_EQ(orphan.GetRootManager(), nullptr);
    EXPECT_EQ(orphan.GetParentNodeFromParentTree(), nullptr);
    EXPECT_FALSE(orphan.CanFireEvents());
  }
  // Each tree names the other as its parent and hosts it.
  AXDummyTreeManager first(MakeTree(a, b, b));
  AXDummyTreeManager second(MakeTree(b, a, a));
  // The walk goes from |a| to |b| and back to |a|. Without cycle detection it would never return.
  EXPECT_EQ(first.GetRootManager(), nullptr);
  EXPECT_FALSE(first.CanFireEvents());
}

TEST(AXTreeManagerTest, HostNotFoundOrAmbiguousMeansNoEvents) {
  const AXTreeID root_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  AXDummyTreeManager root(MakeTree(root_id));
  AXDummyTreeManager child(MakeTree(child_id, root_id));
  // The root manager is found through parent ids alone, while firing events also needs a host node
  // in the parent tree, and none of the root's nodes names the child yet.
  EXPECT_EQ(child.GetRootManager(), &root);
  EXPECT_FALSE(child.CanFireEvents());

  // Two nodes claiming the child: reported, not trusted, no crash.
  AXTreeUpdate update;
  update.nodes.resize(2);
  update.nodes[0] = root.GetNode(2)->data();
  update.nodes[0].AddChildTreeId(child_id);
  update.nodes[1] = root.GetNode(3)->data();
  update.nodes[1].AddChildTreeId(child_id);
  ASSERT_TRUE(root.ax_tree()->Unserialize(update));
  base::test::ScopedLogCapture log;
  // The qualified name bypasses virtual dispatch, so this runs the base class version, which
  // refuses an ambiguous host. The log capture has to exist before this call.
  EXPECT_EQ(child.AXTreeManager::GetParentNodeFromParentTree(), nullptr);
  EXPECT_TRUE(log.Contains("Multiple nodes cannot claim the same child tree ID."));
  // The dummy manager takes the first host.
  EXPECT_EQ(child.GetParentNodeFromParentTree(), root.GetNode(2));
}

TEST(AXTreeManagerTest, TreeIdChangeMovesTheRegistrationAndForgetsTheFocus) {
  const AXTreeID a = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b = AXTreeID::CreateNewAXTreeID();
  AXDummyTreeManager manager(MakeTree(a));
  AXTreeManager::SetLastFocusedNode(manager.GetNode(3));
  EXPECT_EQ(AXTreeManager::GetLastFocusedNode(), manager.GetNode(3));

  // Starts from a copy of the current data so that the tree id is the only difference between old
  // and new.
  AXTreeData data = manager.GetTreeData();
  data.tree_id = b;
  manager.ax_tree()->UpdateDataForTesting(data);
  EXPECT_EQ(AXTreeManager::FromID(a), nullptr);
  EXPECT_EQ(AXTreeManager::FromID(b), &manager);
  // Node 3 still exists in the tree, now under |b|. The focus was remembered by tree id and node
  // id, and the change of the tree id drops it.
  EXPECT_EQ(AXTreeManager::GetLastFocusedNode(), nullptr);
}

TEST(AXTreeManagerTest, LastFocusedNodeGoesWithItsNodeAndItsManager) {
  const AXTreeID id = AXTreeID::CreateNewAXTreeID();
  auto manager = std::make_unique<AXDummyTreeManager>(MakeTree(id));
  AXTreeManager::SetLastFocusedNode(manager->GetNode(3));

  AXTreeUpdate update;
  update.nodes.push_back(manager->GetNode(1)->data());
  // Leaving 3 out of the root's children deletes that node, and the remembered focus must go with
  // it.
  update.nodes[0].child_ids = {2};
  ASSERT_TRUE(manager->ax_tree()->Unserialize(update));
  EXPECT_EQ(AXTreeManager::GetLastFocusedNode(), nullptr);

  // Node 2 survived the update, so it can take the focus for the second half, where the whole
  // manager goes away.
  AXTreeManager::SetLastFocusedNode(manager->GetNode(2));
  EXPECT_EQ(AXTreeManager::GetLastFocusedNode(), manager->GetNode(2));
  manager.reset();
  EXPECT_EQ(AXTreeManager::GetLastFocusedNode(), nullptr);
}

TEST(AXTreeManagerTest, DeletedMenuEndsItsPopupAndFocusRunsTheCallback) {
  const AXTreeID id = AXTreeID::CreateNewAXTreeID();
  std::unique_ptr<AXTree> tree = MakeTree(id);
  // Node 3 becomes a menu before a manager observes the tree, so this change cannot add to the
  // recorded events.
  AXTreeUpdate menu;
  menu.nodes.push_back(tree->GetFromId(3)->data());
  menu.nodes[0].role = Role::kMenu;
  ASSERT_TRUE(tree->Unserialize(menu));
  RecordingManager manager(std::move(tree));

  AXTreeUpdate removal;
  removal.nodes.push_back(manager.GetNode(1)->data());
  removal.nodes[0].child_ids = {2};
  ASSERT_TRUE(manager.ax_tree()->Unserialize(removal));
  // The whole list is compared, so an additional hook call during the update would fail the test
  // as well.
  EXPECT_EQ(manager.fired, (std::vector<std::string>{"menuPopupEnd 3"}));

  int focus_changes = 0;
  // The callback is process-wide and holds a raw pointer to the local counter. The checks up to
  // the reset use EXPECT, which does not return early, so the reset is reached even if one fails.
  AXTreeManager::SetFocusChangeCallbackForTesting(
      base::BindRepeating([](int* count) { ++*count; }, &focus_changes));
  manager.FireFocusEvent(manager.GetNode(2));
  EXPECT_EQ(focus_changes, 1);
  AXTreeManager::SetFocusChangeCallbackForTesting(base::RepeatingClosure());
}

TEST(AXTreeManagerTest, ParentConnectionTellsTheHostTree) {
  const AXTreeID root_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  RecordingManager root(MakeTree(root_id, AXTreeID(), child_id));
  {
    AXDummyTreeManager child(MakeTree(child_id, root_id));
    child.EnsureParentConnectionIfNotRootManager();
    EXPECT_TRUE(child.connected_to_parent_tree_node());
    child.EnsureParentConnectionIfNotRootManager();  // Already connected.
    // Two calls but one entry: the second finds the connection already made and does not tell the
    // host again. The event names node 2, the host in the root's tree.
    EXPECT_EQ(root.fired, (std::vector<std::string>{"childrenChanged 2"}));
  }
  // The destroyed child tree tells its host once more.
  EXPECT_EQ(root.fired, (std::vector<std::string>{"childrenChanged 2", "childrenChanged 2"}));
}

TEST(AXDummyTreeManagerTest, MovesAndTreeReplacementKeepOneLiveRegistration) {
  const AXTreeID a = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b = AXTreeID::CreateNewAXTreeID();
  AXDummyTreeManager first(MakeTree(a));
  AXDummyTreeManager moved(std::move(first));
  // Reading the moved-from manager is intended: a move has to leave it without a tree, not merely
  // in some valid state.
  EXPECT_EQ(first.GetTree(), nullptr);
  EXPECT_EQ(AXTreeManager::FromID(a), &moved);
  EXPECT_EQ(moved.GetTreeID(), a);
  // Observers are registered by address, so a move must take the old manager off the tree and add
  // the new one. Otherwise the tree would notify an object that no longer owns it.
  EXPECT_FALSE(moved.GetTree()->HasObserver(&first));
  EXPECT_TRUE(moved.GetTree()->HasObserver(&moved));

  AXDummyTreeManager assigned;
  // The target holds no tree here, so this covers assignment into an empty manager; replacing a
  // tree that is already held follows with SetTree.
  assigned = std::move(moved);
  EXPECT_EQ(AXTreeManager::FromID(a), &assigned);
  EXPECT_EQ(moved.GetTree(), nullptr);

  assigned.SetTree(MakeTree(b));
  EXPECT_EQ(AXTreeManager::FromID(a), nullptr);
  EXPECT_EQ(AXTreeManager::FromID(b), &assigned);

  // The event generator follows the new tree.
  AXTreeUpdate update;
  update.nodes.push_back(assigned.GetNode(2)->data());
  update.nodes[0].AddStringAttribute(StringAttribute::kName, "n");
  ASSERT_TRUE(assigned.GetTree()->Unserialize(update));
  // Setting the name of node 2 yields exactly one event, which shows that the generator observes
  // the tree set last.
  EXPECT_EQ(assigned.event_generator().size(), 1u);

  assigned.DestroyTree();
  EXPECT_EQ(AXTreeManager::FromID(b), nullptr);
  EXPECT_EQ(assigned.GetTreeID(), AXTreeIDUnknown());
}

TEST(AXTreeManagerBaseTest, RegisteredExactlyWhileHoldingAKnownTree) {
  // A default tree has the unknown id, so the constructor destroys it and the manager starts out
  // empty.
  AXTreeManagerBase unknown(std::make_unique<AXTree>());
  EXPECT_EQ(unknown.GetTree(), nullptr);
  EXPECT_EQ(AXTreeManagerBase::GetManager(AXTreeIDUnknown()), nullptr);
  // Null fits both facts here: the new tree was rejected and there was no previous one to hand
  // back.
  EXPECT_EQ(unknown.SetTree(std::make_unique<AXTree>()), nullptr);
  EXPECT_EQ(unknown.GetTree(), nullptr);

  const AXTreeID a = AXTreeID::CreateNewAXTreeID();
  const AXTreeID b = AXTreeID::CreateNewAXTreeID();
  AXTreeManagerBase manager(MakeTree(a));
  EXPECT_EQ(AXTreeManagerBase::GetManager(a), &manager);
  EXPECT_TRUE(manager.SnapshotTree().nodes.empty());

  AXTreeManagerBase moved(std::move(manager));
  EXPECT_EQ(AXTreeManagerBase::GetManager(a), &moved);
  EXPECT_EQ(manager.GetTree(), nullptr);
  // Without a tree both calls must return the same shared empty data, not references to separate
  // temporaries.
  EXPECT_EQ(&manager.GetTreeData(), &manager.GetTreeData());

  std::unique_ptr<AXTree> previous = moved.SetTree(MakeTree(b));
  ASSERT_TRUE(previous);
  // The replaced tree is still alive and now belongs to the caller; only its registration is gone.
  EXPECT_EQ(previous->GetAXTreeID(), a);
  EXPECT_EQ(AXTreeManagerBase::GetManager(a), nullptr);
  EXPECT_EQ(AXTreeManagerBase::GetNodeFromTree(b, 2), moved.GetNode(2));

  std::unique_ptr<AXTree> released = moved.ReleaseTree();
  EXPECT_EQ(AXTreeManagerBase::GetManager(b), nullptr);
  // With the tree released there is nothing to apply to, so even an empty update reports false.
  EXPECT_FALSE(moved.ApplyTreeUpdate(AXTreeUpdate()));
}

TEST(AXTreeManagerBaseTest, AttachAndDetachLinkBothTrees) {
  const AXTreeID parent_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  AXTreeManagerBase parent(MakeTree(parent_id));
  AXTreeManagerBase child(MakeTree(child_id));

  // Only a leaf of this tree hosts.
  EXPECT_FALSE(parent.AttachChildTree(1, child));
  EXPECT_FALSE(parent.AttachChildTree(99, child));
  EXPECT_FALSE(parent.AttachChildTree(*child.GetNode(2), child));
  ASSERT_TRUE(parent.AttachChildTree(2, child));
  EXPECT_EQ(child.GetParentTreeID(), parent_id);
  EXPECT_EQ(child.GetHostNode(), parent.GetNode(2));
  EXPECT_EQ(parent.GetRootOfChildTree(2), child.GetRoot());
  // A tree that already has a parent is not attached again.
  EXPECT_FALSE(parent.AttachChildTree(3, child));

  // Node 3 hosts nothing, so this must return null without disturbing the link at node 2.
  EXPECT_EQ(parent.DetachChildTree(3), nullptr);
  EXPECT_EQ(parent.DetachChildTree(2), &child);
  EXPECT_EQ(child.GetParentTreeID(), AXTreeIDUnknown());
  EXPECT_FALSE(parent.GetNode(2)->data().HasStringAttribute(StringAttribute::kChildTreeId));
  // Detaching undoes the link but not the registration, so the child can be found by its id and
  // attached again.
  EXPECT_EQ(AXTreeManagerBase::GetManager(child_id), &child);
  EXPECT_EQ(child.GetHostNode(), nullptr);
}

TEST(AXTreeManagerBaseTest, AttachFromAnUpdateGivesTheNewManager) {
  const AXTreeID parent_id = AXTreeID::CreateNewAXTreeID();
  const AXTreeID child_id = AXTreeID::CreateNewAXTreeID();
  AXTreeManagerBase parent(MakeTree(parent_id));
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.tree_id = child_id;
  update.root_id = 1;
  update.nodes.resize(1);
  update.nodes[0].id = 1;

  std::optional<AXTreeManagerBase> child = parent.AttachChildTree(3, update);
  ASSERT_TRUE(child);
  // The entry must point at the manager inside the optional, not at the local one it was moved
  // from inside AttachChildTree.
  EXPECT_EQ(AXTreeManagerBase::GetManager(child_id), &*child);
  EXPECT_EQ(child->GetHostNode(), parent.GetNode(3));

  // A host whose child tree id names no registered manager gives nothing.
  AXTreeManagerBase other(MakeTree(AXTreeID::CreateNewAXTreeID(), AXTreeID(),
                                   AXTreeID::CreateNewAXTreeID()));
  EXPECT_EQ(other.DetachChildTree(2), nullptr);
  // The attribute stays because the detach gives up before its first update when it finds no
  // manager for the id.
  EXPECT_TRUE(other.GetNode(2)->data().HasStringAttribute(StringAttribute::kChildTreeId));
}

}  // namespace
}  // namespace ui

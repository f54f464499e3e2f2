/*
 * Feeds hand-built updates to AXTree::Unserialize() and checks the resulting structure, error
 * text, histograms, crash keys and observer calls. Node() and Update() build the input, Shape()
 * turns a tree into a short string while checking its links, and RecordingObserver turns
 * notifications into lines to compare. The scenario rows run both with and without observers, and
 * the later randomized tests compare a tree with a simple model, or two trees with each other.
 * Crash keys and the focus rule outlive a single tree, so tests that read them depend on what ran
 * just before.
 */
#include "ui/accessibility/ax_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ax_base/ax_enum_util.h"
#include "base/debug/crash_logging.h"
#include "base/test/metrics/histogram_tester.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {
namespace {

using ax::wirram::BoolAttribute;
using ax::wirram::FloatAttribute;
using ax::wirram::IntAttribute;
using ax::wirram::Role;
using ax::wirram::State;
using ax::wirram::StringAttribute;
using testing::ElementsAre;

// Sampled with the number of the error that ended an update. A successful update adds no sample,
// and neither does the reparenting diagnostic checked in NewRootListingOldRootFailsWithDiagnostic.
constexpr char kErrorHistogram[] = "Accessibility.Reliability.Tree.UnserializeError";
// Gets a sample once an update is past the dry run, even if applying it then fails; a refusal by
// the dry run adds none.
constexpr char kTimeHistogram[] = "Accessibility.Performance.Tree.Unserialize";

// The child list is the node's whole new list, not an addition to the old one. Sending Node(2) for
// a node that has child 4 therefore drops 4, and many tests rely on this to free a node for a
// move.
AXNodeData Node(int32_t id, std::vector<int32_t> child_ids = {},
                Role role = Role::kGenericContainer) {
  AXNodeData data;
  data.id = id;
  data.role = role;
  data.child_ids = std::move(child_ids);
  return data;
}

// The order of |nodes| is kept and matters: a parent has to let go of a child before another
// parent's entry may take it. The default of 0 for |node_id_to_clear| asks for no clearing.
AXTreeUpdate Update(int32_t root_id, std::vector<AXNodeData> nodes, int32_t node_id_to_clear = 0) {
  AXTreeUpdate update;
  update.root_id = root_id;
  update.nodes = std::move(nodes);
  update.node_id_to_clear = node_id_to_clear;
  return update;
}

// "1(2 3(4))": ids in pre-order with their children in parentheses; also
// checks that every child points back at its parent at its own index.
std::string Shape(const AXNode* node) {
  std::string result = std::to_string(node->id());
  if (node->children().empty())
    return result;
  result += "(";
  for (size_t i = 0; i < node->children().size(); ++i) {
    const AXNode* child = node->children()[i];
    // EXPECT_ and not ASSERT_, because a fatal assertion needs a function that returns void. A
    // broken link is reported and the walk goes on to produce the string.
    EXPECT_EQ(child->parent(), node);
    EXPECT_EQ(child->GetIndexInParent(), i);
    // Goes one stack frame deeper per tree level, so it suits shallow trees only; the test with
    // 100000 levels compares size() instead.
    result += (i ? " " : "") + Shape(child);
  }
  return result + ")";
}

// A tree without a root gives "-", which no rooted tree can give, since its string always contains
// the root's id.
std::string Shape(const AXTree& tree) { return tree.root() ? Shape(tree.root()) : "-"; }

const char* KindName(AXTreeObserver::ChangeType type) {
  // There is no default case, so a compiler that checks switches over enums can point out an
  // enumerator that is added later. The return below is reached only by a value that none of the
  // cases names.
  switch (type) {
    case AXTreeObserver::kNodeCreated:
      return "nodeCreated";
    case AXTreeObserver::kSubtreeCreated:
      return "subtreeCreated";
    case AXTreeObserver::kNodeChanged:
      return "nodeChanged";
    case AXTreeObserver::kNodeReparented:
      return "nodeReparented";
    case AXTreeObserver::kSubtreeReparented:
      return "subtreeReparented";
  }
  return "?";
}

// Writes every call as one line.
class RecordingObserver : public AXTreeObserver {
 public:
  // One entry per notification, in the order received. Tests that look at several updates clear it
  // in between, so that back() and full comparisons cover just the latest one.
  std::vector<std::string> calls;

  void OnIgnoredWillChange(AXTree*, AXNode* node, bool is_ignored, bool flag) override {
    Add("ignoredWillChange " + Id(node) + " " + B(is_ignored) + " " + B(flag));
  }
  void OnNodeAttributesWillChange(AXTree*, const AXNodeData& old_data,
                                  const AXNodeData& new_data) override {
    // Both ids are written so that data of two different nodes handed over as a pair would show
    // up, as 2/3 where 2/2 is expected.
    Add("attributesWillChange " + std::to_string(old_data.id) + "/" + std::to_string(new_data.id));
  }
  void OnNodeDataChanged(AXTree*, const AXNodeData& old_data, const AXNodeData&) override {
    // The new data goes unrecorded here; DataRecordingObserver overrides this to write both sides
    // in full.
    Add("dataChanged " + std::to_string(old_data.id));
  }
  void OnRoleChanged(AXTree*, AXNode* node, Role old_role, Role new_role) override {
    Add("roleChanged " + Id(node) + " " + ToString(old_role) + ">" + ToString(new_role));
  }
  void OnIgnoredChanged(AXTree*, AXNode* node, bool is_ignored) override {
    Add("ignoredChanged " + Id(node) + " " + B(is_ignored));
  }
  void OnStateChanged(AXTree*, AXNode* node, State state, bool value) override {
    Add("stateChanged " + Id(node) + " " + ToString(state) + " " + B(value));
  }
  void OnStringAttributeChanged(AXTree*, AXNode* node, StringAttribute attr,
                                const std::string& old_value,
                                const std::string& new_value) override {
    Add("string " + Id(node) + " " + ToString(attr) + " '" + old_value + "'>'" + new_value + "'");
  }
  void OnIntAttributeChanged(AXTree*, AXNode* node, IntAttribute attr, int32_t old_value,
                             int32_t new_value) override {
    Add("int " + Id(node) + " " + ToString(attr) + " " + std::to_string(old_value) + ">" +
        std::to_string(new_value));
  }
  void OnFloatAttributeChanged(AXTree*, AXNode* node, FloatAttribute attr, float,
                               float) override {
    // The values are left out, so a line shows only that a change was announced. The NaN case
    // depends on just that: old and new print alike, yet the call has to come.
    Add("float " + Id(node) + " " + ToString(attr));
  }
  void OnBoolAttributeChanged(AXTree*, AXNode* node, BoolAttribute attr, bool value) override {
    Add("bool " + Id(node) + " " + ToString(attr) + " " + B(value));
  }
  void OnIntListAttributeChanged(AXTree*, AXNode* node, ax::wirram::IntListAttribute attr,
                                 const std::vector<int32_t>&,
                                 const std::vector<int32_t>&) override {
    Add("intList " + Id(node) + " " + ToString(attr));
  }
  void OnTreeDataChanged(AXTree*, const AXTreeData& old_data, const AXTreeData& new_data) override {
    Add("treeDataChanged '" + old_data.title + "'>'" + new_data.title + "'");
  }
  void OnNodeWillBeDeleted(AXTree*, AXNode* node) override { Add("nodeWillBeDeleted " + Id(node)); }
  void OnSubtreeWillBeDeleted(AXTree*, AXNode* node) override {
    Add("subtreeWillBeDeleted " + Id(node));
  }
  void OnNodeWillBeReparented(AXTree*, AXNode* node) override {
    Add("nodeWillBeReparented " + Id(node));
  }
  void OnSubtreeWillBeReparented(AXTree*, AXNode* node) override {
    Add("subtreeWillBeReparented " + Id(node));
  }
  void OnNodeCreated(AXTree*, AXNode* node) override { Add("created " + Id(node)); }
  void OnNodeDeleted(AXTree*, int32_t id) override { Add("deleted " + std::to_string(id)); }
  void OnNodeReparented(AXTree*, AXNode* node) override { Add("reparented " + Id(node)); }
  void OnNodeChanged(AXTree*, AXNode* node) override { Add("changed " + Id(node)); }
  void OnTreeManagerWillBeRemoved(AXTreeID) override { Add("managerWillBeRemoved"); }
  void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                              const std::vector<Change>& changes) override {
    std::string text = "finished root_changed=" + B(root_changed);
    // The changes are written in the order the tree passes them, which is not sorted by id: an
    // update listing 20, 30, 10 reads "20:nodeChanged 30:nodeChanged 10:nodeChanged".
    for (const Change& change : changes)
      text += " " + Id(change.node) + ":" + KindName(change.type);
    Add(text);
    // Read inside the callback, since after Unserialize() returns the state is false anyway and
    // would no longer tell whether observers saw the update as over.
    in_progress_at_finish = tree->GetTreeUpdateInProgressState();
  }

  // Starts as true so that finding it false proves two things: the finishing call came, and the
  // tree no longer counted the update as in progress by then.
  bool in_progress_at_finish = true;

 private:
  static std::string Id(const AXNode* node) { return std::to_string(node->id()); }
  static std::string B(bool value) { return value ? "true" : "false"; }
  void Add(std::string call) { calls.push_back(std::move(call)); }
};

// One row of the table. Rows are brace-initialized by position, so the order of these members must
// match every push_back() in Scenarios().
struct Scenario {
  const char* name;
  // Without a value the update under test is applied to an empty tree.
  std::optional<AXTreeUpdate> initial;
  AXTreeUpdate update;
  bool succeeds;
  // For a failing update this is what remains: the starting shape if the dry run refused it, or a
  // partly changed tree if it failed while being applied, as "1(2 3(4))" when only node 4's data
  // is missing.
  std::string shape_after;  // Shape of the tree after the update.
  std::string error;        // Error text; empty on success.
  // No value means that the error histogram must stay empty. 0 can't serve for that, because it is
  // the sample expected for a tree without a root.
  std::optional<int> error_sample;
  std::string finished;  // The OnAtomicUpdateFinished line on success.
};

// Builds 1(2(4) 3), four nodes in all. Tests start from it to move 4 from 2 to 3, to drop 4 or to
// replace the whole tree.
AXTreeUpdate ThreeNodes() { return Update(1, {Node(1, {2, 3}), Node(2, {4}), Node(3), Node(4)}); }

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> s;
  // On an empty tree the root starts the new subtree and is reported as subtreeCreated, while the
  // nodes made below it in the same update are nodeCreated.
  s.push_back({"create", std::nullopt, Update(1, {Node(1, {2, 3}), Node(2), Node(3)}), true,
               "1(2 3)", "", std::nullopt,
               "finished root_changed=true 1:subtreeCreated 2:nodeCreated 3:nodeCreated"});
  // Node 2's entry comes first and drops 4, which marks 4 for destruction; 3 may then claim it.
  // Node 4 also needs an entry of its own, and ends up as subtreeReparented instead of being
  // destroyed and made again.
  s.push_back({"reparent with old parent first", ThreeNodes(),
               Update(1, {Node(2), Node(3, {4}), Node(4)}), true, "1(2 3(4))", "", std::nullopt,
               "finished root_changed=false 2:nodeChanged 3:nodeChanged 4:subtreeReparented"});
  // The same entries in the other order. When 3 claims 4, 2 still holds it, so the update is
  // refused before anything is applied and the shape stays as it was.
  s.push_back({"reparent with new parent first", ThreeNodes(),
               Update(1, {Node(3, {4}), Node(2), Node(4)}), false, "1(2(4) 3)",
               "Node 4 is not marked for destruction, would be reparented to 3", 5, ""});
  // Here the order is right but 4 has no entry. The move itself is applied, and only at the end is
  // 4 found to be still waiting for data, so the call fails with the new shape in place.
  s.push_back({"reparent without the child's data", ThreeNodes(),
               Update(1, {Node(2), Node(3, {4})}), false, "1(2 3(4))",
               "Nodes left pending by the update: 4", 6, ""});
  // An entry has to be for a node in the tree, for one that an earlier entry listed as a child, or
  // for the new root. 9 is none of these.
  s.push_back({"unknown node", ThreeNodes(), Update(1, {Node(9)}), false, "1(2(4) 3)",
               "9 will not be in the tree and is not the new root", 1, ""});
  s.push_back({"node id 0", ThreeNodes(), Update(1, {Node(0)}), false, "1(2(4) 3)",
               "0 is not in the tree and not the new root", 1, ""});
  // Listing 0 as a child is refused even though an entry for it follows; the check is on the id,
  // not on whether data was sent.
  s.push_back({"child id 0", ThreeNodes(), Update(1, {Node(3, {0}), Node(0)}), false,
               "1(2(4) 3)", "Node 3 has invalid child id 0", 1, ""});
  s.push_back({"duplicate child", std::nullopt, Update(1, {Node(1, {2, 2}), Node(2)}), false, "-",
               "Node 1 has duplicate child id 2", 3, ""});
  // Node 2 claims 5 as a new child, so by the time 3 lists it as well, 5 is already pending and
  // can't be given a second parent.
  s.push_back({"child claimed twice", std::nullopt,
               Update(1, {Node(1, {2, 3}), Node(2, {5}), Node(3, {5}), Node(5)}), false, "-",
               "Node 5 is already pending for creation, cannot be a new child", 4, ""});
  // The new root counts as pending from the start, which is how 2 listing 1 is caught: the cycle
  // is found as a second claim on node 1.
  s.push_back({"cycle through the new root", std::nullopt, Update(1, {Node(1, {2}), Node(2, {1})}),
               false, "-", "Node 1 is already pending for creation, cannot be a new child", 4, ""});
  // No earlier entry dropped the root from a parent, so claiming it looks like taking a node still
  // in use. That keeps 4 from becoming an ancestor of itself.
  s.push_back({"cycle through an existing root", ThreeNodes(), Update(1, {Node(4, {1})}), false,
               "1(2(4) 3)", "Node 1 is not marked for destruction, would be reparented to 4", 5,
               ""});
  s.push_back({"node made its own child", ThreeNodes(), Update(1, {Node(3, {3})}), false,
               "1(2(4) 3)", "Node 3 is not marked for destruction, would be reparented to 3", 5,
               ""});
  // With no root id and no nodes the tree is still empty at the end, which is an error and not an
  // empty success.
  s.push_back({"no root", std::nullopt, Update(0, {}), false, "-", "Tree has no root.", 0, ""});
  // Clearing 1 removes what is below it but keeps the node, so root_changed is false. 2 is listed
  // again and counts as reparented, 5 is new, and 3 and 4 are gone because nothing lists them.
  s.push_back({"clear the root and send it again", ThreeNodes(),
               Update(1, {Node(1, {2, 5}), Node(2), Node(5)}, /*node_id_to_clear=*/1), true,
               "1(2 5)", "", std::nullopt,
               "finished root_changed=false 1:nodeChanged 2:subtreeReparented 5:subtreeCreated"});
  // The clearing is applied, so 2, 3 and 4 are gone, and then 1 is left waiting for an entry that
  // never comes. The result is a lone root and a failed update.
  s.push_back({"clear the root, children left out", ThreeNodes(), Update(1, {}, 1), false, "1",
               "Nodes left pending by the update: 1", 6, ""});
  // A root id other than the current one replaces the whole tree: no node of the old one survives
  // unless it is listed again, and root_changed becomes true.
  s.push_back({"replace the root", ThreeNodes(), Update(5, {Node(5, {6}), Node(6)}), true, "5(6)",
               "", std::nullopt,
               "finished root_changed=true 5:subtreeCreated 6:nodeCreated"});
  // Naming the new root as the node to clear is allowed although it is not in the tree yet; the
  // outcome is that of a plain replacement.
  s.push_back({"new root clears the old", ThreeNodes(), Update(5, {Node(5)}, 5), true, "5", "",
               std::nullopt, "finished root_changed=true 5:subtreeCreated"});
  // Once 5 has taken over as root, the old nodes are on their way out. An entry for 2, valid
  // before that point, now refers to a node that will not exist.
  s.push_back({"entries after a replaced root", ThreeNodes(), Update(5, {Node(5), Node(2)}), false,
               "1(2(4) 3)", "2 will not be in the tree and is not the new root", 1, ""});
  // The old root 2 lists the new root 4 as its child, and 4 is then entered twice, first with
  // child 6 and then without. The update passes the dry run, leaves 4 alone in the tree, and
  // reports the unfinished work as ids in ascending order.
  s.push_back({"new root made under the old one", Update(2, {Node(2)}),
               Update(4, {Node(2, {5, 4}), Node(4, {6}), Node(4)}), false, "4",
               "Changes left pending by the update; destroy subtrees:  2 6, destroy nodes:  2 4 "
               "5, create nodes:  4",
               7, ""});
  return s;
}

TEST(AXTreeUpdateScenarios, Table) {
  // Each row gets a fresh tree, observer and histogram tester, so no row sees what another left
  // behind.
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    AXTree tree;
    if (scenario.initial) {
      ASSERT_TRUE(tree.Unserialize(*scenario.initial)) << tree.GetError();
    }
    // Attached after the initial update, so that the recorded calls belong to the update under
    // test alone. The histogram tester below likewise counts only samples added after its
    // construction.
    RecordingObserver observer;
    tree.AddObserver(&observer);
    base::HistogramTester histograms;

    EXPECT_EQ(tree.Unserialize(scenario.update), scenario.succeeds);
    EXPECT_EQ(tree.GetError(), scenario.error);
    EXPECT_EQ(Shape(tree), scenario.shape_after);
    if (scenario.error_sample) {
      histograms.ExpectUniqueSample(kErrorHistogram, *scenario.error_sample, 1);
    } else {
      histograms.ExpectTotalCount(kErrorHistogram, 0);
    }
    if (scenario.succeeds) {
      // Fatal, because back() on an empty vector in the next check would be undefined behavior.
      ASSERT_FALSE(observer.calls.empty());
      EXPECT_EQ(observer.calls.back(), scenario.finished);
      EXPECT_FALSE(observer.in_progress_at_finish);
    } else {
      // A failing update may already have sent other notifications before it stopped, but the
      // finishing call must not be among them.
      for (const std::string& call : observer.calls)
        EXPECT_TRUE(call.find("finished") == std::string::npos) << call;
      EXPECT_EQ(base::debug::GetCrashKeyValue("ax_tree_error"), scenario.error);
    }
    // Both values describe a running update and have to be reset on the failing path as well as on
    // the successful one.
    EXPECT_FALSE(tree.GetTreeUpdateInProgressState());
    EXPECT_EQ(tree.GetUpdateEventData(), nullptr);
    // The observer is declared after the tree and is destroyed first. Without this the tree would
    // still point at it while its own destructor runs.
    tree.RemoveObserver(&observer);
  }
}

// Without observers the tree skips its notification passes; what each update
// does to the tree stays the same.
TEST(AXTreeUpdateScenarios, UnobservedTreeEndsTheSame) {
  for (const Scenario& scenario : Scenarios()) {
    SCOPED_TRACE(scenario.name);
    AXTree observed;
    AXTree unobserved;
    RecordingObserver observer;
    observed.AddObserver(&observer);
    // Both trees go through the same two steps. The observer is attached before the first one, so
    // building the initial tree is compared too, not just the update under test.
    for (AXTree* tree : {&observed, &unobserved}) {
      if (scenario.initial) {
        ASSERT_TRUE(tree->Unserialize(*scenario.initial)) << tree->GetError();
      }
      EXPECT_EQ(tree->Unserialize(scenario.update), scenario.succeeds);
    }
    EXPECT_EQ(unobserved.GetError(), observed.GetError());
    EXPECT_EQ(Shape(unobserved), Shape(observed));
    // Compares the data of every node, which Shape() leaves out.
    EXPECT_EQ(unobserved.ToString(), observed.ToString());
    EXPECT_EQ(unobserved.size(), observed.size());
    observed.RemoveObserver(&observer);
  }
}

TEST(AXTreeUpdate, DryRunFailureLeavesTreeAndTimeUntouched) {
  AXTree tree(ThreeNodes());
  RecordingObserver observer;
  tree.AddObserver(&observer);
  base::HistogramTester histograms;
  // Node 3 claims 4 before 2 drops it, so the dry run refuses the update. The tree data set below
  // belongs to the same update and must not get through either.
  AXTreeUpdate update = Update(1, {Node(3, {4}), Node(2), Node(4)});
  update.has_tree_data = true;
  update.tree_data.title = "new";
  EXPECT_FALSE(tree.Unserialize(update));
  EXPECT_EQ(tree.data().title, "");
  EXPECT_TRUE(observer.calls.empty());
  histograms.ExpectTotalCount(kTimeHistogram, 0);

  // A failure after the dry run is timed and keeps what it applied.
  AXTreeUpdate pending = Update(1, {Node(2), Node(3, {4})});
  // This update leaves 4 without an entry, which shows only after the entries have been applied.
  // By then the new title is in the tree, and it stays there although the call returns false.
  pending.has_tree_data = true;
  pending.tree_data.title = "applied";
  EXPECT_FALSE(tree.Unserialize(pending));
  EXPECT_EQ(tree.data().title, "applied");
  histograms.ExpectTotalCount(kTimeHistogram, 1);
  // Error texts pile up over failed updates, one per line: the first line comes from the refused
  // update above, the second from this one.
  EXPECT_EQ(tree.GetError(),
            "Node 4 is not marked for destruction, would be reparented to 3\n"
            "Nodes left pending by the update: 4");
  tree.RemoveObserver(&observer);
}

TEST(AXTreeUpdate, TreeDataAloneOnEmptyTree) {
  AXTree tree;
  RecordingObserver observer;
  tree.AddObserver(&observer);
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data.title = "T";
  // Fails because there is still no root, but the tree data has been taken over by then and is
  // also written to its crash key. Observers hear nothing of it.
  EXPECT_FALSE(tree.Unserialize(update));
  EXPECT_EQ(tree.data().title, "T");
  EXPECT_TRUE(observer.calls.empty());
  EXPECT_EQ(base::debug::GetCrashKeyValue("ax_tree_data"), tree.data().ToString());
  tree.RemoveObserver(&observer);
}

TEST(AXTreeUpdate, NewRootListingOldRootFailsWithDiagnostic) {
  AXTree tree(Update(1, {Node(1, {2}), Node(2)}));
  base::HistogramTester histograms;
  // The new root 5 claims 1, the root it replaces. This passes the dry run and is noticed only
  // while the children of 5 are being made.
  EXPECT_FALSE(tree.Unserialize(Update(5, {Node(5, {1, 6}), Node(6)})));
  const std::string key = base::debug::GetCrashKeyValue("ax_reparenting_error");
  // rfind() with position 0 can match only at the very start, so comparing its result with 0 is a
  // test for a prefix.
  EXPECT_EQ(key.rfind("Node did not have a previous parent, but reparenting error triggered:\n"
                      "* Child = id=1",
                      0),
            0u)
      << key;
  // The crash key is cut to 256 characters. The line about root_will_be_created is therefore
  // looked up in GetError(), which holds the whole diagnostic.
  EXPECT_LE(key.size(), 256u);
  EXPECT_NE(tree.GetError().find("* root_will_be_created = 1"), std::string::npos);
  histograms.ExpectTotalCount(kErrorHistogram, 0);
  // The new root took over and the old one is gone. The refused child leaves
  // no gap: 6 sits at index 0. The tree stays usable.
  EXPECT_EQ(Shape(tree), "5(6)");
  EXPECT_EQ(tree.GetFromId(1), nullptr);
  EXPECT_EQ(tree.size(), 2u);
  // 6 is kept and 7 added, which works only if the failed update left the data of 5 in step with
  // its real child.
  EXPECT_TRUE(tree.Unserialize(Update(5, {Node(5, {6, 7}), Node(6), Node(7)})));
  EXPECT_EQ(Shape(tree), "5(6 7)");
}

TEST(AXTreeUpdate, CrashKeysCanBeSuppressed) {
  // Crash keys outlive the trees that set them. Without this, a value from an earlier test would
  // make the check for an unset key fail.
  base::debug::ClearAllCrashKeysForTesting();
  AXTree tree;
  tree.set_disallow_fail_fast_crash_keys_for_testing(true);
  EXPECT_FALSE(tree.Unserialize(Update(1, {Node(9)})));
  EXPECT_FALSE(base::debug::IsCrashKeySet("ax_tree_error"));
  // Suppression affects the crash keys only; the error text is still kept in the tree.
  EXPECT_FALSE(tree.GetError().empty());
}

TEST(AXTreeUpdate, CrashKeysDescribeTheFailedUpdate) {
  AXTree tree(ThreeNodes());
  EXPECT_FALSE(tree.Unserialize(Update(1, {Node(9)})));
  // The expected text is cut to 256 characters as well, to match the limit of the key.
  EXPECT_EQ(base::debug::GetCrashKeyValue("ax_tree_update"),
            Update(1, {Node(9)}).ToString().substr(0, 256));
  const std::string tree_key = base::debug::GetCrashKeyValue("ax_tree");
  // In this key the root's line is indented by two spaces, unlike in ToString(), where the root
  // has no indent. Only the start is compared, since the rest may be cut off.
  EXPECT_EQ(tree_key.rfind("  " + Node(1, {2, 3}).ToString(), 0), 0u) << tree_key;
}

TEST(AXTreeObserverOrder, FullUpdate) {
  AXNodeData root = Node(1, {2, 3}, Role::kRootWebArea);
  AXNodeData text = Node(2, {}, Role::kStaticText);
  text.SetName("a");
  AXTree tree(Update(1, {root, text, Node(3, {4}, Role::kGroup), Node(4, {}, Role::kButton)}));
  RecordingObserver observer;
  tree.AddObserver(&observer);

  AXTreeUpdate update;
  update.root_id = 1;
  update.has_tree_data = true;
  update.tree_data.title = "T";
  // Reuses the data of node 2 and changes nothing but its name, so its diff must consist of
  // exactly one string call.
  text.SetName("b");
  update.nodes = {text, Node(3, {5}, Role::kGroup), Node(5, {}, Role::kCheckBox)};
  ASSERT_TRUE(tree.Unserialize(update)) << tree.GetError();
  // The order has a reason: warnings come while the old nodes and data are still in place, then
  // the tree data, creations and deletions follow. The per-node diffs come after the structure is
  // complete, so an observer told about 3 can already reach 5. The summary is last.
  EXPECT_THAT(observer.calls,
              ElementsAre("subtreeWillBeDeleted 4", "nodeWillBeDeleted 4",
                          "attributesWillChange 2/2", "attributesWillChange 3/3",
                          "treeDataChanged ''>'T'", "created 5", "deleted 4", "dataChanged 2",
                          "string 2 name 'a'>'b'", "changed 2", "dataChanged 3", "changed 3",
                          "changed 5",
                          "finished root_changed=false 2:nodeChanged 3:nodeChanged "
                          "5:subtreeCreated"));
  tree.RemoveObserver(&observer);
}

TEST(AXTreeObserverOrder, ReparentAndIgnoredChanges) {
  AXTree tree(ThreeNodes());
  RecordingObserver observer;
  tree.AddObserver(&observer);
  // Node 3 takes over 4 and becomes ignored in the same update, so the move and the change of the
  // ignored state have to be announced together.
  AXNodeData ignored = Node(3, {4});
  ignored.AddState(State::kIgnored);
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(2), ignored, Node(4)}))) << tree.GetError();
  // Node 4 is warned about as a reparented subtree and later reported as moved, but it never
  // appears as deleted or created: it is the same node throughout.
  EXPECT_THAT(observer.calls,
              ElementsAre("subtreeWillBeReparented 4", "nodeWillBeReparented 4",
                          "attributesWillChange 2/2", "attributesWillChange 3/3",
                          "attributesWillChange 4/4", "ignoredWillChange 3 true true",
                          "reparented 4", "dataChanged 2", "changed 2", "dataChanged 3",
                          "ignoredChanged 3 true", "changed 3", "dataChanged 4", "changed 4",
                          "finished root_changed=false 2:nodeChanged 3:nodeChanged "
                          "4:subtreeReparented"));
  // Node 4 is now counted as the root's unignored child through ignored 3.
  EXPECT_EQ(tree.root()->GetUnignoredChildCount(), 2u);
  // 4 is at index 0 within 3, but since 3 is ignored it is counted among the root's unignored
  // children: 2 has index 0 and 4 has index 1.
  EXPECT_EQ(tree.GetFromId(4)->GetUnignoredIndexInParent(), 1u);
  tree.RemoveObserver(&observer);
}

// Removals, ignored changes, creations, deletions and data changes are told
// in ascending id order, whatever the order of the node list.
TEST(AXTreeObserverOrder, ByIdNotByNodeList) {
  AXTree tree(Update(1, {Node(1, {10, 20, 30}), Node(10, {11}), Node(11), Node(20, {21}),
                         Node(21), Node(30, {31}), Node(31)}));
  RecordingObserver observer;
  tree.AddObserver(&observer);
  // The parents are sent as 20, 30, 10, each swapping its only child for a new one, so id order
  // and list order give different sequences.
  ASSERT_TRUE(tree.Unserialize(Update(
      1, {Node(20, {22}), Node(22), Node(30, {33}), Node(33), Node(10, {12}), Node(12)})))
      << tree.GetError();
  // Two orders show up here. attributesWillChange and the list in the finishing call follow the
  // node list, 20, 30, 10; the other calls run by ascending id.
  EXPECT_THAT(observer.calls,
              ElementsAre("subtreeWillBeDeleted 11", "nodeWillBeDeleted 11",
                          "subtreeWillBeDeleted 21", "nodeWillBeDeleted 21",
                          "subtreeWillBeDeleted 31", "nodeWillBeDeleted 31",
                          "attributesWillChange 20/20", "attributesWillChange 30/30",
                          "attributesWillChange 10/10", "created 12", "created 22", "created 33",
                          "deleted 11", "deleted 21", "deleted 31", "dataChanged 10",
                          "changed 10", "changed 12", "dataChanged 20", "changed 20",
                          "changed 22", "dataChanged 30", "changed 30", "changed 33",
                          "finished root_changed=false 20:nodeChanged 22:subtreeCreated "
                          "30:nodeChanged 33:subtreeCreated 10:nodeChanged 12:subtreeCreated"));

  observer.calls.clear();
  // The child lists repeat the current children, so the structure stays the same and only the
  // ignored state changes.
  std::vector<AXNodeData> ignored = {Node(20, {22}), Node(30, {33}), Node(10, {12})};
  for (AXNodeData& data : ignored)
    data.AddState(State::kIgnored);
  ASSERT_TRUE(tree.Unserialize(Update(1, ignored))) << tree.GetError();
  EXPECT_THAT(observer.calls,
              ElementsAre("attributesWillChange 20/20", "attributesWillChange 30/30",
                          "attributesWillChange 10/10", "ignoredWillChange 10 true true",
                          "ignoredWillChange 20 true true", "ignoredWillChange 30 true true",
                          "dataChanged 10", "ignoredChanged 10 true", "changed 10",
                          "dataChanged 20", "ignoredChanged 20 true", "changed 20",
                          "dataChanged 30", "ignoredChanged 30 true", "changed 30",
                          "finished root_changed=false 20:nodeChanged 30:nodeChanged "
                          "10:nodeChanged"));
  tree.RemoveObserver(&observer);

  // The ids left waiting are sorted in the text too: the children are listed as 29, 39, 19 and
  // reported as 19 29 39.
  EXPECT_FALSE(tree.Unserialize(Update(1, {Node(20, {29}), Node(30, {39}), Node(10, {19})})));
  EXPECT_EQ(tree.GetError(), "Nodes left pending by the update: 19 29 39");
}

// One kind of data change and the calls it must cause. The functions are plain pointers, so the
// lambdas in the table can't capture anything.
struct AttributeCase {
  const char* name;
  void (*before)(AXNodeData*);
  // Starts from a bare Node(2) and not from the result of |before|. An empty function therefore
  // removes what |before| had set; it does not leave it unchanged.
  void (*after)(AXNodeData*);
  std::vector<std::string> expected;  // Calls between dataChanged and changed.
};

TEST(AXTreeObserverOrder, AttributeDiff) {
  const AttributeCase cases[] = {
      {"string value", [](AXNodeData* d) { d->SetName("a"); },
       [](AXNodeData* d) { d->SetName("b"); }, {"string 2 name 'a'>'b'"}},
      {"bool removed while true", [](AXNodeData* d) { d->AddBoolAttribute(BoolAttribute::kBusy, true); },
       [](AXNodeData*) {}, {"bool 2 busy false"}},
      {"bool removed while false",
       [](AXNodeData* d) { d->AddBoolAttribute(BoolAttribute::kBusy, false); },
       [](AXNodeData*) {}, {}},
      {"ints reordered",
       [](AXNodeData* d) {
         d->AddIntAttribute(IntAttribute::kScrollX, 1);
         d->AddIntAttribute(IntAttribute::kScrollY, 2);
       },
       [](AXNodeData* d) {
         // The same two values in the other order. Attributes are matched by which attribute they
         // are, not by position, so no call may result.
         d->AddIntAttribute(IntAttribute::kScrollY, 2);
         d->AddIntAttribute(IntAttribute::kScrollX, 1);
       },
       {}},
      {"int added", [](AXNodeData*) {},
       [](AXNodeData* d) { d->AddIntAttribute(IntAttribute::kScrollX, 5); }, {"int 2 scrollX 0>5"}},
      {"int added as 0", [](AXNodeData*) {},
       [](AXNodeData* d) { d->AddIntAttribute(IntAttribute::kScrollX, 0); }, {}},
      {"repeated attribute, last wins",
       [](AXNodeData* d) {
         // The later 7 is the value in effect. The new data holds 7 alone, which makes old and new
         // equal and the diff empty.
         d->int_attributes = {{IntAttribute::kScrollX, 1}, {IntAttribute::kScrollX, 7}};
       },
       [](AXNodeData* d) { d->int_attributes = {{IntAttribute::kScrollX, 7}}; }, {}},
      {"states", [](AXNodeData* d) { d->AddState(State::kCollapsed); },
       [](AXNodeData* d) { d->AddState(State::kFocusable); },
       {"stateChanged 2 collapsed false", "stateChanged 2 focusable true"}},
      {"ignored state alone", [](AXNodeData*) {},
       [](AXNodeData* d) { d->AddState(State::kIgnored); }, {"ignoredChanged 2 true"}},
      {"role", [](AXNodeData*) {}, [](AXNodeData* d) { d->role = Role::kButton; },
       {"roleChanged 2 genericContainer>button"}},
      {"NaN always differs",
       [](AXNodeData* d) {
         // NaN compares unequal to itself, so setting it on both sides counts as a change each
         // time the node is sent.
         d->AddFloatAttribute(FloatAttribute::kValueForRange, std::nanf(""));
       },
       [](AXNodeData* d) {
         d->AddFloatAttribute(FloatAttribute::kValueForRange, std::nanf(""));
       },
       {"float 2 valueForRange"}},
  };
  for (const AttributeCase& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    AXNodeData before = Node(2);
    test_case.before(&before);
    AXTree tree(Update(1, {Node(1, {2}), before}));
    RecordingObserver observer;
    tree.AddObserver(&observer);
    AXNodeData after = Node(2);
    test_case.after(&after);
    ASSERT_TRUE(tree.Unserialize(Update(1, {after})));
    std::vector<std::string> expected = {"attributesWillChange 2/2"};
    // A change of the ignored state is also announced before the data is replaced. The prefix test
    // finds the one row with that kind of change and adds the extra line at its place, ahead of
    // dataChanged.
    if (test_case.expected.size() == 1 && test_case.expected[0].rfind("ignored", 0) == 0)
      expected.push_back("ignoredWillChange 2 true true");
    expected.push_back("dataChanged 2");
    expected.insert(expected.end(), test_case.expected.begin(), test_case.expected.end());
    expected.push_back("changed 2");
    expected.push_back("finished root_changed=false 2:nodeChanged");
    // Compares the complete list, so an unexpected extra call fails the row just as a missing one
    // does.
    EXPECT_EQ(observer.calls, expected);
    tree.RemoveObserver(&observer);
  }
}

TEST(AXTreeObserverOrder, ChildlessDocumentRootIsNotDiffed) {
  AXTree tree(Update(1, {Node(1, {}, Role::kRootWebArea)}));
  RecordingObserver observer;
  tree.AddObserver(&observer);
  AXNodeData root = Node(1, {}, Role::kRootWebArea);
  root.SetName("x");
  ASSERT_TRUE(tree.Unserialize(Update(1, {root})));
  // The name did change, yet neither dataChanged nor a string call comes for a document root
  // without children. The node is still reported as changed and listed in the finishing call.
  EXPECT_THAT(observer.calls, ElementsAre("attributesWillChange 1/1", "changed 1",
                                          "finished root_changed=false 1:nodeChanged"));
  // Once it has children, its changes are announced.
  root.child_ids = {2};
  ASSERT_TRUE(tree.Unserialize(Update(1, {root, Node(2)})));
  // Drops the calls of the update that added the child; only the rename that follows is of
  // interest.
  observer.calls.clear();
  root.SetName("y");
  ASSERT_TRUE(tree.Unserialize(Update(1, {root})));
  EXPECT_THAT(observer.calls, testing::Contains("string 1 name 'x'>'y'"));
  tree.RemoveObserver(&observer);
}

TEST(AXTreeObserver, RemovedDuringNotificationGetsNoFurtherCall) {
  AXTree tree(ThreeNodes());
  struct SelfRemoving : RecordingObserver {
    AXTree* tree = nullptr;
    void OnNodeChanged(AXTree* t, AXNode* node) override {
      RecordingObserver::OnNodeChanged(t, node);
      // Removes the observer while the tree is still going through its observers. |tree| is the
      // member here, as the parameter has the name |t|.
      tree->RemoveObserver(this);
    }
  } first;
  first.tree = &tree;
  RecordingObserver second;
  tree.AddObserver(&first);
  tree.AddObserver(&first);  // A second add does nothing.
  tree.AddObserver(&second);
  // The entries repeat the current data, yet each listed node gets its calls; an update counts
  // what was sent, not only what differs.
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(2, {4}), Node(3)})));
  // The calls end at the one in which the observer removed itself. Nothing follows for node 3,
  // while |second| goes on to the finishing call.
  EXPECT_THAT(first.calls, ElementsAre("attributesWillChange 2/2", "attributesWillChange 3/3",
                                       "dataChanged 2", "changed 2"));
  EXPECT_EQ(second.calls.back(), "finished root_changed=false 2:nodeChanged 3:nodeChanged");
  EXPECT_FALSE(tree.HasObserver(&first));
  EXPECT_FALSE(tree.HasObserver(nullptr));
  // An unknown tree id must not reach the observers; the valid id used next must.
  tree.NotifyTreeManagerWillBeRemoved(AXTreeIDUnknown());
  EXPECT_NE(second.calls.back(), "managerWillBeRemoved");
  tree.NotifyTreeManagerWillBeRemoved(AXTreeID::CreateNewAXTreeID());
  EXPECT_EQ(second.calls.back(), "managerWillBeRemoved");
  tree.RemoveObserver(&second);
}

TEST(AXTree, DestroySendsDeletionsInPreOrder) {
  base::HistogramTester histograms;
  AXTree tree(Update(1, {Node(1, {2, 3}), Node(2, {4}), Node(3), Node(4)}));
  RecordingObserver observer;
  tree.AddObserver(&observer);
  tree.Destroy();
  // Each node comes before its children, and siblings keep their order: 1, then 2 with its child
  // 4, then 3.
  EXPECT_THAT(observer.calls, ElementsAre("deleted 1", "deleted 2", "deleted 4", "deleted 3"));
  EXPECT_EQ(tree.root(), nullptr);
  EXPECT_EQ(tree.size(), 0u);
  // Taken after the first Destroy(), so the check compares against whatever that call recorded and
  // does not assume a number.
  const int samples = histograms.GetTotalCount("Accessibility.Performance.AXTree.Destroy");
  tree.Destroy();  // Empty: nothing recorded.
  EXPECT_EQ(histograms.GetTotalCount("Accessibility.Performance.AXTree.Destroy"), samples);
  // A destroyed tree can be filled again, with its observer still attached.
  EXPECT_TRUE(tree.Unserialize(ThreeNodes()));
  tree.RemoveObserver(&observer);
}

TEST(AXTree, DeepTreesDoNotExhaustTheStack) {
  // Deep enough that work done by recursion, with one stack frame or more per level, would be
  // likely to overflow the stack.
  constexpr int kDepth = 100000;
  AXTreeUpdate update;
  update.root_id = 1;
  for (int id = 1; id <= kDepth; ++id) {
    // Every node lists the next id as its only child and the last one lists none, which gives a
    // chain of kDepth levels.
    AXNodeData data = Node(id, id < kDepth ? std::vector<int32_t>{id + 1} : std::vector<int32_t>{});
    // Every second node is ignored, so counting unignored children has to look through ignored
    // nodes all the way down the chain.
    if (id % 2)
      data.AddState(State::kIgnored);
    update.nodes.push_back(std::move(data));
  }
  AXTree tree;
  ASSERT_TRUE(tree.Unserialize(update));
  EXPECT_EQ(tree.size(), static_cast<size_t>(kDepth));
  // Replacing the root destroys the whole chain.
  EXPECT_TRUE(tree.Unserialize(Update(kDepth + 1, {Node(kDepth + 1)}, kDepth + 1)));
  EXPECT_EQ(tree.size(), 1u);
  // Builds the chain once more and leaves it in place, so that the tree's destructor has to take
  // down the full depth as well.
  ASSERT_TRUE(tree.Unserialize(update));
}

TEST(AXTree, BasicsOfAnEmptyTree) {
  AXTree tree;
  EXPECT_EQ(tree.root(), nullptr);
  // 0 is not a node id, and looking it up gives null, just like an id that is not in the tree.
  EXPECT_EQ(tree.GetFromId(0), nullptr);
  EXPECT_EQ(tree.GetFromId(1), nullptr);
  EXPECT_FALSE(tree.HasPaginationSupport());
  // Internal ids count down from -1, a new one per call, and so never meet the positive ids that
  // updates use.
  EXPECT_EQ(tree.GetNextNegativeInternalNodeId(), -1);
  EXPECT_EQ(tree.GetNextNegativeInternalNodeId(), -2);
  EXPECT_EQ(tree.ToString(), "AXTree" + AXTreeData().ToString() + "\n");
  ASSERT_NE(tree.GetLanguageDetectionManager(), nullptr);
  EXPECT_EQ(tree.GetLanguageDetectionManager()->tree(), &tree);

  RecordingObserver observer;
  tree.AddObserver(&observer);
  // Handing the tree the data it already has is no change, so no treeDataChanged may follow.
  tree.UpdateDataForTesting(tree.data());
  EXPECT_TRUE(observer.calls.empty());
  tree.RemoveObserver(&observer);
}

TEST(AXTree, ToStringAndPagination) {
  AXNodeData page = Node(2);
  page.AddBoolAttribute(BoolAttribute::kIsPageBreakingObject, true);
  AXTree tree(Update(1, {Node(1, {2}), page}));
  EXPECT_TRUE(tree.HasPaginationSupport());
  // First a line with the tree's data, then one line per node in pre-order, indented by two spaces
  // for each level below the root.
  EXPECT_EQ(tree.ToString(), "AXTree" + tree.data().ToString() + "\n" + Node(1, {2}).ToString() +
                                 "\n  " + page.ToString() + "\n");
}

TEST(AXTree, UpdateEventDataLivesDuringTheUpdate) {
  AXTree tree(ThreeNodes());
  struct EventReader : AXTreeObserver {
    // Stays without a value if no event data could be read, so a missing pointer can't be mistaken
    // for some default event source.
    std::optional<ax::wirram::EventFrom> seen;
    void OnNodeChanged(AXTree* tree, AXNode*) override {
      if (const AXEvent* event = tree->GetUpdateEventData())
        seen = event->event_from;
    }
  } reader;
  tree.AddObserver(&reader);
  AXTreeUpdate update = Update(1, {Node(3)});
  update.event_from = ax::wirram::EventFrom::kUser;
  ASSERT_TRUE(tree.Unserialize(update));
  EXPECT_EQ(reader.seen, ax::wirram::EventFrom::kUser);
  EXPECT_EQ(tree.GetUpdateEventData(), nullptr);
  tree.RemoveObserver(&reader);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// Sets the process-wide focus rule, which nothing clears; the other tests
// never give their trees a focus, so they are not affected by it.
TEST(AXTreeFocusRule, FocusedNodeCountsAsUnignored) {
  AXNodeData ignored = Node(2);
  ignored.AddState(State::kIgnored);
  AXTreeData focus_on_2;
  focus_on_2.focus_id = 2;
  AXTreeData focus_none;
  // Until the rule is switched on, having the focus makes no difference to an ignored node.
  EXPECT_TRUE(AXTree::ComputeNodeIsIgnored(&focus_on_2, ignored));

  AXTree::SetFocusedNodeShouldNeverBeIgnored();
  EXPECT_FALSE(AXTree::ComputeNodeIsIgnored(&focus_on_2, ignored));
  EXPECT_TRUE(AXTree::ComputeNodeIsIgnored(&focus_none, ignored));
  // Null tree data is allowed and means that no focus is known, so the node's own state decides.
  EXPECT_TRUE(AXTree::ComputeNodeIsIgnored(nullptr, ignored));
  AXNodeData ignored_zero = ignored;
  // Tree data without a focus must not make a node with id 0 look like the focused one.
  ignored_zero.id = 0;
  EXPECT_TRUE(AXTree::ComputeNodeIsIgnored(&focus_none, ignored_zero));

  AXNodeData ignored3 = Node(3);
  ignored3.AddState(State::kIgnored);
  AXTree tree(Update(1, {Node(1, {2, 3}), ignored, ignored3}));
  // Both children are ignored and have no children of their own, so nothing is left to count.
  EXPECT_EQ(tree.root()->GetUnignoredChildCount(), 0u);
  RecordingObserver observer;
  tree.AddObserver(&observer);

  // An update that only moves the focus gets entries for the focused nodes.
  AXTreeUpdate update = Update(1, {});
  update.has_tree_data = true;
  update.tree_data.focus_id = 2;
  ASSERT_TRUE(tree.Unserialize(update)) << tree.GetError();
  // No entry was sent for node 2 and its own data still says ignored. It is treated as changed all
  // the same, because its effective state goes from ignored to unignored with the focus.
  EXPECT_THAT(observer.calls,
              ElementsAre("attributesWillChange 2/2", "ignoredWillChange 2 false true",
                          "treeDataChanged ''>''", "dataChanged 2", "ignoredChanged 2 false",
                          "changed 2", "finished root_changed=false 2:nodeChanged"));
  EXPECT_EQ(tree.root()->GetUnignoredChildCount(), 1u);

  observer.calls.clear();
  update.tree_data.focus_id = 3;
  ASSERT_TRUE(tree.Unserialize(update)) << tree.GetError();
  // Moving the focus from 2 to 3 touches two nodes: 2 falls back to its ignored state and 3 loses
  // it. Both are announced, in id order.
  EXPECT_THAT(observer.calls,
              ElementsAre("attributesWillChange 2/2", "attributesWillChange 3/3",
                          "ignoredWillChange 2 true true", "ignoredWillChange 3 false true",
                          "treeDataChanged ''>''", "dataChanged 2", "ignoredChanged 2 true",
                          "changed 2", "dataChanged 3", "ignoredChanged 3 false", "changed 3",
                          "finished root_changed=false 2:nodeChanged 3:nodeChanged"));
  // The count stays at 1, but the counted child is now 3, which takes index 0 because 2 before it
  // is ignored again.
  EXPECT_EQ(tree.root()->GetUnignoredChildCount(), 1u);
  EXPECT_EQ(tree.GetFromId(3)->GetUnignoredIndexInParent(), 0u);
  tree.RemoveObserver(&observer);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// A failed update leaves each node it touched with data that names the
// children the node really has; otherwise later updates, worked out from the
// data, would be refused or applied against a different structure than the
// one they were checked against.
TEST(AXTreeUpdate, FailedUpdateKeepsChildIdsTrue) {
  AXTree tree(Update(1, {Node(1, {2}), Node(2)}));
  // Node 5 lists 1 and 2, but ends up with no children. Its data arrived naming both, so the list
  // has to be corrected on the way out.
  EXPECT_FALSE(tree.Unserialize(Update(5, {Node(5, {1, 2})})));
  EXPECT_EQ(Shape(tree), "5");
  EXPECT_TRUE(tree.root()->data().child_ids.empty());
  // Checked against 5's real (empty) children, the next update is refused
  // before anything changes, with the dry run's text.
  EXPECT_FALSE(tree.Unserialize(Update(1, {Node(1, {2}), Node(1, {1})})));
  // Only the end is compared, since the text of the earlier failure still stands in front of it.
  EXPECT_THAT(tree.GetError(), testing::EndsWith(
                                   "Node 1 is not marked for destruction, would be reparented to 1"));
  EXPECT_EQ(Shape(tree), "5");

  // A clear whose node never gets its data back.
  AXTree cleared(Update(1, {Node(1, {2}), Node(2, {3}), Node(3)}));
  // The clearing removes 3 and leaves 2 waiting for an entry. The data of 2 still named 3 and has
  // to be emptied to agree with the tree.
  EXPECT_FALSE(cleared.Unserialize(Update(1, {}, /*node_id_to_clear=*/2)));
  EXPECT_EQ(Shape(cleared), "1(2)");
  EXPECT_TRUE(cleared.GetFromId(2)->data().child_ids.empty());
  // Works from the corrected data: 2 has no children, so 4 is simply made new under it.
  EXPECT_TRUE(cleared.Unserialize(Update(1, {Node(2, {4}), Node(4)})));
  EXPECT_EQ(Shape(cleared), "1(2(4))");
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

using ax::wirram::IntListAttribute;

TEST(AXTreeReverseRelations, FollowTheCurrentData) {
  AXNodeData five = Node(5);
  five.AddIntAttribute(IntAttribute::kActivedescendantId, 7);
  five.AddIntAttribute(IntAttribute::kScrollX, 7);  // not a node id
  five.AddIntListAttribute(IntListAttribute::kLabelledbyIds, {7, 8});
  AXNodeData six = Node(6);
  // The 0 inside the list is kept as a target, as the query for 0 below shows. A single int
  // attribute behaves differently: there a 0 means no relation.
  six.AddIntListAttribute(IntListAttribute::kLabelledbyIds, {7, 0});
  AXTree tree(Update(1, {Node(1, {5, 6}), five, six}));

  // The question is asked from the target's side: which nodes name 7 in this attribute. Node 7
  // itself need not be in the tree.
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kActivedescendantId, 7), ElementsAre(5));
  // The value 7 was sent here too, but only attributes that hold node ids are tracked.
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kScrollX, 7), testing::IsEmpty());
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 7), ElementsAre(5, 6));
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 0), ElementsAre(6));
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 8), ElementsAre(5));

  // A value of 0 removes the relation.
  five.AddIntAttribute(IntAttribute::kActivedescendantId, 0);
  // The other relations of 5 are sent again unchanged in |five| and must survive this.
  ASSERT_TRUE(tree.Unserialize(Update(1, {five})));
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kActivedescendantId, 7), testing::IsEmpty());

  // A destroyed source leaves every map.
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(1, {6})})));
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 7), ElementsAre(6));
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 8), testing::IsEmpty());

  // A repeated attribute counts with the value its getter sees, so a later
  // change leaves nothing behind.
  AXNodeData repeated = Node(6);
  repeated.int_attributes = {{IntAttribute::kActivedescendantId, 3},
                             {IntAttribute::kActivedescendantId, 4}};
  ASSERT_TRUE(tree.Unserialize(Update(1, {repeated})));
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kActivedescendantId, 3), testing::IsEmpty());
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kActivedescendantId, 4), ElementsAre(6));
  // Goes from 3 and 4 to 4 alone, which by the getter is no change. If the tree had tracked the 3,
  // or counted 4 anew, the removal in the next update would leave an entry behind.
  repeated.int_attributes = {{IntAttribute::kActivedescendantId, 4}};
  ASSERT_TRUE(tree.Unserialize(Update(1, {repeated})));
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(6)})));
  EXPECT_THAT(tree.GetReverseRelations(IntAttribute::kActivedescendantId, 4), testing::IsEmpty());

  // The reverse maps have to be emptied along with the nodes, or they would name sources that no
  // longer exist.
  tree.Destroy();
  EXPECT_THAT(tree.GetReverseRelations(IntListAttribute::kLabelledbyIds, 7), testing::IsEmpty());
}

TEST(AXTreeReverseRelations, ChildTrees) {
  const AXTreeID child_tree = AXTreeID::CreateNewAXTreeID();
  AXNodeData two = Node(2);
  two.AddChildTreeId(child_tree);
  AXNodeData three = Node(3);
  three.AddChildTreeId(child_tree);
  AXTree tree(Update(1, {Node(1, {2, 3}), two, three}));
  EXPECT_THAT(tree.GetNodeIdsForChildTreeId(child_tree), ElementsAre(2, 3));
  EXPECT_THAT(tree.GetAllChildTreeIds(), ElementsAre(child_tree));

  // Leaving 2 out of the root's list destroys it, and its link to the child tree goes with it.
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(1, {3})})));
  EXPECT_THAT(tree.GetNodeIdsForChildTreeId(child_tree), ElementsAre(3));
  // Here node 3 stays but loses the attribute. As the last holder it also takes the id out of
  // GetAllChildTreeIds().
  ASSERT_TRUE(tree.Unserialize(Update(1, {Node(3)})));
  EXPECT_THAT(tree.GetNodeIdsForChildTreeId(child_tree), testing::IsEmpty());
  EXPECT_THAT(tree.GetAllChildTreeIds(), testing::IsEmpty());
}

// A compact node description for the bounds tables. The members are filled by position and those
// with defaults come last, so a plain node needs only id, children and rect.
struct BoundsSpec {
  int32_t id;
  std::vector<int32_t> children;
  gfx::RectF rect;
  // -1 names no container. The rect is then relative to the root, as the first case shows, where
  // the root's origin of (10, 20) is added to the child's.
  int32_t container = -1;
  std::vector<std::pair<IntAttribute, int32_t>> ints = {};
  bool clips = false;
  float scale = 1;
};

AXNodeData BoundsNode(const BoundsSpec& spec) {
  AXNodeData data = Node(spec.id, spec.children);
  data.relative_bounds.bounds = spec.rect;
  data.relative_bounds.offset_container_id = spec.container;
  for (const auto& [attr, value] : spec.ints)
    data.AddIntAttribute(attr, value);
  if (spec.clips)
    data.AddBoolAttribute(BoolAttribute::kClipsChildren, true);
  // The transform is left unset for a scale of 1, so that unscaled nodes are tested without one
  // and not with an identity transform.
  if (spec.scale != 1) {
    data.relative_bounds.transform = std::make_unique<gfx::Transform>();
    data.relative_bounds.transform->Scale(spec.scale, spec.scale);
  }
  return data;
}

TEST(AXTreeBounds, InTreeCoordinates) {
  const IntAttribute kScrollX = IntAttribute::kScrollX;
  const IntAttribute kScrollY = IntAttribute::kScrollY;
  struct Case {
    const char* name;
    std::vector<BoundsSpec> nodes;  // the first is the root
    int32_t node;
    // Whether the result is cut to clipping ancestors. It does not affect |offscreen|, which is
    // worked out either way.
    bool clip;
    gfx::RectF expected;
    bool offscreen;
  };
  // Numbers behind some rows. With a scale of 2, (5, 5) in a container at (10, 10) becomes (5 +
  // 10) * 2 = 30: the offset is added before the transform. Scrolling by 30 and 40 turns (50, 50)
  // into (20, 10). A node at x 200 in a clipping width of 100 is kept as a strip one unit wide at
  // 99. A node at (5, 5) without a size is stretched to the far edges of 100 by 50, giving 95 by
  // 45.
  const std::vector<Case> cases = {
      {"the root's origin moves its children",
       {{1, {2}, {10, 20, 100, 100}}, {2, {}, {5, 5, 10, 10}}}, 2, true, {15, 25, 10, 10}, false},
      {"nested offset containers",
       {{1, {2}, {0, 0, 800, 600}}, {2, {3}, {100, 100, 200, 200}}, {3, {}, {10, 10, 5, 5}, 2}},
       3, true, {110, 110, 5, 5}, false},
      {"a container's transform maps what it contains",
       {{1, {2}, {0, 0, 800, 600}}, {2, {3}, {10, 10, 100, 100}, -1, {}, false, 2},
        {3, {}, {5, 5, 10, 10}, 2}},
       3, true, {30, 30, 20, 20}, false},
      {"a container scrolled both ways",
       {{1, {2}, {0, 0, 800, 600}},
        {2, {3}, {0, 0, 100, 100}, -1, {{kScrollX, 30}, {kScrollY, 40}}},
        {3, {}, {50, 50, 10, 10}, 2}},
       3, true, {20, 10, 10, 10}, false},
      {"scrolled one way only: no scrolling",
       {{1, {2}, {0, 0, 800, 600}}, {2, {3}, {0, 0, 100, 100}, -1, {{kScrollX, 30}}},
        {3, {}, {50, 50, 10, 10}, 2}},
       3, true, {50, 50, 10, 10}, false},
      {"past the right of a clipping container: a sliver at its edge",
       {{1, {2}, {0, 0, 100, 100}, -1, {}, true}, {2, {}, {200, 0, 10, 10}}}, 2, true,
       {99, 0, 1, 10}, true},
      {"past the right, not clipped: offscreen all the same",
       {{1, {2}, {0, 0, 100, 100}, -1, {}, true}, {2, {}, {200, 0, 10, 10}}}, 2, false,
       {200, 0, 10, 10}, true},
      {"past the left and the bottom",
       {{1, {2}, {0, 0, 100, 100}, -1, {}, true}, {2, {}, {-20, 150, 10, 10}}}, 2, true,
       {0, 99, 1, 1}, true},
      {"partly inside a clipping container",
       {{1, {2}, {0, 0, 100, 100}, -1, {}, true}, {2, {}, {90, 0, 20, 10}}}, 2, true,
       {90, 0, 10, 10}, false},
      {"outside a container that does not clip",
       {{1, {2}, {0, 0, 100, 100}}, {2, {}, {200, 0, 10, 10}}}, 2, true, {200, 0, 10, 10},
       false},
      {"no size: the union of the children",
       {{1, {2}, {0, 0, 100, 100}}, {2, {3, 4}, {10, 10, 0, 0}}, {3, {}, {10, 10, 5, 5}},
        {4, {}, {20, 20, 5, 5}}},
       2, true, {10, 10, 15, 15}, false},
      {"no size, no children: up to the ancestor's far edges",
       {{1, {2}, {0, 0, 100, 50}}, {2, {}, {5, 5, 0, 0}}}, 2, true, {5, 5, 95, 45}, true},
      {"no size at the origin: the ancestor's bounds",
       {{1, {2}, {0, 0, 100, 50}}, {2, {}, {0, 0, 0, 0}}}, 2, true, {0, 0, 100, 50}, true},
      {"the container is the node itself",
       {{1, {2}, {0, 0, 100, 50}}, {2, {}, {7, 7, 3, 3}, 2}}, 2, true, {7, 7, 3, 3}, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    AXTreeUpdate update;
    // Relies on the root being the first spec of each case.
    update.root_id = test.nodes.front().id;
    for (const BoundsSpec& spec : test.nodes)
      update.nodes.push_back(BoundsNode(spec));
    AXTree tree(update);
    bool offscreen = false;
    EXPECT_EQ(tree.GetTreeBounds(tree.GetFromId(test.node), &offscreen, test.clip),
              test.expected);
    EXPECT_EQ(offscreen, test.offscreen);
  }
}

TEST(AXTreeBounds, RelativeRectsAndContainerCycles) {
  AXTree tree(Update(1, {BoundsNode({1, {2}, {0, 0, 800, 600}}),
                         BoundsNode({2, {3}, {10, 10, 100, 100}, -1, {}, false, 2}),
                         BoundsNode({3, {}, {5, 5, 10, 10}, 2})}));
  // The node's own origin and transform apply to a rect given in its coordinates: (1 + 10) * 2 =
  // 22, and the size of 2 doubles to 4.
  EXPECT_EQ(tree.RelativeToTreeBounds(tree.GetFromId(2), gfx::RectF(1, 1, 2, 2)),
            gfx::RectF(22, 22, 4, 4));
  // Skipping offsets applies only the node's own transform.
  EXPECT_EQ(tree.RelativeToTreeBounds(tree.GetFromId(2), gfx::RectF(1, 1, 2, 2), nullptr, true,
                                      /*skip_container_offset=*/true),
            gfx::RectF(2, 2, 4, 4));

  // Offset containers that name each other end the walk.
  AXTree cycle(Update(1, {BoundsNode({1, {2, 3}, {0, 0, 800, 600}}),
                          BoundsNode({2, {}, {10, 0, 10, 10}, 3}),
                          BoundsNode({3, {}, {0, 10, 10, 10}, 2})}));
  // The main point is that the call returns at all. The origin depends on where the walk round the
  // cycle ends, so only the size is checked.
  EXPECT_EQ(cycle.GetTreeBounds(cycle.GetFromId(2)).size(), gfx::SizeF(10, 10));
}

// The unignored children of |node| as a recount finds them: through ignored
// children, in order.
void CollectUnignoredChildren(const AXNode* node, std::vector<const AXNode*>* out) {
  // An ignored child puts its own unignored children in its place: for 2, ignored 3 with child 4,
  // and 5, the result is 2, 4, 5.
  for (const AXNode* child : node->children()) {
    if (child->IsIgnored())
      CollectUnignoredChildren(child, out);
    else
      out->push_back(child);
  }
}

// Checks every node's cached unignored child count and each unignored
// child's index against a recount from scratch.
void ExpectUnignoredValuesRecounted(const AXNode* node) {
  std::vector<const AXNode*> unignored;
  CollectUnignoredChildren(node, &unignored);
  EXPECT_EQ(node->GetUnignoredChildCount(), unignored.size()) << "node " << node->id();
  // Indexes are counted from the nearest unignored ancestor. Seen from an ignored node they would
  // be off: in 1(2 3(4)) with 3 ignored, 4 has index 1 although it is the first one found below 3.
  if (!node->IsIgnored()) {
    for (size_t i = 0; i < unignored.size(); ++i)
      EXPECT_EQ(unignored[i]->GetUnignoredIndexInParent(), i) << "node " << unignored[i]->id();
  }
  for (const AXNode* child : node->children())
    ExpectUnignoredValuesRecounted(child);
}

// Random updates that flip ignored states, drop children and add new ones,
// in one update or several: the cached unignored counts and indexes always
// match a recount, and the tree has the shape the updates describe.
TEST(AXTreeTest, UnignoredValuesMatchRecountAfterRandomUpdates) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // The sequence of std::mt19937 is fixed by the standard, and the draws here use a plain
    // modulo, so the seed in a failure message is enough to repeat the run.
    std::mt19937 random(seed);
    struct ModelNode {
      std::vector<int32_t> children;
      bool ignored = false;
    };
    // The expected tree, kept apart from the real one and changed by simple rules. Being an
    // ordered map, it also makes random_node() give the same node for the same draw.
    std::map<int32_t, ModelNode> model{{1, {}}};
    // Ids are never used twice, so a new node can't be mistaken for one that was dropped earlier.
    int32_t next_id = 2;
    auto data_of = [&](int32_t id) {
      AXNodeData data = Node(id, model[id].children);
      if (model[id].ignored)
        data.AddState(State::kIgnored);
      return data;
    };
    auto remove_subtree = [&](int32_t id) {
      std::vector<int32_t> stack{id};
      while (!stack.empty()) {
        const int32_t current = stack.back();
        stack.pop_back();
        // The children have to be copied to the stack before the erase, which destroys the list
        // they are read from.
        stack.insert(stack.end(), model[current].children.begin(), model[current].children.end());
        model.erase(current);
      }
    };
    auto random_node = [&] {
      auto it = model.begin();
      std::advance(it, random() % model.size());
      return it->first;
    };
    // The lambda gets itself as an argument so that it can recurse. It writes the same format as
    // Shape(), which allows the two strings to be compared directly.
    auto model_shape = [&](auto&& self, int32_t id) -> std::string {
      std::string result = std::to_string(id);
      const std::vector<int32_t>& children = model[id].children;
      if (children.empty())
        return result;
      result += "(";
      for (size_t i = 0; i < children.size(); ++i)
        result += (i ? " " : "") + self(self, children[i]);
      return result + ")";
    };

    AXTree tree(Update(1, {data_of(1)}));
    for (int step = 0; step < 30; ++step) {
      std::vector<int32_t> listed;
      std::vector<int32_t> fresh;
      if (random() % 3 != 0) {
        // New children list for one node: some kept in order, some added.
        const int32_t parent = random_node();
        std::vector<int32_t> kept;
        for (int32_t child : model[parent].children) {
          if (random() % 4 == 0)
            remove_subtree(child);
          else
            kept.push_back(child);
        }
        for (int added = static_cast<int>(random() % 4); added > 0; --added) {
          const int32_t id = next_id++;
          // The position is drawn from 0 to size() inclusive, so a new child may come first, in
          // between or last.
          kept.insert(kept.begin() + static_cast<ptrdiff_t>(random() % (kept.size() + 1)), id);
          model[id].ignored = random() % 2 == 0;
          fresh.push_back(id);
        }
        model[parent].children = kept;
        listed.push_back(parent);
      }
      for (int flips = static_cast<int>(random() % 3); flips > 0; --flips) {
        const int32_t id = random_node();
        // An ignored root has no unignored ancestor to count for it.
        if (id == 1 || std::find(fresh.begin(), fresh.end(), id) != fresh.end() ||
            std::find(listed.begin(), listed.end(), id) != listed.end())
          continue;
        model[id].ignored = !model[id].ignored;
        // The check above skips ids that already have an entry coming, so no id is listed twice in
        // an update.
        listed.push_back(id);
      }
      // New nodes go last: their parent's entry has to be seen first, or their own entries would
      // be for nodes unknown to the tree.
      listed.insert(listed.end(), fresh.begin(), fresh.end());
      std::vector<AXNodeData> nodes;
      // The data is built only now, after all changes to the model, so that each entry carries the
      // final child list and ignored state.
      for (int32_t id : listed)
        nodes.push_back(data_of(id));
      ASSERT_TRUE(tree.Unserialize(Update(1, nodes))) << tree.GetError();
      ASSERT_EQ(Shape(tree.root()), model_shape(model_shape, 1)) << "seed " << seed;
      ExpectUnignoredValuesRecounted(tree.root());
      // The checks in the helper don't end the test, so this stops at the first bad step and keeps
      // later steps from burying it in failures that follow from it.
      if (HasFailure())
        return;
    }
  }
}


// Records the data handed to the data notifications in full.
class DataRecordingObserver : public RecordingObserver {
 public:
  void OnNodeAttributesWillChange(AXTree*, const AXNodeData& old_data,
                                  const AXNodeData& new_data) override {
    calls.push_back("attributesWillChange " + old_data.ToString() + " > " + new_data.ToString());
  }
  void OnNodeDataChanged(AXTree*, const AXNodeData& old_data,
                         const AXNodeData& new_data) override {
    calls.push_back("dataChanged " + old_data.ToString() + " > " + new_data.ToString());
  }
};

// Two trees given the same updates, one of them without the shortcut that
// gives nodes made by a parent's entry the data of their own entry right
// away. Apply() checks that both end exactly alike: results, errors, every
// node's data, unignored count and index, the reverse relations, the child
// trees, the crash key with the tree, and every notification with its data.
class PresetComparison {
 public:
  // Apply() compares single nodes and reverse relations for ids 0 to 7 only. Updates should stay
  // in that range to get the full check.
  static constexpr int32_t kMaxId = 7;

  PresetComparison() {
    // Index 1 is the tree without the shortcut, index 0 the one with the default behavior.
    trees_[1].set_preset_node_data_for_testing(false);
    for (int i = 0; i < 2; ++i)
      trees_[i].AddObserver(&observers_[i]);
  }
  ~PresetComparison() {
    for (int i = 0; i < 2; ++i)
      trees_[i].RemoveObserver(&observers_[i]);
  }

  const AXTree& tree() const { return trees_[0]; }
  const std::string& child_tree(int index) const { return child_trees_[index]; }

  // The result, which both trees share.
  bool Apply(const AXTreeUpdate& update) {
    bool results[2];
    std::string tree_keys[2];
    for (int i = 0; i < 2; ++i) {
      // Both trees write the same crash keys. Clearing them before each run and copying the value
      // right after keeps one tree's text from being taken for the other's.
      base::debug::ClearAllCrashKeysForTesting();
      results[i] = trees_[i].Unserialize(update);
      tree_keys[i] = base::debug::GetCrashKeyValue("ax_tree");
    }
    SCOPED_TRACE(update.ToString());
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(tree_keys[0], tree_keys[1]);
    EXPECT_EQ(trees_[0].GetError(), trees_[1].GetError());
    EXPECT_EQ(trees_[0].ToString(), trees_[1].ToString());
    for (int32_t id = 0; id <= kMaxId; ++id) {
      const AXNode* nodes[2] = {trees_[0].GetFromId(id), trees_[1].GetFromId(id)};
      // Compares presence first, so a node found in only one tree is reported and the checks below
      // never follow a null pointer.
      EXPECT_EQ(nodes[0] == nullptr, nodes[1] == nullptr) << "node " << id;
      if (nodes[0] && nodes[1]) {
        EXPECT_EQ(nodes[0]->data().ToString(), nodes[1]->data().ToString());
        EXPECT_EQ(nodes[0]->GetUnignoredChildCount(), nodes[1]->GetUnignoredChildCount());
        EXPECT_EQ(nodes[0]->GetUnignoredIndexInParent(), nodes[1]->GetUnignoredIndexInParent())
            << "node " << id;
      }
      EXPECT_EQ(trees_[0].GetReverseRelations(IntAttribute::kActivedescendantId, id),
                trees_[1].GetReverseRelations(IntAttribute::kActivedescendantId, id));
      EXPECT_EQ(trees_[0].GetReverseRelations(ax::wirram::IntListAttribute::kControlsIds, id),
                trees_[1].GetReverseRelations(ax::wirram::IntListAttribute::kControlsIds, id));
    }
    for (const std::string& child_tree : child_trees_) {
      const AXTreeID tree_id = AXTreeID::FromString(child_tree);
      EXPECT_EQ(trees_[0].GetNodeIdsForChildTreeId(tree_id),
                trees_[1].GetNodeIdsForChildTreeId(tree_id));
    }
    EXPECT_EQ(observers_[0].calls, observers_[1].calls);
    // An update refused by the dry run notifies nobody, so recorded calls together with a failure
    // mean that it failed while being applied.
    if (!results[0] && !observers_[0].calls.empty())
      ++failures_after_dry_run_;
    // Both lists start empty for the next update, so a difference is reported with the update that
    // caused it.
    observers_[0].calls.clear();
    observers_[1].calls.clear();
    return results[0];
  }

  int failures_after_dry_run() const { return failures_after_dry_run_; }

 private:
  // Made once per comparison and kept as text, so that both trees get the very same ids in their
  // updates.
  const std::string child_trees_[2] = {AXTreeID::CreateNewAXTreeID().ToString(),
                                       AXTreeID::CreateNewAXTreeID().ToString()};
  // Declared before the trees and therefore destroyed after them, so the trees never outlive the
  // observers they were given.
  DataRecordingObserver observers_[2];
  AXTree trees_[2];
  int failures_after_dry_run_ = 0;
};

AXNodeData Named(int32_t id, const std::string& name, std::vector<int32_t> child_ids = {}) {
  // Role and name both differ from a bare Node(), so it shows in a node's text whether its entry
  // has been applied.
  AXNodeData data = Node(id, std::move(child_ids), Role::kStaticText);
  data.SetName(name);
  return data;
}

TEST(AXTreeUpdate, PresetNodeDataChangesNothingInTheTrickyCases) {
  PresetComparison compare;
  ASSERT_TRUE(compare.Apply(Update(1, {Node(1, {2}), Node(2)})));
  AXNodeData related = Named(3, "b");
  // Adds a reverse relation and, below, a child tree. These are kept outside the node, where data
  // applied twice or too early would leave traces.
  related.AddIntAttribute(IntAttribute::kActivedescendantId, 2);
  related.AddStringAttribute(StringAttribute::kChildTreeId, compare.child_tree(0));
  // Made, dropped before its entry and made again: announced with the data
  // of a node just made, not its entry's.
  EXPECT_TRUE(compare.Apply(
      Update(1, {Node(1, {2, 3}), Node(1, {2}), Node(1, {2, 3}), related})));
  // Listed twice: the first entry is applied over a node just made.
  EXPECT_TRUE(compare.Apply(Update(1, {Node(1, {2, 3, 4}), Named(4, "a"), related, Named(4, "c")})));
  // The update stops at a child claimed by another parent, before the
  // entries of the nodes made so far: those stay as they were made.
  AXNodeData late = Named(6, "late");
  // If the data of this entry were left in node 6 when the update stops, its relation to 3 would
  // show in only one of the two trees.
  late.AddIntAttribute(IntAttribute::kActivedescendantId, 3);
  EXPECT_FALSE(compare.Apply(Update(5, {Node(5, {6, 1}), late})));

  // A node moved under another gets a new leaf, which starts a subtree.
  PresetComparison moved;
  ASSERT_TRUE(moved.Apply(Update(1, {Node(1, {2, 3}), Node(2), Node(3)})));
  EXPECT_TRUE(moved.Apply(Update(1, {Node(1, {3}), Node(3, {2}), Node(2, {4}), Named(4, "d")})));

  // Children numbered as they are made, each among unignored siblings. A
  // leaf whose first entry comes before the one it was made with.
  AXNodeData hidden = Named(3, "h");
  // The ignored 3 sits between its siblings, so the unignored indexes skip it: 2 gets 0, 4 gets 1
  // and 5 gets 2.
  hidden.AddState(State::kIgnored);
  PresetComparison twice;
  EXPECT_TRUE(twice.Apply(Update(
      1, {Node(1, {2, 3, 4, 5}), Named(5, "a"), Named(2, "b"), hidden, Named(4, "c"),
          Named(5, "d")})));
  // A later entry of the parent hides it, so nothing numbers them again.
  PresetComparison hidden_root;
  AXNodeData hidden_parent = Node(1, {2, 4, 5});
  hidden_parent.AddState(State::kIgnored);
  EXPECT_TRUE(hidden_root.Apply(
      Update(1, {Node(1, {2, 4, 5}), Named(2, "a"), Named(4, "b"), Named(5, "c"), hidden_parent})));
  // The update fails after their entries: a child that never gets one.
  PresetComparison failed;
  ASSERT_TRUE(failed.Apply(Update(1, {Node(1)})));
  // 7 is listed by 6 but never gets an entry, so the update fails at its end, when the entries of
  // 3, 4 and 5 are already applied.
  EXPECT_FALSE(failed.Apply(Update(
      1, {Node(1, {2, 6}), Node(2, {3, 4, 5}), hidden, Named(4, "a"), Named(5, "b"),
          Node(6, {7})})));
  EXPECT_FALSE(failed.Apply(
      Update(1, {Node(1, {2, 3, 4, 6}), Named(2, "a"), Named(3, "b"), Named(4, "c"),
                 Node(6, {7})})));
  // Or before them, at a child claimed by another parent.
  PresetComparison stopped;
  ASSERT_TRUE(stopped.Apply(Update(1, {Node(1)})));
  EXPECT_FALSE(stopped.Apply(Update(5, {Node(5, {6, 7, 1}), Named(6, "a"), Named(7, "b")})));
}

// The same over random updates of a few ids: entries listed twice, children
// that never get an entry, nodes dropped and made again, roots replaced and
// cleared, reverse relations and child trees. Seed 419 also runs: it is the
// first to apply an earlier entry of a reparented node over the data preset
// for its last one.
TEST(AXTreeUpdate, PresetNodeDataChangesNothingOverRandomUpdates) {
  constexpr int32_t kMaxId = PresetComparison::kMaxId;
  // Summed over all seeds to prove that the random updates reach the late failures, and are not
  // just accepted or refused up front.
  int failures_after_dry_run = 0;
  std::vector<uint32_t> seeds(150);
  std::iota(seeds.begin(), seeds.end(), 1u);
  seeds.push_back(419);
  for (uint32_t seed : seeds) {
    std::mt19937 random(seed);
    PresetComparison compare;
    // Gives 0 to n - 1. |n| must not be 0, as that would be a division by zero.
    auto pick = [&](uint32_t n) { return static_cast<int32_t>(random() % n); };
    auto random_entry = [&](int32_t id) {
      AXNodeData data = Node(id, {}, pick(4) == 0 ? Role::kStaticText : Role::kGenericContainer);
      // Picks about one in five of the other ids without looking at the tree. Many entries thus
      // claim nodes that belong elsewhere, which is what makes updates fail in varied ways.
      for (int32_t child = 1; child <= kMaxId; ++child) {
        if (child != id && pick(5) == 0)
          data.child_ids.push_back(child);
      }
      // The order std::shuffle gives for a seed is up to the standard library, so a failing seed
      // repeats with the same one.
      std::shuffle(data.child_ids.begin(), data.child_ids.end(), random);
      if (pick(3) == 0)
        data.AddIntAttribute(IntAttribute::kActivedescendantId, 1 + pick(kMaxId));
      if (pick(3) == 0) {
        data.AddIntListAttribute(ax::wirram::IntListAttribute::kControlsIds,
                                 {1 + pick(kMaxId), 1 + pick(kMaxId)});
      }
      if (pick(4) == 0)
        data.AddStringAttribute(StringAttribute::kChildTreeId, compare.child_tree(pick(2)));
      if (pick(2) == 0)
        data.SetName("n" + std::to_string(pick(3)));
      if (pick(4) == 0)
        data.AddState(State::kIgnored);
      return data;
    };
    for (int step = 0; step < 12; ++step) {
      const AXTree& tree = compare.tree();
      AXTreeUpdate update;
      // Keeps the current root in three steps out of four. Otherwise, or with no root yet, any id
      // is drawn, which may be the current root or a node from deep inside the tree.
      update.root_id = tree.root() && pick(4) != 0 ? tree.root()->id() : 1 + pick(kMaxId);
      if (pick(6) == 0)
        update.node_id_to_clear = 1 + pick(kMaxId);
      // The root's entry first, then a few more, mostly of nodes in the tree
      // or listed as children before; an id may come twice.
      update.nodes.push_back(random_entry(update.root_id));
      for (int count = pick(6); count > 0; --count) {
        std::vector<int32_t> known;
        for (int32_t id = 1; id <= kMaxId; ++id) {
          if (tree.GetFromId(id))
            known.push_back(id);
        }
        // Includes children listed by the entries drawn so far, so nodes new in this update often
        // get the entry they need.
        for (const AXNodeData& entry : update.nodes)
          known.insert(known.end(), entry.child_ids.begin(), entry.child_ids.end());
        // The test for an empty list comes first and keeps pick() from being called with 0.
        const int32_t id =
            known.empty() || pick(4) == 0
                ? 1 + pick(kMaxId)
                : known[static_cast<size_t>(pick(static_cast<uint32_t>(known.size())))];
        update.nodes.push_back(random_entry(id));
      }
      if (pick(3) == 0)
        std::shuffle(update.nodes.begin() + 1, update.nodes.end(), random);
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
      // The result is not looked at: a refused update is as good a case as an accepted one, as
      // long as both trees agree.
      compare.Apply(update);
      if (HasFailure())
        return;
    }
    failures_after_dry_run += compare.failures_after_dry_run();
  }
  // Failures while applying, which leave nodes made with their data unused,
  // are among the cases.
  EXPECT_GT(failures_after_dry_run, 0);
}

}  // namespace
}  // namespace ui

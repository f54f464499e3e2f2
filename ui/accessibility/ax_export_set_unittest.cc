// Built against the shared library rather than the core: a consumer can
// build a tree, observe it and read the failure of a refused update, detect
// the languages of its text and serialise it.

#include <gtest/gtest.h>

#include "ax_base/ax_switches.h"
#include "base/pickle.h"
#include "base/test/scoped_feature_list.h"
#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_param_traits.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"
#include "ui/accessibility/ax_tree_update_state.h"

namespace ui {
namespace {

// Counts finished updates, so a test can tell how many notifications one Unserialize call sends.
struct CountingObserver : AXTreeObserver {
  int finished = 0;
  void OnAtomicUpdateFinished(AXTree*, bool, const std::vector<Change>&) override { ++finished; }
};

TEST(AccessibilityCoreExports, TreeThroughTheSharedLibrary) {
  AXTreeUpdate update;
  update.root_id = 1;
  update.nodes.resize(2);
  update.nodes[0].id = 1;
  update.nodes[0].child_ids = {2};
  update.nodes[1].id = 2;

  AXTree tree;
  CountingObserver observer;
  tree.AddObserver(&observer);
  ASSERT_TRUE(tree.Unserialize(update));
  // One notification covers the whole update, although it creates two nodes.
  EXPECT_EQ(observer.finished, 1);
  EXPECT_EQ(tree.GetFromId(2)->parent(), tree.root());
  EXPECT_EQ(tree.GetLanguageDetectionManager()->tree(), &tree);

  // Node 2 now names itself as its child while node 1 still lists it too. That would give it a
  // second parent, so the update is refused and the error names 2 both as the moved node and as
  // the new parent.
  update.nodes[1].child_ids = {2};
  EXPECT_FALSE(tree.Unserialize(update));
  EXPECT_EQ(tree.GetError(), "Node 2 is not marked for destruction, would be reparented to 2");
  tree.RemoveObserver(&observer);
}

TEST(AccessibilityCoreExports, DetectAndSerialiseThroughTheSharedLibrary) {
  base::test::ScopedFeatureList features;
  // Detection and labelling both return early unless the feature or a switch is on; without this
  // line node 2 would get no language info.
  features.InitAndEnableFeature(features::kEnableAccessibilityLanguageDetection);
  AXTreeUpdate update;
  update.root_id = 1;
  update.nodes.resize(2);
  update.nodes[0].id = 1;
  update.nodes[0].role = ax::wirram::Role::kRootWebArea;
  update.nodes[0].child_ids = {2};
  update.nodes[1].id = 2;
  // Detection reads the name of static text nodes only, so the role matters as much as the text.
  update.nodes[1].role = ax::wirram::Role::kStaticText;
  update.nodes[1].SetName(
      "Le comité se réunira de nouveau la semaine prochaine pour discuter du nouveau budget, "
      "et tous les habitants sont invités à venir poser leurs questions sur les projets.");
  AXTree tree(update);
  tree.GetLanguageDetectionManager()->DetectLanguages();
  // Labelling needs the candidates and scores that detection leaves behind, so the order is fixed.
  // With a single text in the tree, its first candidate scores 3 and is bound to rank among the
  // top languages.
  tree.GetLanguageDetectionManager()->LabelLanguages();
  ASSERT_TRUE(tree.GetFromId(2)->GetLanguageInfo());
  EXPECT_EQ(tree.GetFromId(2)->GetLanguageInfo()->language, "fr");

  // The tree's nodes, pickled and read back, rebuild the same tree.
  AXTreeUpdate out;
  out.root_id = 1;
  out.nodes = {tree.GetFromId(1)->data(), tree.GetFromId(2)->data()};
  base::Pickle pickle;
  IPC::WriteParam(&pickle, out);
  base::PickleIterator iter(pickle);
  AXTreeUpdate read;
  ASSERT_TRUE(IPC::ReadParam(&pickle, &iter, &read));
  AXTree copy(read);
  ASSERT_TRUE(copy.GetFromId(2));
  EXPECT_EQ(copy.GetFromId(2)->data().GetStringAttribute(ax::wirram::StringAttribute::kName),
            update.nodes[1].GetStringAttribute(ax::wirram::StringAttribute::kName));
  // The parent was never written as a field of its own here; it follows from the child_ids of node
  // 1.
  EXPECT_EQ(copy.GetFromId(2)->parent(), copy.root());
}

}  // namespace
}  // namespace ui

// Built against the shared library rather than the core: a consumer can
// build a tree, observe it and read the failure of a refused update.

#include <gtest/gtest.h>

#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_observer.h"
#include "ui/accessibility/ax_tree_update_state.h"

namespace ui {
namespace {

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
  EXPECT_EQ(observer.finished, 1);
  EXPECT_EQ(tree.GetFromId(2)->parent(), tree.root());
  EXPECT_EQ(tree.GetLanguageDetectionManager()->tree(), &tree);

  update.nodes[1].child_ids = {2};
  EXPECT_FALSE(tree.Unserialize(update));
  EXPECT_EQ(tree.GetError(), "Node 2 is not marked for destruction, would be reparented to 2");
  tree.RemoveObserver(&observer);
}

}  // namespace
}  // namespace ui

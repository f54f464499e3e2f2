#ifndef UI_ACCESSIBILITY_AX_DUMMY_TREE_MANAGER_H_
#define UI_ACCESSIBILITY_AX_DUMMY_TREE_MANAGER_H_

#include <memory>

#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

// A tree manager without a platform: it can be moved and given another
// tree. Only the manager that holds a tree observes it.
class AX_EXPORT AXDummyTreeManager : public AXTreeManager {
 public:
  AXDummyTreeManager();
  explicit AXDummyTreeManager(std::unique_ptr<AXTree> tree);
  AXDummyTreeManager(const AXDummyTreeManager&) = delete;
  AXDummyTreeManager& operator=(const AXDummyTreeManager&) = delete;
  AXDummyTreeManager(AXDummyTreeManager&& other);
  AXDummyTreeManager& operator=(AXDummyTreeManager&& other);
  ~AXDummyTreeManager() override;

  // Replaces (and destroys) the current tree; registers under the new
  // tree's id.
  void SetTree(std::unique_ptr<AXTree> tree);
  void DestroyTree();
  AXTree* GetTree() const { return ax_tree_.get(); }

  // The first node, by ascending id, of the parent tree that names this tree
  // as its child tree.
  AXNode* GetParentNodeFromParentTree() const override;

 private:
  // Takes |other|'s tree, leaving |other| without tree, registration or
  // observation.
  std::unique_ptr<AXTree> TakeTree(AXDummyTreeManager& other);
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_DUMMY_TREE_MANAGER_H_

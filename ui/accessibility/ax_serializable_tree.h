#ifndef UI_ACCESSIBILITY_AX_SERIALIZABLE_TREE_H_
#define UI_ACCESSIBILITY_AX_SERIALIZABLE_TREE_H_

#include <memory>
#include <string>
#include <vector>

#include "ax_base/ax_tree_update.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_source.h"

namespace ui {

class AXNode;

// The source view of one tree; it must not outlive the tree.
class AX_EXPORT AXTreeSourceAdapter : public AXTreeSource<const AXNode*> {
 public:
  explicit AXTreeSourceAdapter(AXTree* tree);
  AXTreeSourceAdapter(const AXTreeSourceAdapter&) = delete;
  AXTreeSourceAdapter& operator=(const AXTreeSourceAdapter&) = delete;
  ~AXTreeSourceAdapter() override;

  bool GetTreeData(AXTreeData* data) const override;
  const AXNode* GetRoot() const override;
  const AXNode* GetFromId(int32_t id) const override;
  int32_t GetId(const AXNode* node) const override;
  void GetChildren(const AXNode* node, std::vector<const AXNode*>* out_children) const override;
  const AXNode* GetParent(const AXNode* node) const override;
  bool IsValid(const AXNode* node) const override;
  bool IsIgnored(const AXNode* node) const override;
  bool IsEqual(const AXNode* node1, const AXNode* node2) const override;
  const AXNode* GetNull() const override;
  void SerializeNode(const AXNode* node, AXNodeData* out_data) const override;

 private:
  AXTree* const tree_;
};

// A tree that hands out a source view of itself to a serializer.
class AX_EXPORT AXSerializableTree : public AXTree {
 public:
  AXSerializableTree();
  explicit AXSerializableTree(const AXTreeUpdate& initial_state);
  ~AXSerializableTree() override;

  // A new source over this tree, valid while the tree lives.
  virtual std::unique_ptr<AXTreeSource<const AXNode*>> CreateTreeSource();
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_SERIALIZABLE_TREE_H_

#ifndef UI_ACCESSIBILITY_AX_TREE_MANAGER_BASE_H_
#define UI_ACCESSIBILITY_AX_TREE_MANAGER_BASE_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

class AXNode;
class AXTree;

// A movable tree owner without events, registered in its own process-wide
// map exactly while it holds a tree with a known id. Attaches and detaches
// child trees by applying small updates to both trees.
class AX_EXPORT AXTreeManagerBase {
 public:
  using ManagerMap = std::unordered_map<AXTreeID, AXTreeManagerBase*, AXTreeIDHash>;

  static ManagerMap& GetTreeManagerMapInstance();
  static AXTreeManagerBase* GetManager(const AXTreeID& tree_id);
  static AXNode* GetNodeFromTree(const AXTreeID& tree_id, int32_t node_id);

  AXTreeManagerBase();
  // A tree with the unknown id is destroyed; the manager then holds none.
  explicit AXTreeManagerBase(std::unique_ptr<AXTree> tree);
  explicit AXTreeManagerBase(const AXTreeUpdate& initial_state);
  AXTreeManagerBase(const AXTreeManagerBase&) = delete;
  AXTreeManagerBase& operator=(const AXTreeManagerBase&) = delete;
  AXTreeManagerBase(AXTreeManagerBase&& other);
  AXTreeManagerBase& operator=(AXTreeManagerBase&& other);
  virtual ~AXTreeManagerBase();

  AXTreeID GetTreeID() const;
  AXTree* GetTree() const { return tree_.get(); }
  AXNode* GetNode(int32_t node_id) const;
  AXNode* GetRoot() const;
  AXTreeID GetParentTreeID() const;
  const AXTreeData& GetTreeData() const;

  // Unregisters and hands the tree to the caller.
  std::unique_ptr<AXTree> ReleaseTree();
  // Replaces the tree and returns the previous one; a null tree changes
  // nothing, a tree with the unknown id is destroyed.
  std::unique_ptr<AXTree> SetTree(std::unique_ptr<AXTree> tree);
  std::unique_ptr<AXTree> SetTree(const AXTreeUpdate& initial_state);
  AXTreeUpdate SnapshotTree() const;
  bool ApplyTreeUpdate(const AXTreeUpdate& update);

  // The root of the tree hosted by the node, or null.
  AXNode* GetRootOfChildTree(int32_t host_node_id) const;
  AXNode* GetRootOfChildTree(const AXNode& host_node) const;
  // The node of the parent tree hosting this tree (the smallest id when
  // several claim it), or null.
  AXNode* GetHostNode() const;

  // Links |child_manager|'s tree below the leaf |host_node| of this tree.
  bool AttachChildTree(int32_t host_node_id, AXTreeManagerBase& child_manager);
  bool AttachChildTree(const AXNode& host_node, AXTreeManagerBase& child_manager);
  std::optional<AXTreeManagerBase> AttachChildTree(int32_t host_node_id,
                                                   const AXTreeUpdate& initial_state);
  std::optional<AXTreeManagerBase> AttachChildTree(const AXNode& host_node,
                                                   const AXTreeUpdate& initial_state);
  // Undoes both links; the child manager stays registered with its tree.
  AXTreeManagerBase* DetachChildTree(int32_t host_node_id);
  AXTreeManagerBase* DetachChildTree(const AXNode& host_node);

 private:
  void Register();
  void Unregister();

  std::unique_ptr<AXTree> tree_;
  // The id this manager is registered under, while it is.
  AXTreeID registered_id_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_MANAGER_BASE_H_

/*
 * Lets other code react to an AXTree as it changes. The operations have empty bodies, so a
 * subclass overrides just those it needs. Changes arrive one at a time through the per-node and
 * per-attribute operations; the closing operation then hands over a list that pairs nodes with the
 * kind of their change, for observers that would rather handle an update as a whole.
 */
#ifndef UI_ACCESSIBILITY_AX_TREE_OBSERVER_H_
#define UI_ACCESSIBILITY_AX_TREE_OBSERVER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ax_base/ax_tree_id.h"
#include "base/observer_list_types.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

// Forward declarations are enough here, because the operations take these types by pointer or
// reference and their empty bodies do not look inside. AXTreeID is passed by value and therefore
// needs its full header.
class AXNode;
class AXNodeData;
class AXTree;
struct AXTreeData;

// Follows the changes of an AXTree. While an update is applied the tree calls
// the "will" operations on its old structure, then, on the new structure, the
// per-node and per-attribute operations, and last OnAtomicUpdateFinished.
// An observer must leave every tree it observes before it is destroyed.
class AX_EXPORT AXTreeObserver : public base::CheckedObserver {
 public:
  AXTreeObserver();
  ~AXTreeObserver() override;

  // The coming ignored state is passed as an argument because the tree still has its old structure
  // at this point. OnIgnoredChanged is the counterpart after the switch.
  virtual void OnIgnoredWillChange(AXTree* tree, AXNode* node, bool is_ignored_new_value,
                                   bool is_changing_unignored_parents_children) {}
  // No node is passed; an observer finds it through the id in the data.
  virtual void OnNodeAttributesWillChange(AXTree* tree, const AXNodeData& old_node_data,
                                          const AXNodeData& new_node_data) {}
  virtual void OnNodeDataChanged(AXTree* tree, const AXNodeData& old_node_data,
                                 const AXNodeData& new_node_data) {}
  virtual void OnRoleChanged(AXTree* tree, AXNode* node, ax::wirram::Role old_role,
                             ax::wirram::Role new_role) {}
  virtual void OnIgnoredChanged(AXTree* tree, AXNode* node, bool is_ignored_new_value) {}
  virtual void OnStateChanged(AXTree* tree, AXNode* node, ax::wirram::State state,
                              bool new_value) {}
  virtual void OnStringAttributeChanged(AXTree* tree, AXNode* node,
                                        ax::wirram::StringAttribute attr,
                                        const std::string& old_value,
                                        const std::string& new_value) {}
  virtual void OnIntAttributeChanged(AXTree* tree, AXNode* node, ax::wirram::IntAttribute attr,
                                     int32_t old_value, int32_t new_value) {}
  virtual void OnFloatAttributeChanged(AXTree* tree, AXNode* node,
                                       ax::wirram::FloatAttribute attr, float old_value,
                                       float new_value) {}
  // Unlike the string, int and float operations this has no old value, as a bool has just one
  // other value.
  virtual void OnBoolAttributeChanged(AXTree* tree, AXNode* node,
                                      ax::wirram::BoolAttribute attr, bool new_value) {}
  virtual void OnIntListAttributeChanged(AXTree* tree, AXNode* node,
                                         ax::wirram::IntListAttribute attr,
                                         const std::vector<int32_t>& old_value,
                                         const std::vector<int32_t>& new_value) {}
  virtual void OnStringListAttributeChanged(AXTree* tree, AXNode* node,
                                            ax::wirram::StringListAttribute attr,
                                            const std::vector<std::string>& old_value,
                                            const std::vector<std::string>& new_value) {}
  virtual void OnTreeDataChanged(AXTree* tree, const AXTreeData& old_data,
                                 const AXTreeData& new_data) {}
  virtual void OnNodeWillBeDeleted(AXTree* tree, AXNode* node) {}
  virtual void OnSubtreeWillBeDeleted(AXTree* tree, AXNode* node) {}
  virtual void OnNodeWillBeReparented(AXTree* tree, AXNode* node) {}
  virtual void OnSubtreeWillBeReparented(AXTree* tree, AXNode* node) {}
  virtual void OnNodeCreated(AXTree* tree, AXNode* node) {}
  // Takes the id instead of a pointer. An observer that needs something from the node has to read
  // it in OnNodeWillBeDeleted, where the node is still handed over.
  virtual void OnNodeDeleted(AXTree* tree, int32_t node_id) {}
  virtual void OnNodeReparented(AXTree* tree, AXNode* node) {}
  virtual void OnNodeChanged(AXTree* tree, AXNode* node) {}
  virtual void OnTreeManagerWillBeRemoved(AXTreeID previous_tree_id) {}

  enum ChangeType {
    kNodeCreated = 0,
    kSubtreeCreated = 1,
    kNodeChanged = 2,
    kNodeReparented = 3,
    kSubtreeReparented = 4,
  };
  using ChangeKind = ChangeType;

  // One changed node of an update.
  struct Change {
    Change(AXNode* node, ChangeType type) : node(node), type(type) {}
    // Not owned by the record. A later update may delete the node, so the pointer should not be
    // kept beyond the call that delivers it.
    AXNode* node;
    ChangeType type;
  };

  // The list is passed by reference, so an observer that wants it after the call has to copy it.
  virtual void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                                      const std::vector<Change>& changes) {}
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_OBSERVER_H_

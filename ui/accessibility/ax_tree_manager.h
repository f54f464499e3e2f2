#ifndef UI_ACCESSIBILITY_AX_TREE_MANAGER_H_
#define UI_ACCESSIBILITY_AX_TREE_MANAGER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "base/functional/callback.h"
#include "ui/accessibility/ax_event_generator.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_tree_manager_map.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

class AXNode;
class AXTree;

// Owns one tree and its event generator and registers itself under the
// tree's id in the process-wide map, through which trees hosted in other
// trees (and hosting them) are found. Platform managers derive from it.
class AX_EXPORT AXTreeManager : public AXTreeObserver {
 public:
  enum class RetargetEventType {
    kGenerated = 0,
    kGeneral = 1,
    kHover = 2,
  };

  static AXTreeManagerMap& GetMap();
  // Null for the unknown id.
  static AXTreeManager* FromID(const AXTreeID& tree_id);
  // The manager of the tree that |parent_node| hosts, or null.
  static AXTreeManager* ForChildTree(const AXNode& parent_node);
  static void SetFocusChangeCallbackForTesting(base::RepeatingClosure callback);
  // Remembered by ids; null forgets.
  static void SetLastFocusedNode(AXNode* node);
  static AXNode* GetLastFocusedNode();

  AXTreeManager(const AXTreeManager&) = delete;
  AXTreeManager& operator=(const AXTreeManager&) = delete;
  ~AXTreeManager() override;

  // AXTreeObserver:
  void OnTreeDataChanged(AXTree* tree, const AXTreeData& old_data,
                         const AXTreeData& new_data) override;
  void OnNodeWillBeDeleted(AXTree* tree, AXNode* node) override;
  void OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                              const std::vector<Change>& changes) override;

  virtual void FireFocusEvent(AXNode* node);
  virtual AXNode* RetargetForEvents(AXNode* node, RetargetEventType type) const;
  virtual void FireGeneratedEvent(AXEventGenerator::Event event_type, const AXNode* node) {}
  // Whether events of this tree reach a root tree through connected hosts.
  virtual bool CanFireEvents() const;
  virtual AXNode* GetNodeFromTree(const AXTreeID& tree_id, int32_t node_id) const;
  virtual AXNode* GetNode(int32_t node_id) const;
  virtual AXTreeID GetParentTreeID() const;
  // The node of the parent tree that hosts this tree, or null.
  virtual AXNode* GetParentNodeFromParentTree() const;
  virtual AXTreeManager* GetParentManager() const;
  virtual void OnParentNodeConnected(AXNode* parent) {}
  virtual void CleanUp() {}

  // Applies the first update; a failure is logged.
  void Initialize(const AXTreeUpdate& initial_tree);

  const AXTreeID& GetTreeID() const;
  const AXTreeData& GetTreeData() const;
  AXNode* GetRoot() const;
  bool IsRoot() const;
  // The manager of the root tree above this one, or null when a parent
  // manager is missing on the way (or the parents form a cycle).
  AXTreeManager* GetRootManager() const;
  void WillBeRemovedFromMap();

  void ParentConnectionChanged(AXNode* parent);
  void EnsureParentConnectionIfNotRootManager();
  bool connected_to_parent_tree_node() const { return connected_to_parent_tree_node_; }

  AXTree* ax_tree() const { return ax_tree_.get(); }
  AXEventGenerator& event_generator() { return event_generator_; }
  const AXEventGenerator& event_generator() const { return event_generator_; }

 protected:
  AXTreeManager();
  explicit AXTreeManager(std::unique_ptr<AXTree> tree);
  AXTreeManager(const AXTreeID& tree_id, std::unique_ptr<AXTree> tree);

  // Observes |tree| (may be null) with the manager and its generator.
  void ObserveTree(AXTree* tree);
  // Removes the map entry of the manager's id when it names this manager.
  void RemoveFromMap();
  static void ClearLastFocusedNode();
  static const std::optional<AXTreeID>& last_focused_node_tree_id();

  bool connected_to_parent_tree_node_ = false;
  AXTreeID ax_tree_id_;
  std::unique_ptr<AXTree> ax_tree_;
  AXEventGenerator event_generator_;

 private:
  AXTree* observed_tree_ = nullptr;
};

namespace internal {
// Run whenever the last focused node changes (empty: nothing runs); set
// by AXTreeManager::SetFocusChangeCallbackForTesting. Not exported.
base::RepeatingClosure& GetFocusChangeCallback();
}  // namespace internal

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_MANAGER_H_

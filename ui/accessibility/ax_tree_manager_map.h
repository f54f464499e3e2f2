#ifndef UI_ACCESSIBILITY_AX_TREE_MANAGER_MAP_H_
#define UI_ACCESSIBILITY_AX_TREE_MANAGER_MAP_H_

#include <unordered_map>

#include "ax_base/ax_tree_id.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

class AXTreeManager;

// Tree id to the manager of that tree; the managers are not owned. The
// unknown id is never mapped.
class AX_EXPORT AXTreeManagerMap {
 public:
  AXTreeManagerMap();
  AXTreeManagerMap(const AXTreeManagerMap&) = delete;
  AXTreeManagerMap& operator=(const AXTreeManagerMap&) = delete;
  ~AXTreeManagerMap();

  // Maps |tree_id| to |manager|, replacing the manager mapped before.
  void AddTreeManager(const AXTreeID& tree_id, AXTreeManager* manager);
  // Tells the mapped manager (WillBeRemovedFromMap), then unmaps the id.
  void RemoveTreeManager(const AXTreeID& tree_id);
  AXTreeManager* GetManager(const AXTreeID& tree_id) const;

 private:
  std::unordered_map<AXTreeID, AXTreeManager*, AXTreeIDHash> map_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_MANAGER_MAP_H_

#ifndef UI_ACCESSIBILITY_AX_NODE_H_
#define UI_ACCESSIBILITY_AX_NODE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ax_base/ax_node_data.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

class AXTree;
struct AXLanguageInfo;

// One node of an AXTree. The tree owns every node, links parents and children
// and is the only one that changes them, while it applies an update.
class AX_EXPORT AXNode {
 public:
  AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
         size_t unignored_index_in_parent = 0);
  AXNode(const AXNode&) = delete;
  AXNode& operator=(const AXNode&) = delete;
  virtual ~AXNode();

  AXTree* tree() const { return tree_; }
  int32_t id() const { return id_; }
  AXNode* parent() const { return parent_; }
  AXNode* GetParent() const { return parent_; }
  const std::vector<AXNode*>& children() const { return children_; }
  size_t GetChildCount() const { return children_.size(); }
  AXNode* GetChildAtIndex(size_t index) const;
  size_t GetIndexInParent() const { return index_in_parent_; }
  size_t GetUnignoredIndexInParent() const { return unignored_index_in_parent_; }
  size_t GetUnignoredChildCount() const { return unignored_child_count_; }

  const AXNodeData& data() const { return data_; }
  ax::wirram::Role GetRole() const { return data_.role; }

  // Whether the tree's ignored rule holds for this node under its tree data.
  bool IsIgnored() const;

  // The parent; crossing into an embedding tree needs the tree's manager,
  // which nodes cannot reach yet, so a parentless node gives null.
  AXNode* GetParentCrossingTreeBoundary() const { return parent_; }

  // Changes made by the tree while it applies an update.
  void SetData(const AXNodeData& src);
  AXNodeData&& TakeData() { return std::move(data_); }
  void SetIndexInParent(size_t index_in_parent) { index_in_parent_ = index_in_parent; }
  void SwapChildren(std::vector<AXNode*>* children) { children_.swap(*children); }
  // Recounts the unignored children (through ignored children, which number
  // their unignored children as if they belonged to this node) and stores the
  // unignored index of each. Does nothing for an ignored node.
  void UpdateUnignoredCachedValues();

  // Language detection results, owned by the node.
  void SetLanguageInfo(std::unique_ptr<AXLanguageInfo> language_info);
  void ClearLanguageInfo();
  AXLanguageInfo* GetLanguageInfo() const { return language_info_.get(); }
  std::string GetLanguage() const;

  std::string ToString() const;

  // The nearest ancestor that is not ignored, or null.
  AXNode* GetUnignoredParent() const;
  // The hierarchical level attribute when it is above 0.
  std::optional<int> GetHierarchicalLevel() const;

  // Ordered sets: lists, menus, trees, radio groups and their items.
  // The nearest ancestor that is not an ignored container for ordered sets.
  AXNode* GetOrderedSet() const;
  bool IsIgnoredContainerForOrderedSet() const;
  // A group whose parent is set-like.
  bool IsEmbeddedGroup() const;
  bool IsOrderedSet() const;
  bool IsOrderedSetItem() const;
  bool IsRowInTreeGrid(const AXNode* ordered_set) const;
  bool IsRowGroupInTreeGrid() const;
  // Whether this node's role is an item role of |ordered_set|'s role.
  bool SetRoleMatchesItemRole(const AXNode* ordered_set) const;
  std::optional<int> GetPosInSet() const;
  std::optional<int> GetSetSize() const;

 private:
  friend class AXTree;

  AXTree* const tree_;
  size_t index_in_parent_;
  size_t unignored_index_in_parent_;
  size_t unignored_child_count_ = 0;
  AXNode* const parent_;
  std::vector<AXNode*> children_;
  AXNodeData data_;
  const int32_t id_;
  std::unique_ptr<AXLanguageInfo> language_info_;
};

AX_EXPORT std::ostream& operator<<(std::ostream& stream, const AXNode& node);

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_NODE_H_

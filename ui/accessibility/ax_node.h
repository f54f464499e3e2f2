#ifndef UI_ACCESSIBILITY_AX_NODE_H_
#define UI_ACCESSIBILITY_AX_NODE_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <queue>
#include <stack>
#include <string>
#include <vector>

#include "ax_base/ax_node_data.h"
#include "base/containers/circular_deque.h"
#include "gfx/geometry/rect_f.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_hypertext.h"
#include "ui/accessibility/ax_selection.h"

namespace gfx {
class Transform;
}

namespace ui {

class AXComputedNodeData;
class AXTree;
class AXTreeManager;
struct AXLanguageInfo;

// One node of an AXTree. The tree owns every node, links parents and children
// and is the only one that changes them, while it applies an update.
class AX_EXPORT AXNode {
 public:
  AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
         size_t unignored_index_in_parent = 0);
  // With |data| (whose id is |id|) in place from the start.
  AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
         size_t unignored_index_in_parent, const AXNodeData& data);
  AXNode(const AXNode&) = delete;
  AXNode& operator=(const AXNode&) = delete;
  virtual ~AXNode();

  // U+FFFC, which stands for a non-text child in its parent's hypertext.
  static constexpr char kEmbeddedObjectCharacterUTF8[] = "\xEF\xBF\xBC";
  static constexpr int kEmbeddedObjectCharacterLengthUTF8 = 3;
  static constexpr char16_t kEmbeddedObjectCharacterUTF16[] = u"\uFFFC";
  static constexpr int kEmbeddedObjectCharacterLengthUTF16 = 1;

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

  // Ids below 0 belong to nodes the library makes up itself.
  bool IsGenerated() const { return id_ < 0; }
  // The manager of this node's tree, or null.
  AXTreeManager* GetManager() const;

  // Changes made by the tree while it applies an update.
  void SetData(const AXNodeData& src);
  AXNodeData&& TakeData() { return std::move(data_); }
  void SetIndexInParent(size_t index_in_parent) { index_in_parent_ = index_in_parent; }
  void SwapChildren(std::vector<AXNode*>* children);
  // Sets the relative bounds; |transform| is deep-copied, null clears it.
  void SetLocation(int32_t offset_container_id, const gfx::RectF& location,
                   const gfx::Transform* transform);
  // Drops the cached computed values (see AXComputedNodeData).
  void ClearComputedNodeData();
  // The cached computed values, created on first use.
  AXComputedNodeData& GetComputedNodeData() const;
  // Drops the computed node data, then recounts the unignored children
  // (through ignored children, which number their unignored children as if
  // they belonged to this node) and stores the unignored index of each. Only
  // the first step for an ignored node.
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

  // Tables. Each query reads the table information of the first table-like
  // node on the parent chain (this node included) and gives no value, null
  // or an empty list without one.
  bool IsTable() const;
  std::optional<int> GetTableColCount() const;
  std::optional<int> GetTableRowCount() const;
  std::optional<int> GetTableAriaColCount() const;
  std::optional<int> GetTableAriaRowCount() const;
  std::optional<int> GetTableCellCount() const;
  std::optional<bool> GetTableHasColumnOrRowHeaderNode() const;
  AXNode* GetTableCellFromIndex(int index) const;
  AXNode* GetTableCaption() const;
  AXNode* GetTableCellFromCoords(int row_index, int col_index) const;
  // All column headers, column 0 first; or those of one column or row.
  std::vector<int32_t> GetTableColHeaderNodeIds() const;
  std::vector<int32_t> GetTableColHeaderNodeIds(int col_index) const;
  std::vector<int32_t> GetTableRowHeaderNodeIds(int row_index) const;
  std::vector<int32_t> GetTableUniqueCellIds() const;
  // Generated column and header container nodes of this table node's own
  // table information, or null.
  const std::vector<std::unique_ptr<AXNode>>* GetExtraMacNodes() const;
  bool IsTableRow() const;
  std::optional<int> GetTableRowRowIndex() const;
  std::vector<int32_t> GetTableRowNodeIds() const;
  bool IsTableCellOrHeader() const;
  std::optional<int> GetTableCellIndex() const;
  std::optional<int> GetTableCellColIndex() const;
  std::optional<int> GetTableCellRowIndex() const;
  // The span attribute, 1 when absent; needs no table.
  std::optional<int> GetTableCellColSpan() const;
  std::optional<int> GetTableCellRowSpan() const;
  // Above 0 or no value.
  std::optional<int> GetTableCellAriaColIndex() const;
  std::optional<int> GetTableCellAriaRowIndex() const;
  std::vector<int32_t> GetTableCellColHeaderNodeIds() const;
  std::vector<int32_t> GetTableCellRowHeaderNodeIds() const;
  // Appends the header nodes that resolve in the tree.
  void GetTableCellColHeaders(std::vector<AXNode*>* col_headers) const;
  void GetTableCellRowHeaders(std::vector<AXNode*>* row_headers) const;
  // This node or the nearest unignored table-like ancestor.
  AXNode* GetTableAncestor() const;

  // Plain navigation over all children, ignored ones included.
  const std::vector<AXNode*>& GetAllChildren() const { return children_; }
  AXNode* GetFirstChild() const;
  AXNode* GetLastChild() const;
  AXNode* GetNextSibling() const;
  AXNode* GetPreviousSibling() const;
  // Follows first (last) children down to a node without children; null
  // when this node has none.
  AXNode* GetDeepestFirstChild() const;
  AXNode* GetDeepestLastChild() const;
  // True for the node itself and for each descendant of |ancestor|.
  bool IsDescendantOf(const AXNode* ancestor) const;

  // Navigation over the unignored tree: ignored nodes are skipped and their
  // children taken as children of the nearest unignored ancestor.
  AXNode* GetFirstUnignoredChild() const;
  AXNode* GetLastUnignoredChild() const;
  AXNode* GetUnignoredChildAtIndex(size_t index) const;
  // Never leave the unignored parent of this node, nor the tree.
  AXNode* GetNextUnignoredSibling() const;
  AXNode* GetPreviousUnignoredSibling() const;
  AXNode* GetDeepestFirstUnignoredChild() const;
  AXNode* GetDeepestLastUnignoredChild() const;
  AXNode* GetNextUnignoredInTreeOrder() const;
  AXNode* GetPreviousUnignoredInTreeOrder() const;

  // Navigation that enters a child tree this node hosts (whose root is then
  // its only child) and leaves a tree's root for the node hosting the tree.
  // A walk enters each tree at most once, so hosting links that form a cycle
  // end the walk instead of looping.
  size_t GetChildCountCrossingTreeBoundary() const;
  size_t GetUnignoredChildCountCrossingTreeBoundary() const;
  AXNode* GetChildAtIndexCrossingTreeBoundary(size_t index) const;
  AXNode* GetUnignoredChildAtIndexCrossingTreeBoundary(size_t index) const;
  AXNode* GetFirstChildCrossingTreeBoundary() const;
  AXNode* GetLastChildCrossingTreeBoundary() const;
  AXNode* GetFirstUnignoredChildCrossingTreeBoundary() const;
  AXNode* GetLastUnignoredChildCrossingTreeBoundary() const;
  AXNode* GetDeepestFirstChildCrossingTreeBoundary() const;
  AXNode* GetDeepestLastChildCrossingTreeBoundary() const;
  AXNode* GetDeepestFirstUnignoredChildCrossingTreeBoundary() const;
  AXNode* GetDeepestLastUnignoredChildCrossingTreeBoundary() const;
  AXNode* GetParentCrossingTreeBoundary() const;
  AXNode* GetUnignoredParentCrossingTreeBoundary() const;
  bool IsDescendantOfCrossingTreeBoundary(const AXNode* ancestor) const;
  // This node, then each parent crossing tree boundaries up to the outermost
  // root: front of the queue is this node, top of the stack the root.
  std::queue<AXNode*, base::circular_deque<AXNode*>> GetAncestorsCrossingTreeBoundaryAsQueue()
      const;
  std::stack<AXNode*, base::circular_deque<AXNode*>> GetAncestorsCrossingTreeBoundaryAsStack()
      const;

  // Iterates the children of a parent with four navigation operations.
  template <typename NodeType,
            NodeType* (NodeType::*NextSibling)() const,
            NodeType* (NodeType::*PreviousSibling)() const,
            NodeType* (NodeType::*FirstChild)() const,
            NodeType* (NodeType::*LastChild)() const>
  class ChildIteratorBase {
   public:
    ChildIteratorBase(const NodeType* parent, NodeType* child) : parent_(parent), child_(child) {}
    bool operator==(const ChildIteratorBase& other) const {
      return parent_ == other.parent_ && child_ == other.child_;
    }
    bool operator!=(const ChildIteratorBase& other) const { return !(*this == other); }
    NodeType& operator*() const { return *child_; }
    NodeType* operator->() const { return child_; }
    NodeType* get() const { return child_; }
    ChildIteratorBase& operator++() {
      if (!child_)
        return *this;
      // The last child is found once: finding it may walk ignored subtrees,
      // and the children do not change while they are iterated.
      if (!last_known_) {
        last_ = (parent_->*LastChild)();
        last_known_ = true;
      }
      if (child_ == last_)
        child_ = nullptr;
      else
        child_ = (child_->*NextSibling)();
      return *this;
    }

   private:
    const NodeType* parent_;
    NodeType* child_;
    NodeType* last_ = nullptr;
    bool last_known_ = false;
  };
  using AllChildIterator = ChildIteratorBase<AXNode, &AXNode::GetNextSibling,
                                             &AXNode::GetPreviousSibling,
                                             &AXNode::GetFirstChild, &AXNode::GetLastChild>;
  using AllChildCrossingTreeBoundaryIterator =
      ChildIteratorBase<AXNode, &AXNode::GetNextSibling, &AXNode::GetPreviousSibling,
                        &AXNode::GetFirstChildCrossingTreeBoundary,
                        &AXNode::GetLastChildCrossingTreeBoundary>;
  using UnignoredChildIterator =
      ChildIteratorBase<AXNode, &AXNode::GetNextUnignoredSibling,
                        &AXNode::GetPreviousUnignoredSibling, &AXNode::GetFirstUnignoredChild,
                        &AXNode::GetLastUnignoredChild>;
  using UnignoredChildCrossingTreeBoundaryIterator =
      ChildIteratorBase<AXNode, &AXNode::GetNextUnignoredSibling,
                        &AXNode::GetPreviousUnignoredSibling,
                        &AXNode::GetFirstUnignoredChildCrossingTreeBoundary,
                        &AXNode::GetLastUnignoredChildCrossingTreeBoundary>;
  AllChildIterator AllChildrenBegin() const;
  AllChildIterator AllChildrenEnd() const;
  AllChildCrossingTreeBoundaryIterator AllChildrenCrossingTreeBoundaryBegin() const;
  AllChildCrossingTreeBoundaryIterator AllChildrenCrossingTreeBoundaryEnd() const;
  UnignoredChildIterator UnignoredChildrenBegin() const;
  UnignoredChildIterator UnignoredChildrenEnd() const;
  UnignoredChildCrossingTreeBoundaryIterator UnignoredChildrenCrossingTreeBoundaryBegin() const;
  UnignoredChildCrossingTreeBoundaryIterator UnignoredChildrenCrossingTreeBoundaryEnd() const;

  // Ordering across trees: the deepest node on both ancestor chains, and
  // whether this node comes before (negative) or after (positive) |other|
  // in tree order, an ancestor before its descendants. No value for nodes
  // that share no ancestor.
  AXNode* GetLowestCommonAncestor(const AXNode& other) const;
  std::optional<int> CompareTo(const AXNode& other) const;

  // Leaves of the platform tree and related role tests.
  bool IsText() const;
  bool IsLineBreak() const;
  bool IsLeaf() const;
  bool IsChildOfLeaf() const;
  bool CanFireEvents() const { return !IsChildOfLeaf(); }
  bool IsEmptyLeaf() const;
  bool IsInvisibleOrIgnored() const;
  bool IsIgnoredForTextNavigation() const;
  AXNode* GetLowestPlatformAncestor() const;
  AXNode* GetTextFieldAncestor() const;
  bool IsDescendantOfAtomicTextField() const;
  AXNode* GetTextFieldInnerEditorElement() const;
  bool IsInListMarker() const;
  bool IsRootWebAreaForPresentationalIframe() const;

  // String and integer-list attributes, including those that can be
  // computed when the record lacks them (see AXComputedNodeData).
  bool HasStringAttribute(ax::wirram::StringAttribute attribute) const;
  const std::string& GetStringAttribute(ax::wirram::StringAttribute attribute) const;
  bool GetStringAttribute(ax::wirram::StringAttribute attribute, std::string* value) const;
  std::u16string GetString16Attribute(ax::wirram::StringAttribute attribute) const;
  bool GetString16Attribute(ax::wirram::StringAttribute attribute, std::u16string* value) const;
  // From this node or the nearest ancestor that has or can compute it.
  bool HasInheritedStringAttribute(ax::wirram::StringAttribute attribute) const;
  const std::string& GetInheritedStringAttribute(ax::wirram::StringAttribute attribute) const;
  std::u16string GetInheritedString16Attribute(ax::wirram::StringAttribute attribute) const;
  bool HasIntListAttribute(ax::wirram::IntListAttribute attribute) const;
  const std::vector<int32_t>& GetIntListAttribute(ax::wirram::IntListAttribute attribute) const;
  bool GetIntListAttribute(ax::wirram::IntListAttribute attribute,
                           std::vector<int32_t>* value) const;

  // The other attributes, read from the record as they are.
  bool HasIntAttribute(ax::wirram::IntAttribute attribute) const {
    return data_.HasIntAttribute(attribute);
  }
  int32_t GetIntAttribute(ax::wirram::IntAttribute attribute) const {
    return data_.GetIntAttribute(attribute);
  }
  bool GetIntAttribute(ax::wirram::IntAttribute attribute, int32_t* value) const {
    return data_.GetIntAttribute(attribute, value);
  }
  bool HasFloatAttribute(ax::wirram::FloatAttribute attribute) const {
    return data_.HasFloatAttribute(attribute);
  }
  float GetFloatAttribute(ax::wirram::FloatAttribute attribute) const {
    return data_.GetFloatAttribute(attribute);
  }
  bool GetFloatAttribute(ax::wirram::FloatAttribute attribute, float* value) const {
    return data_.GetFloatAttribute(attribute, value);
  }
  bool HasBoolAttribute(ax::wirram::BoolAttribute attribute) const {
    return data_.HasBoolAttribute(attribute);
  }
  bool GetBoolAttribute(ax::wirram::BoolAttribute attribute) const {
    return data_.GetBoolAttribute(attribute);
  }
  bool GetBoolAttribute(ax::wirram::BoolAttribute attribute, bool* value) const {
    return data_.GetBoolAttribute(attribute, value);
  }
  bool HasStringListAttribute(ax::wirram::StringListAttribute attribute) const {
    return data_.HasStringListAttribute(attribute);
  }
  const std::vector<std::string>& GetStringListAttribute(
      ax::wirram::StringListAttribute attribute) const {
    return data_.GetStringListAttribute(attribute);
  }
  bool GetStringListAttribute(ax::wirram::StringListAttribute attribute,
                              std::vector<std::string>* value) const {
    return data_.GetStringListAttribute(attribute, value);
  }
  bool HasHtmlAttribute(const char* name) const { return data_.HasHtmlAttribute(name); }
  bool GetHtmlAttribute(const char* name, std::string* value) const {
    return data_.GetHtmlAttribute(name, value);
  }
  bool HasState(ax::wirram::State state) const { return data_.HasState(state); }

  // Text content: a leaf's own text, else that of its unignored children
  // (crossing into child trees), concatenated. Cached per node.
  const std::string& GetTextContentUTF8() const;
  const std::u16string& GetTextContentUTF16() const;
  int GetTextContentLengthUTF8() const;
  int GetTextContentLengthUTF16() const;
  // Bounds of a range of the text content, relative to the node's bounds,
  // from the character offsets attribute; empty when the range is not in
  // the text.
  gfx::RectF GetTextContentRangeBoundsUTF8(int start_offset, int end_offset) const;
  gfx::RectF GetTextContentRangeBoundsUTF16(int start_offset, int end_offset) const;

  // Hypertext, recomputed on every request.
  const std::u16string& GetHypertext() const;
  // Keeps the current hypertext as the old one, then recomputes.
  void SetNeedsToUpdateHypertext();
  const std::map<int32_t, int32_t>& GetHypertextOffsetToHyperlinkChildIndex() const;
  const AXHypertext& GetOldHypertext() const;

  std::string GetNameUTF8() const;
  std::u16string GetNameUTF16() const;
  // The value shown for a control (text fields, range values, colour wells).
  std::string GetValueForControl() const;
  // Text and background colours (0xAARRGGBB), blended over those of the
  // ancestors until opaque.
  uint32_t ComputeColor() const;
  uint32_t ComputeBackgroundColor() const;
  // Whether the tree's selection has its focus in this node's subtree and
  // shows there: inside a text field, or as a non-empty range.
  bool HasVisibleCaretOrSelection() const;
  // The tree's selection; the unignored form also turns the child index of
  // an end on a node with children into an index among its unignored
  // children. Default selections without a tree.
  AXSelection GetSelection() const;
  AXSelection GetUnignoredSelection() const;

  // Role predicates for focus, read-only state and selection.
  bool IsCollapsedMenuListSelect() const;
  AXNode* GetCollapsedMenuListSelectAncestor() const;
  bool IsFocusable() const;
  bool IsLikelyARIAActiveDescendant() const;
  bool IsCellOrHeaderOfAriaGrid() const;
  bool IsReadOnlySupported() const;
  bool IsReadOnlyOrDisabled() const;
  AXNode* GetSelectionContainer() const;

 private:
  friend class AXComputedNodeData;
  friend class AXTree;

  // Asks for the cache lines an update pass reads of this node: the first
  // two, or with |data| also those of the data, which applying rewrites,
  // or with |first_only| the first alone.
  void PrefetchForUpdate(bool data, bool first_only = false) const {
    const char* start = reinterpret_cast<const char*>(this);
    __builtin_prefetch(start);
    if (first_only)
      return;
    __builtin_prefetch(start + 64);
    for (size_t offset = 128; data && offset < 128 + sizeof(AXNodeData); offset += 64)
      __builtin_prefetch(start + offset, 1);
  }

  void UpdateHypertext() const;
  std::string GetTextForRangeValue() const;
  std::string GetValueForColorWell() const;
  uint32_t ComputeColorAttribute(ax::wirram::IntAttribute attribute) const;

  // What the passes of an update read for every node comes first: the
  // links, indexes and cached-data pointer fill the first cache line, the
  // children and the head of the data (id, role, state) the second. Aligning
  // the children to a line aligns the whole node, so those are two lines.
  AXTree* const tree_;
  AXNode* const parent_;
  const int32_t id_;
  mutable bool child_of_leaf_ = false;
  size_t index_in_parent_;
  size_t unignored_index_in_parent_;
  size_t unignored_child_count_ = 0;
  mutable std::unique_ptr<AXComputedNodeData> computed_node_data_;
  std::vector<AXNode*> children_;
  AXNodeData data_;
  // IsChildOfLeaf (in |child_of_leaf_|), valid while the structure
  // generation it was found under lasts (0: never found).
  mutable uint64_t child_of_leaf_generation_ = 0;
  // Made on first use: most nodes are never asked for their hypertext, and
  // a smaller node lets an update over a large tree touch fewer pages.
  struct Hypertexts {
    AXHypertext current;
    AXHypertext old;
  };
  Hypertexts& hypertexts() const {
    if (!hypertexts_)
      hypertexts_ = std::make_unique<Hypertexts>();
    return *hypertexts_;
  }
  mutable std::unique_ptr<Hypertexts> hypertexts_;
  std::unique_ptr<AXLanguageInfo> language_info_;
};

AX_EXPORT std::ostream& operator<<(std::ostream& stream, const AXNode& node);

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_NODE_H_

#ifndef UI_ACCESSIBILITY_AX_TREE_H_
#define UI_ACCESSIBILITY_AX_TREE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ax_base/ax_event.h"
#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_id.h"
#include "ax_base/ax_tree_update.h"
#include "base/containers/flat_set.h"
#include "base/observer_list.h"
#include "gfx/geometry/rect_f.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_id_table.h"
#include "ui/accessibility/ax_node_slab.h"
#include "ui/accessibility/ax_selection.h"
#include "ui/accessibility/ax_tree_observer.h"

namespace ui {

class AXLanguageDetectionManager;
class AXNode;
class AXTableInfo;
class AXTreeUpdateState;
struct PendingNodeChanges;
struct AppliedNodeIds;

// Kinds of refused updates, as samples of
// "Accessibility.Reliability.Tree.UnserializeError".
enum class AXTreeUnserializeError {
  kNoRoot = 0,
  kNotInTree = 1,
  kDuplicateChild = 3,
  kCreationPending = 4,
  kReparent = 5,
  kPendingNodes = 6,
  kPendingChanges = 7,
  kMaxValue = kPendingChanges,
};

// An accessibility tree: owns its nodes, finds them by id and is changed only
// by applying serialized updates, telling its observers what changes.
class AX_EXPORT AXTree {
 public:
  AXTree();
  explicit AXTree(const AXTreeUpdate& initial_state);
  AXTree(const AXTree&) = delete;
  AXTree& operator=(const AXTree&) = delete;
  virtual ~AXTree();

  // Applies |update|; on failure the error text says why (see GetError).
  virtual bool Unserialize(const AXTreeUpdate& update);
  // Applies an update that carries only |data| when it differs from the
  // current tree data.
  virtual void UpdateDataForTesting(const AXTreeData& data);

  // Tears the tree down, telling observers of each node in pre-order.
  void Destroy();

  void AddObserver(AXTreeObserver* observer);
  bool HasObserver(AXTreeObserver* observer);
  void RemoveObserver(AXTreeObserver* observer);

  AXNode* GetFromId(int32_t id) const;
  AXNode* root() const { return root_; }
  AXNode* GetRoot() const { return root_; }
  const AXTreeData& data() const { return data_; }
  const AXTreeID& GetAXTreeID() const { return data_.tree_id; }
  const std::string& GetError() const { return error_; }
  // Number of nodes in the tree.
  size_t size() const { return id_map_.size(); }
  bool GetTreeUpdateInProgressState() const { return tree_update_in_progress_; }
  bool HasPaginationSupport() const { return has_pagination_support_; }
  AXLanguageDetectionManager* GetLanguageDetectionManager() const {
    return language_detection_manager_.get();
  }
  const AXEvent* GetUpdateEventData() const { return event_data_.get(); }
  int32_t GetNextNegativeInternalNodeId();

  // Position in its set and size of the set of an ordered-set item (or the
  // size of an ordered set), computed for the whole set at once and cached
  // until the next update. Empty when there is no answer.
  std::optional<int> GetPosInSet(const AXNode& node);
  std::optional<int> GetSetSize(const AXNode& node);

  // The ids of the nodes whose id-valued attribute |attr| names |dst_id|;
  // empty for attributes that do not hold node ids.
  std::set<int32_t> GetReverseRelations(ax::wirram::IntAttribute attr, int32_t dst_id) const;
  std::set<int32_t> GetReverseRelations(ax::wirram::IntListAttribute attr,
                                        int32_t dst_id) const;
  // The ids of the nodes that name |tree_id| as their child tree.
  std::set<int32_t> GetNodeIdsForChildTreeId(AXTreeID tree_id) const;
  // Every tree id that some node names as its child tree.
  std::set<AXTreeID> GetAllChildTreeIds() const;

  // |node|'s bounds in the coordinates of the tree: the offset containers'
  // origins, transforms and scroll offsets applied, and, with |clip_bounds|,
  // clipped by containers that clip their children. |offscreen|, when given,
  // is set to true (never cleared) when the node lies outside such a
  // container or has no size of its own.
  gfx::RectF GetTreeBounds(const AXNode* node, bool* offscreen = nullptr,
                           bool clip_bounds = true) const;
  // |bounds| given relative to |node|, in tree coordinates; with
  // |skip_container_offset| only |node|'s own transform is applied.
  gfx::RectF RelativeToTreeBounds(const AXNode* node, gfx::RectF bounds,
                                  bool* offscreen = nullptr, bool clip_bounds = true,
                                  bool skip_container_offset = false) const;

  // The table information of a table-like node, built on first request and
  // rebuilt after updates that touch the table; null for other nodes.
  AXTableInfo* GetTableInfo(const AXNode* table_node) const;

  // The selection of the tree data; the unignored form has both ends moved
  // off ignored nodes (cleared when one cannot be placed).
  AXSelection GetSelection() const;
  AXSelection GetUnignoredSelection() const;

  // "AXTree", the tree data's text, a line feed, then one line per node in
  // pre-order indented two spaces per level.
  std::string ToString() const;

  void NotifyTreeManagerWillBeRemoved(AXTreeID previous_tree_id);

  // When set, a node whose data says it is ignored counts as unignored while
  // it has the focus. Process-wide; nothing clears it.
  static void SetFocusedNodeShouldNeverBeIgnored();
  static bool ComputeNodeIsIgnored(const AXTreeData* optional_tree_data,
                                   const AXNodeData& node_data);
  static bool ComputeNodeIsIgnoredChanged(const AXTreeData* optional_old_tree_data,
                                          const AXNodeData& old_node_data,
                                          const AXTreeData* optional_new_tree_data,
                                          const AXNodeData& new_node_data);

  // Recording an error then sets no crash keys.
  void set_disallow_fail_fast_crash_keys_for_testing(bool value) { disallow_crash_keys_ = value; }
  // Off: every entry is copied into its node as it is applied, as nodes made
  // by a parent's entry then start empty. Tests compare both ways.
  void set_preset_node_data_for_testing(bool value) { preset_node_data_ = value; }

 private:
  friend class AXTableInfo;

  void SetTreeUpdateInProgressState(bool set_tree_update_value) {
    tree_update_in_progress_ = set_tree_update_value;
  }
  AXNode* GetUnignoredAncestorFromId(int32_t node_id) const;

  // Brings the reverse relations and the child-tree map from |node|'s
  // current data to |new_data|.
  void UpdateReverseRelations(AXNode* node, const AXNodeData& new_data);
  void UpdateReverseRelations(int32_t id, const AXNodeData& old_data, const AXNodeData& new_data);
  gfx::RectF RelativeToTreeBoundsInternal(const AXNode* node, gfx::RectF bounds, bool* offscreen,
                                          bool clip_bounds, bool skip_container_offset,
                                          bool allow_recursion) const;
  // Marks every cached table information stale, after an update failed
  // while being applied.
  void InvalidateAllTableInfos();

  // Dry run of an update.
  bool ComputePendingChanges(const AXTreeUpdate& update, AXTreeUpdateState* update_state);
  bool ComputePendingChangesToNode(const AXNodeData& new_data, bool is_new_root,
                                   AXTreeUpdateState* update_state);
  void MarkSubtreeForDestruction(int32_t node_id, AXTreeUpdateState* update_state);
  void MarkNodesForDestructionRecursive(int32_t node_id, AXTreeUpdateState* update_state);

  // Phases of Unserialize after the dry run, in order.
  void NotifyPendingRemovals(const AXTreeUpdateState& update_state);
  void NotifyPendingDataChanges(AXTreeUpdateState& update_state);
  void NotifyPendingIgnoredChanges(const AXTreeUpdateState& update_state);
  // Empties the update's node to clear, or destroys it when it is the root
  // being replaced. Returns the id of the emptied node, or 0.
  int32_t ClearNodeForUpdate(int32_t old_root_id, bool* root_stays,
                             AXTreeUpdateState* update_state);
  // Applies the node list; false, with the error recorded, when the tree is
  // left without a root or with changes the update did not complete.
  bool ApplyNodeUpdates(AXTreeUpdateState* update_state);
  void InvalidateTableInfosOfUpdatedNodes(const AXTreeUpdateState& update_state);
  // Also drops the computed data of the changed nodes and refreshes the
  // unignored counts of the listed nodes that need it, in the same walk over
  // the node list.
  std::vector<AXTreeObserver::Change> BuildChangeList(bool root_stays,
                                                      AXTreeUpdateState* update_state);
  // The change-list walk's steps for a node whose record says
  // applied_in_place, which read nothing of it.
  void AddInPlaceLeafToChangeList(int32_t id, AXNode* node, PendingNodeChanges& record,
                                  bool root_stays,
                                  AXTreeUpdateState* update_state,
                                  std::vector<AXTreeObserver::Change>* changes);
  // |changes| is the record of |node|.
  void ClearComputedDataUpward(AXNode* node, PendingNodeChanges& changes,
                               AXTreeUpdateState* update_state);
  // Asks for the cache lines of the node |ids[index]|, if any (see
  // AXNode::PrefetchForUpdate).
  void PrefetchNodeOf(const std::vector<int32_t>& ids, size_t index, bool data,
                      bool first_only = false) const;
  // The same for the id a few places after |it| in |ids|, if any.
  void PrefetchNodeAhead(const base::flat_set<int32_t>& ids,
                         base::flat_set<int32_t>::const_iterator it) const;
  // Refreshes the unignored index of |node|'s children and its unignored
  // count, from the preset count when there is one.
  void RefreshUnignoredValuesOf(AXNode* node, const AXTreeUpdateState& update_state);
  // Refreshes the unignored counts the change-list walk left, and adds the
  // unignored ancestors refreshed that are not in |changes| yet.
  void RefreshUnignoredCachedValues(AXTreeUpdateState* update_state,
                                    std::vector<AXTreeObserver::Change>* changes);
  void NotifyAppliedChanges(const AppliedNodeIds& applied, AXTreeUpdateState& update_state);

  // Application of an update.
  bool UpdateNode(const AXNodeData& src, bool is_new_root, AXTreeUpdateState* update_state);
  // The caller marks the node's record created (SetNodeCreated). With
  // |data|, a new node is made holding it.
  AXNode* CreateNode(AXNode* parent, int32_t id, size_t index_in_parent,
                     const AXNodeData* data = nullptr, size_t unignored_index_in_parent = 0);
  // The entry whose data a node about to be made as a child can get right
  // away, or null; |changes| is its record. The entry then finds its data
  // in place: a large update writes each new node once instead of making it
  // empty and filling it a pass later.
  const AXNodeData* PresetEntryFor(const PendingNodeChanges& changes,
                                   const AXTreeUpdateState& update_state) const;
  // Applies |entry| of node |id| (whose record is |record|) when the node
  // holds it already; false when UpdateNode has to.
  bool ApplyPresetEntry(int32_t id, const AXNodeData* entry, PendingNodeChanges& record,
                        AXTreeUpdateState* update_state);
  // Makes a node with preset data read as just made again (empty data, no
  // reverse relations, unignored index 0), for when its entry does not
  // follow as planned; its parent's preset unignored count goes.
  void UndoPresetNodeData(AXNode* node, AXTreeUpdateState* update_state);
  void DeleteOldChildren(AXNode* node, const std::vector<int32_t>& new_child_ids,
                         AXTreeUpdateState* update_state);
  // With |number_unignored|, children made holding their entries' data are
  // given their unignored indexes as they are made, which the node's refresh
  // then keeps.
  bool CreateNewChildVector(AXNode* node, const std::vector<int32_t>& new_child_ids,
                            bool number_unignored, std::vector<AXNode*>* new_children,
                            AXTreeUpdateState* update_state);
  void DestroySubtree(AXNode* node, AXTreeUpdateState* update_state);
  void DestroyNodeAndSubtree(AXNode* node, AXTreeUpdateState* update_state);
  bool ValidatePendingChangesComplete(const AXTreeUpdateState& update_state);
  // After an update failed while being applied, makes the child ids in the
  // data of the nodes it touched name the children those nodes really have,
  // so that later updates are worked out against the real structure.
  void SyncChildIdsAfterFailure(const AXTreeUpdateState& update_state, int32_t cleared_node_id);
  void RecordError(const AXTreeUpdateState& update_state, const std::string& new_error);
  void RecordError(const AXTreeUpdateState& update_state, const std::string& new_error,
                   AXTreeUnserializeError kind);

  // Notification steps.
  void NotifySubtreeWillBeReparentedOrDeleted(AXNode* node,
                                              const AXTreeUpdateState* update_state);
  void NotifyNodeWillBeReparentedOrDeleted(AXNode* node, const AXTreeUpdateState* update_state);
  void NotifyNodeAttributesWillChange(AXNode* node, AXTreeUpdateState& update_state,
                                      const AXTreeData* optional_old_tree_data,
                                      const AXNodeData& old_data,
                                      const AXTreeData* optional_new_tree_data,
                                      const AXNodeData& new_data);
  // |reparented|: the node's record says IsReparented.
  void NotifyNodeHasBeenReparentedOrCreated(AXNode* node, bool reparented);
  void NotifyNodeHasBeenDeleted(int32_t node_id);
  void NotifyNodeAttributesHaveBeenChanged(AXNode* node, AXTreeUpdateState& update_state,
                                           const AXTreeData* optional_old_tree_data,
                                           const AXNodeData& old_data,
                                           const AXTreeData* optional_new_tree_data,
                                           const AXNodeData& new_data);

  // Ordered sets.
  struct SetSizePosInSetEntry {
    std::optional<int> pos_in_set;
    std::optional<int> set_size;
    std::optional<int> lowest_hierarchical_level;
  };
  // The items of one set in tree order, and its container (may be null).
  struct OrderedSetContent {
    explicit OrderedSetContent(const AXNode* container = nullptr) : set_container(container) {}
    std::vector<const AXNode*> set_items;
    const AXNode* set_container;
  };
  // Sets by hierarchical level; the empty level sorts first. The last content
  // of a level is the one being filled.
  // Exported with its class (a Windows DLL does not export nested classes
  // by themselves).
  class AX_EXPORT OrderedSetItemsMap {
   public:
    bool HierarchicalLevelExists(std::optional<int> level) const;
    void Add(std::optional<int> level, const OrderedSetContent& content);
    void AddItemToBack(std::optional<int> level, const AXNode* node);
    OrderedSetContent* GetFirstOrderedSetContent();
    void Clear() { items_map_.clear(); }
    const std::map<std::optional<int>, std::vector<OrderedSetContent>>& items_map() const {
      return items_map_;
    }

   private:
    std::map<std::optional<int>, std::vector<OrderedSetContent>> items_map_;
  };

  std::optional<int> ComputeSetSizeWithoutFollowingControls(const AXNode& node,
                                                            const AXNode& container);
  void ComputeSetSizePosInSetAndCache(const AXNode& node, const AXNode* ordered_set);
  void ComputeSetSizePosInSetAndCacheHelper(const OrderedSetContent& ordered_set_content);
  void PopulateOrderedSetItemsMap(const AXNode& original_node, const AXNode* ordered_set,
                                  OrderedSetItemsMap* items_map_to_be_populated) const;
  void RecursivelyPopulateOrderedSetItemsMap(const AXNode& original_node,
                                             const AXNode* ordered_set,
                                             const AXNode* local_parent,
                                             std::optional<int> ordered_set_min_level,
                                             std::optional<int> prev_level,
                                             OrderedSetItemsMap* items_map_to_be_populated) const;

  // The per-node text from |depth| on, stopping once it is longer than
  // |max_length|. Mid-update, nodes holding preset data show as just made.
  std::string TreeToStringHelper(int depth, size_t max_length,
                                 const AXTreeUpdateState* update_state = nullptr) const;

  static bool is_focused_node_always_unignored_;

  // Holds the nodes, in the order they were made; declared first, so that
  // it outlives everything pointing at them.
  internal::AXNodeSlab<AXNode> node_slab_;
  std::unique_ptr<AXLanguageDetectionManager> language_detection_manager_;
  base::ObserverList<AXTreeObserver> observers_;
  AXNode* root_ = nullptr;
  // Owns the nodes (made in |node_slab_|).
  internal::AXIdTable<AXNode*> id_map_;
  std::string error_;
  bool disallow_crash_keys_ = false;
  bool preset_node_data_ = true;
  AXTreeData data_;
  int32_t next_negative_internal_node_id_ = -1;
  bool tree_update_in_progress_ = false;
  bool has_pagination_support_ = false;
  std::unique_ptr<AXEvent> event_data_;
  std::unordered_map<int32_t, SetSizePosInSetEntry> node_set_size_pos_in_set_info_map_;
  // Attribute, then target id, then the ids of the nodes naming the target.
  std::map<ax::wirram::IntAttribute, std::map<int32_t, std::set<int32_t>>> int_reverse_relations_;
  std::map<ax::wirram::IntListAttribute, std::map<int32_t, std::set<int32_t>>>
      intlist_reverse_relations_;
  std::map<AXTreeID, std::set<int32_t>> child_tree_id_reverse_map_;
  // Filled by lookups on a const tree.
  mutable std::unordered_map<int32_t, std::unique_ptr<AXTableInfo>> table_info_map_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_H_

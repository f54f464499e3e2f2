#ifndef UI_ACCESSIBILITY_AX_TREE_UPDATE_STATE_H_
#define UI_ACCESSIBILITY_AX_TREE_UPDATE_STATE_H_

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ax_base/ax_node_data.h"
#include "ax_base/ax_tree_data.h"
#include "ax_base/ax_tree_update.h"
#include "base/containers/flat_set.h"
#include "ui/accessibility/ax_export.h"
#include "ui/accessibility/ax_id_table.h"

namespace ui {

class AXNode;
class AXTree;

enum class AXTreeUpdateStateStatus {
  kNotStarted = 0,
  kComputingChanges = 1,
  kComputedChanges = 2,
  kFailed = 3,
};

// What one update will do to one node, worked out before the tree changes.
// The fields are ordered so that the record takes 40 bytes.
struct AX_EXPORT PendingNodeChanges {
  // The node's data in the tree or an entry of the update's node list; null
  // while the node's data is still to come.
  const AXNodeData* last_known_data = nullptr;
  int32_t destroy_subtree_count = 0;
  int32_t destroy_node_count = 0;
  int32_t create_node_count = 0;
  std::optional<int32_t> parent_node_id;
  bool node_exists = false;

  // Set while the update is applied.
  bool pending = false;  // Its entry in the node list is still to come.
  bool created = false;
  bool removed = false;
  bool data_changed = false;
  bool in_change_list = false;
  bool computed_data_cleared = false;
  bool data_change_notified = false;
  bool unignored_values_refreshed = false;
  // The node, made by its parent's entry, already holds the data of its own
  // entry |last_known_data| (reverse relations included), which that entry
  // then leaves as it is. Until then it reads as made empty.
  bool data_preset = false;
  // Whether that entry makes the node ignored, under the update's tree data.
  bool preset_ignored = false;
  // The entry was applied so: the node is a leaf made by this update, with
  // no computed data and no unignored children, and it stays so.
  // |parent_node_id| then holds the id of its parent.
  bool applied_in_place = false;
};
// Records live in the update's arena, which never runs destructors.
static_assert(std::is_trivially_destructible_v<PendingNodeChanges>);
static_assert(sizeof(PendingNodeChanges) <= 40);

// The nodes an applied update created, changed and removed, each ascending.
struct AppliedNodeIds {
  base::flat_set<int32_t> data_changed;
  base::flat_set<int32_t> created;
  base::flat_set<int32_t> removed;
  // Those of |created| that are reparented (IsReparented) rather than new.
  base::flat_set<int32_t> created_reparented;
};

// The bookkeeping of one AXTree::Unserialize call.
class AX_EXPORT AXTreeUpdateState {
  // The records live here, in the order they are made, and are freed
  // together with the state: a large update neither frees its records one
  // by one nor scatters them. Declared first, so that it outlives them.
  std::pmr::monotonic_buffer_resource arena_;

 public:
  AXTreeUpdateState(const AXTree& tree, const AXTreeUpdate& update);
  AXTreeUpdateState(const AXTreeUpdateState&) = delete;
  AXTreeUpdateState& operator=(const AXTreeUpdateState&) = delete;
  ~AXTreeUpdateState();

  bool ShouldPendingNodeExistInTree(int32_t node_id);
  const AXNodeData& GetLastKnownPendingNodeData(int32_t node_id) const;
  void ClearLastKnownPendingNodeData(int32_t node_id);
  bool IsReparentedNode(const AXNode* node) const;
  // False when the node will already exist.
  bool IncrementPendingCreateNodeCount(int32_t node_id, std::optional<int32_t> parent_node_id);
  void IncrementPendingDestroySubtreeCount(int32_t node_id);
  void IncrementPendingDestroyNodeCount(int32_t node_id);
  void InvalidateParentNodeUnignoredCacheValues(int32_t node_id);
  // The id's record, made from the tree when missing; the forms below read
  // it as the id forms above do.
  PendingNodeChanges* GetOrCreatePendingNodeChanges(int32_t node_id);
  static bool RequiresNewData(const PendingNodeChanges& changes) {
    return changes.node_exists && !changes.last_known_data;
  }
  static const AXNodeData& GetLastKnownPendingNodeData(const PendingNodeChanges& changes);
  void InvalidateParentNodeUnignoredCacheValues(const PendingNodeChanges& changes);
  void DecrementPendingDestroySubtreeCount(int32_t node_id);
  void DecrementPendingDestroyNodeCount(int32_t node_id);

  // What applying the update does to a node; for use once the dry run is
  // over. A record first made here starts empty rather than from the tree,
  // which the queries above read as no record.
  void SetNodePending(int32_t node_id, bool pending);
  bool HasPendingNodes() const { return pending_node_count_ != 0; }
  // Whether the dry run marked any node for destruction.
  bool HasDestructionMarks() const { return has_destruction_marks_; }
  // Whether any record's creation or destruction counts are not all 0.
  bool HasUnsettledCounts() const { return unsettled_record_count_ != 0; }
  bool IsNewNode(int32_t node_id) const;
  // Counts down the node's pending creation and marks it created.
  PendingNodeChanges& SetNodeCreated(int32_t node_id);
  // Also clears the node's pending, created and changed marks.
  void SetNodeRemoved(int32_t node_id);
  bool IsRemovedNode(int32_t node_id) const;
  // Each false when the node was marked already.
  bool AddToChangeList(int32_t node_id);
  bool MarkComputedDataCleared(int32_t node_id);
  bool MarkDataChangeNotified(int32_t node_id);
  bool MarkUnignoredValuesRefreshed(int32_t node_id);
  bool IsUnignoredValuesRefreshed(int32_t node_id) const;
  bool HasPresetData(int32_t node_id) const;
  // The node's record, or null; makes none.
  PendingNodeChanges* FindRecord(int32_t node_id) { return FindPendingNodeChanges(node_id); }
  // The record the marks above change, made empty when missing. Records
  // never move, so a pass looks a node's record up once and reads and marks
  // it through the forms below.
  PendingNodeChanges& GetAppliedNodeChanges(int32_t node_id);
  void SetNodePending(PendingNodeChanges& changes, bool pending);
  static bool IsReparented(const PendingNodeChanges& changes);
  static bool AddToChangeList(PendingNodeChanges& changes) {
    return !std::exchange(changes.in_change_list, true);
  }
  static bool MarkComputedDataCleared(PendingNodeChanges& changes) {
    return !std::exchange(changes.computed_data_cleared, true);
  }
  static bool MarkUnignoredValuesRefreshed(PendingNodeChanges& changes) {
    return !std::exchange(changes.unignored_values_refreshed, true);
  }
  // The ids whose record has |mark| set, ascending.
  base::flat_set<int32_t> NodeIdsWith(bool PendingNodeChanges::*mark) const;
  // The three lists at once, in one walk over the records.
  AppliedNodeIds GetAppliedNodeIds() const;
  // Every record in the order they were made; walking them so meets the
  // records in the order they lie in memory.
  const std::vector<std::pair<int32_t, PendingNodeChanges*>>& records_in_order() const {
    return records_in_order_;
  }

  AXTreeUpdateStateStatus pending_update_status = AXTreeUpdateStateStatus::kNotStarted;
  std::optional<int32_t> pending_root_id;
  bool root_will_be_created = false;
  // The update's node list, then the focused nodes added to it.
  std::vector<const AXNodeData*> updated_nodes;
  // Their ids, side by side: the passes that need no more than the id read
  // these rather than every entry.
  std::vector<int32_t> updated_node_ids;
  std::vector<AXNodeData> added_focus_nodes;
  internal::AXIdSet invalidate_unignored_cached_values_ids;
  // How many of those the change-list walk refreshed.
  size_t invalidated_ids_refreshed = 0;
  internal::AXIdSet ignored_state_changed_ids;
  // By parent id, the unignored children counts of parents whose children
  // were all numbered as they were made (see AXTree::CreateNewChildVector);
  // a count goes when one of those children changes or the parent goes.
  internal::AXIdTable<size_t> preset_unignored_child_counts;
  std::unordered_map<int32_t, AXNodeData> old_node_id_to_data;
  std::optional<AXTreeData> old_tree_data;
  std::optional<AXTreeData> new_tree_data;
  const AXTreeUpdate& pending_tree_update;
  const AXTree& tree;

 private:
  // The id's record, and whether it was made now.
  std::pair<PendingNodeChanges*, bool> FindOrAddRecord(int32_t node_id);
  const PendingNodeChanges* FindPendingNodeChanges(int32_t node_id) const;
  PendingNodeChanges* FindPendingNodeChanges(int32_t node_id);

  // Adds |delta| to the count |count| of |changes|, keeping
  // |unsettled_record_count_| the number of records with a count not 0.
  void AddToCount(PendingNodeChanges& changes, int32_t PendingNodeChanges::*count,
                  int32_t delta) {
    auto unsettled = [&changes] {
      return (changes.destroy_subtree_count | changes.destroy_node_count |
              changes.create_node_count) != 0;
    };
    const bool was_unsettled = unsettled();
    changes.*count += delta;
    unsettled_record_count_ +=
        static_cast<size_t>(unsettled()) - static_cast<size_t>(was_unsettled);
  }

  size_t pending_node_count_ = 0;
  bool has_destruction_marks_ = false;
  size_t unsettled_record_count_ = 0;
  internal::AXIdTable<PendingNodeChanges*> records_by_id_;
  std::vector<std::pair<int32_t, PendingNodeChanges*>> records_in_order_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_TREE_UPDATE_STATE_H_

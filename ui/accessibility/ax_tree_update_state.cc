/*
 * Keeps one record per node id of what an update will do to the node and, later, of what it has
 * done. A dry run seeds records from the tree through GetOrCreatePendingNodeChanges and counts
 * planned creations and destructions. Applying the update counts these down and sets marks on the
 * same records, so a node destroyed and made again can be told from a new one. The dry run has to
 * come first, because a record first made while applying is not seeded. GetAppliedNodeIds finally
 * turns the marks into id lists.
 */
#include "ui/accessibility/ax_tree_update_state.h"

#include <array>
#include <new>
#include <utility>

#include "base/no_destructor.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

// |tree| and |update| are held by reference, so both must outlive the state.
AXTreeUpdateState::AXTreeUpdateState(const AXTree& tree, const AXTreeUpdate& update)
    : pending_tree_update(update), tree(tree) {
  // Most updates touch about as many nodes as they list; growing the tables
  // step by step would rehash them several times.
  records_by_id_.reserve(update.nodes.size());
  records_in_order_.reserve(update.nodes.size());
  invalidate_unignored_cached_values_ids.reserve(update.nodes.size());
}

AXTreeUpdateState::~AXTreeUpdateState() = default;

const PendingNodeChanges* AXTreeUpdateState::FindPendingNodeChanges(int32_t node_id) const {
  PendingNodeChanges* const* record = records_by_id_.Find(node_id);
  return record ? *record : nullptr;
}

PendingNodeChanges* AXTreeUpdateState::FindPendingNodeChanges(int32_t node_id) {
  PendingNodeChanges** record = records_by_id_.Find(node_id);
  return record ? *record : nullptr;
}

// The table and the ordered list both get a new record here, so a walk over the list meets an id
// once.
std::pair<PendingNodeChanges*, bool> AXTreeUpdateState::FindOrAddRecord(int32_t node_id) {
  auto [slot, inserted] = records_by_id_.TryEmplace(node_id);
  if (inserted) {
    // The table moves its slots as it grows; the records stay put.
    *slot = new (arena_.allocate(sizeof(PendingNodeChanges), alignof(PendingNodeChanges)))
        PendingNodeChanges();
    records_in_order_.emplace_back(node_id, *slot);
  }
  return {*slot, inserted};
}

// Seeds from the tree at the first request; later calls return the record as the update has
// changed it, whatever the tree says. An id the tree lacks gets a record with |node_exists| false.
PendingNodeChanges* AXTreeUpdateState::GetOrCreatePendingNodeChanges(int32_t node_id) {
  auto [changes, inserted] = FindOrAddRecord(node_id);
  if (inserted) {
    if (const AXNode* node = tree.GetFromId(node_id)) {
      changes->node_exists = true;
      if (node->parent())
        changes->parent_node_id = node->parent()->id();
      changes->last_known_data = &node->data();
    }
  }
  return changes;
}

// Not a plain query: the first question about an id makes its record.
bool AXTreeUpdateState::ShouldPendingNodeExistInTree(int32_t node_id) {
  return GetOrCreatePendingNodeChanges(node_id)->node_exists;
}

const AXNodeData& AXTreeUpdateState::GetLastKnownPendingNodeData(int32_t node_id) const {
  // Its |last_known_data| is null, so an id without a record reads as empty data.
  static constexpr PendingNodeChanges kNoRecord;
  const PendingNodeChanges* changes = FindPendingNodeChanges(node_id);
  return GetLastKnownPendingNodeData(changes ? *changes : kNoRecord);
}

// static
const AXNodeData& AXTreeUpdateState::GetLastKnownPendingNodeData(
    const PendingNodeChanges& changes) {
  static const base::NoDestructor<AXNodeData> empty_data;
  return changes.last_known_data ? *changes.last_known_data : *empty_data;
}

// If the node exists, RequiresNewData then holds for it until |last_known_data| is set again.
void AXTreeUpdateState::ClearLastKnownPendingNodeData(int32_t node_id) {
  GetOrCreatePendingNodeChanges(node_id)->last_known_data = nullptr;
}

bool AXTreeUpdateState::IsReparentedNode(const AXNode* node) const {
  const PendingNodeChanges* changes = FindPendingNodeChanges(node->id());
  return changes && IsReparented(*changes);
}

// static
bool AXTreeUpdateState::IsReparented(const PendingNodeChanges& changes) {
  // Before the removal is applied the destroy count tells that the node was destroyed; once that
  // is counted down to 0, |removed| does. |node_exists| adds that it was made again.
  return changes.node_exists && (changes.destroy_node_count != 0 || changes.removed);
}

// A repeat for an existing node changes neither count nor parent. |last_known_data| is not set
// here, so a node destroyed earlier in the update still needs new data.
bool AXTreeUpdateState::IncrementPendingCreateNodeCount(int32_t node_id,
                                                        std::optional<int32_t> parent_node_id) {
  PendingNodeChanges* changes = GetOrCreatePendingNodeChanges(node_id);
  if (changes->node_exists)
    return false;
  AddToCount(*changes, &PendingNodeChanges::create_node_count, 1);
  changes->node_exists = true;
  changes->parent_node_id = parent_node_id;
  return true;
}

// Leaves |node_exists| set; IncrementPendingDestroyNodeCount is what clears it.
void AXTreeUpdateState::IncrementPendingDestroySubtreeCount(int32_t node_id) {
  PendingNodeChanges* changes = GetOrCreatePendingNodeChanges(node_id);
  if (changes->node_exists) {
    AddToCount(*changes, &PendingNodeChanges::destroy_subtree_count, 1);
    has_destruction_marks_ = true;
  }
}

// Two calls in a row count once, since the first clears |node_exists|; with a creation in between,
// the count reaches 2.
void AXTreeUpdateState::IncrementPendingDestroyNodeCount(int32_t node_id) {
  PendingNodeChanges* changes = GetOrCreatePendingNodeChanges(node_id);
  if (!changes->node_exists)
    return;
  AddToCount(*changes, &PendingNodeChanges::destroy_node_count, 1);
  has_destruction_marks_ = true;
  changes->node_exists = false;
  changes->last_known_data = nullptr;
  changes->parent_node_id.reset();
  if (pending_root_id == node_id)
    pending_root_id.reset();
}

void AXTreeUpdateState::InvalidateParentNodeUnignoredCacheValues(int32_t node_id) {
  InvalidateParentNodeUnignoredCacheValues(*GetOrCreatePendingNodeChanges(node_id));
}

// Needs the parent id, which IncrementPendingDestroyNodeCount resets, so for a node about to be
// destroyed this must run first. A node without a parent adds nothing.
void AXTreeUpdateState::InvalidateParentNodeUnignoredCacheValues(
    const PendingNodeChanges& changes) {
  if (changes.parent_node_id)
    invalidate_unignored_cached_values_ids.insert(*changes.parent_node_id);
}

// Makes no record, as an id without one has nothing to settle. A call too many leaves -1, which
// HasUnsettledCounts still reports.
void AXTreeUpdateState::DecrementPendingDestroySubtreeCount(int32_t node_id) {
  if (PendingNodeChanges* changes = FindPendingNodeChanges(node_id))
    AddToCount(*changes, &PendingNodeChanges::destroy_subtree_count, -1);
}

void AXTreeUpdateState::DecrementPendingDestroyNodeCount(int32_t node_id) {
  if (PendingNodeChanges* changes = FindPendingNodeChanges(node_id))
    AddToCount(*changes, &PendingNodeChanges::destroy_node_count, -1);
}

PendingNodeChanges& AXTreeUpdateState::GetAppliedNodeChanges(int32_t node_id) {
  return *FindOrAddRecord(node_id).first;
}

void AXTreeUpdateState::SetNodePending(int32_t node_id, bool pending) {
  SetNodePending(GetAppliedNodeChanges(node_id), pending);
}

// Counting real flips alone keeps |pending_node_count_| equal to the number of pending records and
// stops repeated calls from taking it below 0. This holds as long as |pending| is changed nowhere
// else.
void AXTreeUpdateState::SetNodePending(PendingNodeChanges& changes, bool pending) {
  if (changes.pending == pending)
    return;
  changes.pending = pending;
  if (pending)
    ++pending_node_count_;
  else
    --pending_node_count_;
}

// |removed| stays set, so a node removed and then made again still reads as reparented. With one
// planned creation the count goes from 1 to 0.
PendingNodeChanges& AXTreeUpdateState::SetNodeCreated(int32_t node_id) {
  auto [changes, inserted] = FindOrAddRecord(node_id);
  // A record made now had no creation pending.
  if (!inserted)
    AddToCount(*changes, &PendingNodeChanges::create_node_count, -1);
  changes->created = true;
  return *changes;
}

bool AXTreeUpdateState::IsNewNode(int32_t node_id) const {
  const PendingNodeChanges* changes = FindPendingNodeChanges(node_id);
  return changes && changes->created;
}

// Must precede SetNodeCreated for a node that is made again; the other way round it would erase
// the created mark. The pending mark goes through SetNodePending so that the count follows.
void AXTreeUpdateState::SetNodeRemoved(int32_t node_id) {
  SetNodePending(node_id, false);
  PendingNodeChanges& changes = GetAppliedNodeChanges(node_id);
  changes.removed = true;
  changes.created = false;
  changes.data_changed = false;
  changes.applied_in_place = false;
}

bool AXTreeUpdateState::IsRemovedNode(int32_t node_id) const {
  const PendingNodeChanges* changes = FindPendingNodeChanges(node_id);
  return changes && changes->removed;
}

bool AXTreeUpdateState::AddToChangeList(int32_t node_id) {
  return AddToChangeList(GetAppliedNodeChanges(node_id));
}

// std::exchange returns the former mark, so the first call gives true and repeats give false.
bool AXTreeUpdateState::MarkComputedDataCleared(int32_t node_id) {
  return !std::exchange(GetAppliedNodeChanges(node_id).computed_data_cleared, true);
}

bool AXTreeUpdateState::MarkDataChangeNotified(int32_t node_id) {
  return !std::exchange(GetAppliedNodeChanges(node_id).data_change_notified, true);
}

bool AXTreeUpdateState::MarkUnignoredValuesRefreshed(int32_t node_id) {
  return MarkUnignoredValuesRefreshed(GetAppliedNodeChanges(node_id));
}

bool AXTreeUpdateState::IsUnignoredValuesRefreshed(int32_t node_id) const {
  const PendingNodeChanges* changes = FindPendingNodeChanges(node_id);
  return changes && changes->unignored_values_refreshed;
}

bool AXTreeUpdateState::HasPresetData(int32_t node_id) const {
  const PendingNodeChanges* changes = FindPendingNodeChanges(node_id);
  return changes && changes->data_preset;
}

namespace {

// For each of |marks|, the ids whose record has it set, ascending, gathered
// in one walk over the records.
template <size_t N>
std::array<base::flat_set<int32_t>, N> IdsWithMarks(
    const std::vector<std::pair<int32_t, PendingNodeChanges*>>& records,
    const std::array<bool PendingNodeChanges::*, N>& marks) {
  std::array<std::vector<int32_t>, N> ids;
  for (const auto& [id, changes] : records) {
    for (size_t i = 0; i < N; ++i) {
      if (changes->*marks[i])
        ids[i].push_back(id);
    }
  }
  std::array<base::flat_set<int32_t>, N> result;
  for (size_t i = 0; i < N; ++i)
    result[i] = internal::SortedUniqueIds(std::move(ids[i]));
  return result;
}

}  // namespace

base::flat_set<int32_t> AXTreeUpdateState::NodeIdsWith(bool PendingNodeChanges::*mark) const {
  // operator[] gives an lvalue even on a temporary array; without std::move the set would be
  // copied.
  return std::move(IdsWithMarks<1>(records_in_order_, {mark})[0]);
}

AppliedNodeIds AXTreeUpdateState::GetAppliedNodeIds() const {
  auto [data_changed, created, removed] = IdsWithMarks<3>(
      records_in_order_, {&PendingNodeChanges::data_changed, &PendingNodeChanges::created,
                          &PendingNodeChanges::removed});
  // Mostly none: a second walk over the records' marks, which lie side by
  // side, instead of a lookup per created node when it is announced.
  std::vector<int32_t> created_reparented;
  // For example, a node 7 that exists, was removed and was made again lands in the created,
  // removed and created_reparented lists; a brand new node lands in the created list alone.
  for (const auto& [id, changes] : records_in_order_) {
    if (changes->created && IsReparented(*changes))
      created_reparented.push_back(id);
  }
  return {std::move(data_changed), std::move(created), std::move(removed),
          internal::SortedUniqueIds(std::move(created_reparented))};
}

}  // namespace ui

#include "ui/accessibility/ax_tree.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>
#include <utility>

#include "ax_base/ax_role_properties.h"
#include "base/containers/flat_set.h"
#include "base/debug/crash_key_string.h"
#include "base/logging.h"
#include "base/metrics/histogram_functions.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_table_info.h"
#include "ui/accessibility/ax_tree_update_state.h"

namespace ui {

namespace {

constexpr char kUnserializeErrorHistogram[] = "Accessibility.Reliability.Tree.UnserializeError";
constexpr char kUnserializeTimeHistogram[] = "Accessibility.Performance.Tree.Unserialize";
constexpr char kDestroyTimeHistogram[] = "Accessibility.Performance.AXTree.Destroy";
constexpr size_t kCrashKeyLength = 256;

using ax::wirram::Role;
using ax::wirram::State;

// How many entries ahead a pass asks for the nodes it will read: far enough
// to hide a memory access behind the work on the entries between.
constexpr size_t kPrefetchDistance = 8;

void RecordTime(const char* name, base::TimeDelta elapsed) {
  base::UmaHistogramCustomTimes(name, elapsed, base::Milliseconds(1), base::Seconds(10), 50);
}

// Calls |handler| (attribute, old value, new value) for each attribute whose
// value differs between the two lists; an absent attribute reads as |empty|.
template <typename Attr, typename Value, typename Handler>
void ForEachChangedAttribute(const std::vector<std::pair<Attr, Value>>& old_pairs,
                             const std::vector<std::pair<Attr, Value>>& new_pairs,
                             const Value& empty, Handler handler) {
  bool same_layout = old_pairs.size() == new_pairs.size();
  for (size_t i = 0; same_layout && i < old_pairs.size(); ++i)
    same_layout = old_pairs[i].first == new_pairs[i].first;
  if (same_layout) {
    for (size_t i = 0; i < old_pairs.size(); ++i) {
      if (old_pairs[i].second != new_pairs[i].second)
        handler(old_pairs[i].first, old_pairs[i].second, new_pairs[i].second);
    }
    return;
  }
  std::map<Attr, Value> old_map;
  for (const auto& pair : old_pairs)
    old_map[pair.first] = pair.second;
  std::map<Attr, Value> new_map;
  for (const auto& pair : new_pairs)
    new_map[pair.first] = pair.second;
  for (const auto& pair : old_pairs) {
    if (pair.second != empty && new_map.find(pair.first) == new_map.end())
      handler(pair.first, pair.second, empty);
  }
  for (const auto& pair : new_pairs) {
    auto old_it = old_map.find(pair.first);
    if (old_it == old_map.end()) {
      if (pair.second != empty)
        handler(pair.first, empty, pair.second);
    } else if (old_it->second != pair.second) {
      handler(pair.first, old_it->second, pair.second);
    }
  }
}

// The pairs of |pairs| whose attribute |keep| accepts, each attribute once
// with its last value (the one the getters see), in the order attributes
// first appear.
template <typename Attr, typename Value, typename Keep>
std::vector<std::pair<Attr, Value>> LastValuePerAttribute(
    const std::vector<std::pair<Attr, Value>>& pairs, Keep keep) {
  std::vector<std::pair<Attr, Value>> result;
  for (const auto& [attr, value] : pairs) {
    if (!keep(attr))
      continue;
    auto it = std::find_if(result.begin(), result.end(),
                           [attr = attr](const auto& pair) { return pair.first == attr; });
    if (it == result.end())
      result.emplace_back(attr, value);
    else
      it->second = value;
  }
  return result;
}

std::string IdList(const base::flat_set<int32_t>& ids) {
  std::string result;
  for (int32_t id : ids)
    result += " " + base::NumberToString(id);
  return result;
}

// Restores the tree's update-in-progress flag on every way out of a scope.
class ScopedUpdateInProgress {
 public:
  // Entering and leaving an update both move the structure generation on,
  // so that nothing cached before or during the update is used after it.
  ScopedUpdateInProgress(bool* flag) : flag_(flag), saved_(*flag) {
    *flag_ = true;
    internal::AdvanceStructureGeneration();
  }
  ~ScopedUpdateInProgress() { Restore(); }
  void Restore() {
    *flag_ = saved_;
    internal::AdvanceStructureGeneration();
  }

 private:
  bool* const flag_;
  const bool saved_;
};

}  // namespace

bool AXTree::is_focused_node_always_unignored_ = false;

AXTree::AXTree() {
  language_detection_manager_ = std::make_unique<AXLanguageDetectionManager>(this);
}

AXTree::AXTree(const AXTreeUpdate& initial_state) {
  // A failed initial update leaves what a failed update leaves; the error
  // text says why.
  AXTree::Unserialize(initial_state);
  language_detection_manager_ = std::make_unique<AXLanguageDetectionManager>(this);
}

AXTree::~AXTree() {
  Destroy();
  language_detection_manager_.reset();
  event_data_.reset();
  // Nodes that a failed update left outside the root's subtree.
  id_map_.ForEach([this](int32_t, AXNode* node) { node_slab_.Delete(node); });
  id_map_.clear();
}

void AXTree::Destroy() {
  const bool thread_ticks = base::ThreadTicks::IsSupported();
  const base::ThreadTicks start = thread_ticks ? base::ThreadTicks::Now() : base::ThreadTicks();
  table_info_map_.clear();
  if (!root_)
    return;

  // Pre-order with an explicit stack; a node with id 0 is skipped together
  // with its subtree.
  std::vector<AXNode*> stack{root_};
  while (!stack.empty()) {
    AXNode* node = stack.back();
    stack.pop_back();
    if (node->id() == 0)
      continue;
    for (AXTreeObserver& observer : observers_)
      observer.OnNodeDeleted(this, node->id());
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      stack.push_back(*it);
  }

  {
    ScopedUpdateInProgress in_progress(&tree_update_in_progress_);
    AXNode* root = root_;
    root_ = nullptr;
    DestroyNodeAndSubtree(root, nullptr);
  }
  if (thread_ticks)
    RecordTime(kDestroyTimeHistogram, base::ThreadTicks::Now() - start);
}

void AXTree::AddObserver(AXTreeObserver* observer) { observers_.AddObserver(observer); }

bool AXTree::HasObserver(AXTreeObserver* observer) {
  return observer && observers_.HasObserver(observer);
}

void AXTree::RemoveObserver(AXTreeObserver* observer) { observers_.RemoveObserver(observer); }

AXNode* AXTree::GetFromId(int32_t id) const {
  if (id == 0)
    return nullptr;
  AXNode* const* node = id_map_.Find(id);
  return node ? *node : nullptr;
}

int32_t AXTree::GetNextNegativeInternalNodeId() {
  const int32_t result = next_negative_internal_node_id_;
  if (next_negative_internal_node_id_ == INT32_MIN)
    next_negative_internal_node_id_ = -1;
  else
    --next_negative_internal_node_id_;
  return result;
}

AXNode* AXTree::GetUnignoredAncestorFromId(int32_t node_id) const {
  AXNode* node = GetFromId(node_id);
  while (node && node->IsIgnored())
    node = node->parent();
  return node;
}

void AXTree::UpdateDataForTesting(const AXTreeData& new_data) {
  if (data_ == new_data)
    return;
  AXTreeUpdate update;
  update.has_tree_data = true;
  update.tree_data = new_data;
  Unserialize(update);
}

std::string AXTree::TreeToStringHelper(int depth, size_t max_length,
                                       const AXTreeUpdateState* update_state) const {
  std::string result;
  if (!root_)
    return result;
  std::vector<std::pair<const AXNode*, int>> stack{{root_, depth}};
  while (!stack.empty() && result.size() <= max_length) {
    auto [node, level] = stack.back();
    stack.pop_back();
    std::string text;
    if (update_state && update_state->HasPresetData(node->id())) {
      AXNodeData made;
      made.id = node->id();
      text = made.ToString();
    } else {
      text = node->data().ToString();
    }
    result += std::string(2 * static_cast<size_t>(level), ' ') + text + "\n";
    for (auto it = node->children().rbegin(); it != node->children().rend(); ++it)
      stack.push_back({*it, level + 1});
  }
  return result;
}

std::string AXTree::ToString() const {
  return "AXTree" + data_.ToString() + "\n" + TreeToStringHelper(0, std::string::npos);
}

void AXTree::NotifyTreeManagerWillBeRemoved(AXTreeID previous_tree_id) {
  if (previous_tree_id == AXTreeIDUnknown())
    return;
  for (AXTreeObserver& observer : observers_)
    observer.OnTreeManagerWillBeRemoved(previous_tree_id);
}

// static
void AXTree::SetFocusedNodeShouldNeverBeIgnored() {
  is_focused_node_always_unignored_ = true;
  // Which nodes are ignored, and so which are leaves, may change with it.
  internal::AdvanceStructureGeneration();
}

// static
bool AXTree::ComputeNodeIsIgnored(const AXTreeData* optional_tree_data,
                                  const AXNodeData& node_data) {
  const bool is_ignored = node_data.HasState(State::kIgnored) || node_data.role == Role::kNone;
  if (is_ignored && is_focused_node_always_unignored_ && optional_tree_data &&
      optional_tree_data->focus_id != 0 && optional_tree_data->focus_id == node_data.id) {
    return false;
  }
  return is_ignored;
}

// static
bool AXTree::ComputeNodeIsIgnoredChanged(const AXTreeData* optional_old_tree_data,
                                         const AXNodeData& old_node_data,
                                         const AXTreeData* optional_new_tree_data,
                                         const AXNodeData& new_node_data) {
  return ComputeNodeIsIgnored(optional_old_tree_data, old_node_data) !=
         ComputeNodeIsIgnored(optional_new_tree_data, new_node_data);
}

bool AXTree::Unserialize(const AXTreeUpdate& update) {
  event_data_ = std::make_unique<AXEvent>();
  event_data_->event_from = update.event_from;
  event_data_->event_from_action = update.event_from_action;
  event_data_->event_intents = update.event_intents;
  struct EventDataReset {
    std::unique_ptr<AXEvent>* event_data;
    ~EventDataReset() { event_data->reset(); }
  } event_data_reset{&event_data_};

  AXTreeUpdateState update_state(*this, update);
  const int32_t old_root_id = root_ ? root_->id() : 0;

  if (!ComputePendingChanges(update, &update_state))
    return false;

  const base::TimeTicks start = base::TimeTicks::Now();
  struct TimeRecorder {
    base::TimeTicks start;
    ~TimeRecorder() { RecordTime(kUnserializeTimeHistogram, base::TimeTicks::Now() - start); }
  } time_recorder{start};

  // The notifications call nothing but the observers (and drop the table
  // information of nodes about to go): without observers their passes over
  // the update are skipped.
  const bool notify = !observers_.empty();
  if (notify || !table_info_map_.empty())
    NotifyPendingRemovals(update_state);
  if (notify) {
    NotifyPendingDataChanges(update_state);
    NotifyPendingIgnoredChanges(update_state);
  }

  ScopedUpdateInProgress in_progress(&tree_update_in_progress_);

  if (update_state.new_tree_data)
    data_ = update.tree_data;

  // At most every listed node is new: one growth instead of rehashing the
  // table step by step.
  id_map_.reserve(id_map_.size() + update.nodes.size());

  bool root_stays = false;
  const int32_t cleared_node_id = ClearNodeForUpdate(old_root_id, &root_stays, &update_state);
  if (!ApplyNodeUpdates(&update_state)) {
    // Nodes whose entries were not reached stay as they were made. No walk
    // numbers the unignored children after a failure: those numbered as
    // they were made go back to 0 as well.
    for (const auto& [id, changes] : update_state.records_in_order()) {
      const bool preset = std::exchange(changes->data_preset, false);
      if (!preset && !changes->applied_in_place)
        continue;
      AXNode* node = GetFromId(id);
      if (node && preset)
        UndoPresetNodeData(node, &update_state);
      else if (node)
        node->unignored_index_in_parent_ = 0;
    }
    // Nodes may be gone or changed already: cached set numbers and table
    // information are stale.
    node_set_size_pos_in_set_info_map_.clear();
    InvalidateAllTableInfos();
    SyncChildIdsAfterFailure(update_state, cleared_node_id);
    return false;
  }

  InvalidateTableInfosOfUpdatedNodes(update_state);
  node_set_size_pos_in_set_info_map_.clear();
  std::vector<AXTreeObserver::Change> changes = BuildChangeList(root_stays, &update_state);
  // No mark changes from here on.
  const AppliedNodeIds applied = notify ? update_state.GetAppliedNodeIds() : AppliedNodeIds();
  RefreshUnignoredCachedValues(&update_state, &changes);

  in_progress.Restore();

  if (notify)
    NotifyAppliedChanges(applied, update_state);
  const bool root_changed = root_->id() != old_root_id;
  for (AXTreeObserver& observer : observers_)
    observer.OnAtomicUpdateFinished(this, root_changed, changes);
  return true;
}

void AXTree::NotifyPendingRemovals(const AXTreeUpdateState& update_state) {
  // An update that only adds nodes has nothing to find in its records.
  if (!update_state.HasDestructionMarks())
    return;
  // In ascending id order.
  std::vector<std::pair<int32_t, const PendingNodeChanges*>> removals;
  for (const auto& [id, changes] : update_state.records_in_order()) {
    if (changes->destroy_subtree_count != 0 || changes->destroy_node_count != 0)
      removals.emplace_back(id, changes);
  }
  std::sort(removals.begin(), removals.end());
  for (const auto& [id, changes] : removals) {
    AXNode* node = GetFromId(id);
    if (!node)
      continue;
    if (changes->destroy_subtree_count != 0)
      NotifySubtreeWillBeReparentedOrDeleted(node, &update_state);
    if (changes->destroy_node_count != 0)
      NotifyNodeWillBeReparentedOrDeleted(node, &update_state);
  }
}

void AXTree::NotifyPendingDataChanges(AXTreeUpdateState& update_state) {
  // In node-list order, each node once.
  const AXTreeData* old_tree_data =
      update_state.old_tree_data ? &*update_state.old_tree_data : nullptr;
  const AXTreeData* new_tree_data =
      update_state.new_tree_data ? &*update_state.new_tree_data : nullptr;
  const int32_t root_id = update_state.pending_tree_update.root_id;
  const std::vector<int32_t>& ids = update_state.updated_node_ids;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (update_state.root_will_be_created && ids[i] == root_id)
      continue;
    AXNode* node = GetFromId(ids[i]);
    if (node && update_state.MarkDataChangeNotified(ids[i])) {
      NotifyNodeAttributesWillChange(node, update_state, old_tree_data, node->data(),
                                     new_tree_data, *update_state.updated_nodes[i]);
    }
  }
}

void AXTree::NotifyPendingIgnoredChanges(const AXTreeUpdateState& update_state) {
  // In ascending id order.
  for (int32_t id : update_state.ignored_state_changed_ids.Sorted()) {
    AXNode* node = GetFromId(id);
    if (!node)
      continue;
    const bool is_ignored = node->IsIgnored();
    AXNode* parent = node->parent();
    const bool changing_unignored_parents_children =
        !parent || update_state.ignored_state_changed_ids.count(parent->id()) == 0 ||
        is_ignored != parent->IsIgnored();
    for (AXTreeObserver& observer : observers_)
      observer.OnIgnoredWillChange(this, node, !is_ignored, changing_unignored_parents_children);
  }
}

int32_t AXTree::ClearNodeForUpdate(int32_t old_root_id, bool* root_stays,
                                   AXTreeUpdateState* update_state) {
  const AXTreeUpdate& update = update_state->pending_tree_update;
  if (update.node_id_to_clear == 0)
    return 0;
  int32_t clear_id = update.node_id_to_clear;
  if (!GetFromId(clear_id) && clear_id == update.root_id && clear_id != old_root_id && root_)
    clear_id = old_root_id;
  AXNode* node = GetFromId(clear_id);
  if (!node)
    return 0;
  if (node == root_) {
    if (update.root_id != old_root_id) {
      root_ = nullptr;
      DestroySubtree(node, update_state);
      return 0;
    }
    *root_stays = true;
  }
  std::vector<AXNode*> children;
  node->SwapChildren(&children);
  for (AXNode* child : children)
    DestroySubtree(child, update_state);
  update_state->SetNodePending(node->id(), true);
  return node->id();
}

bool AXTree::ApplyNodeUpdates(AXTreeUpdateState* update_state) {
  const int32_t root_id = update_state->pending_tree_update.root_id;
  const std::vector<const AXNodeData*>& entries = update_state->updated_nodes;
  const std::vector<int32_t>& ids = update_state->updated_node_ids;
  // The records of the entries from |i| on, looked up once, when the entry
  // lies kPrefetchDistance ahead. Records never move; their marks are read
  // when the entry comes.
  PendingNodeChanges* records_ahead[kPrefetchDistance] = {};
  for (size_t i = 0; i < kPrefetchDistance && i < ids.size(); ++i)
    records_ahead[i] = update_state->FindRecord(ids[i]);
  for (size_t i = 0; i < entries.size(); ++i) {
    PendingNodeChanges* record = records_ahead[i % kPrefetchDistance];
    if (i + kPrefetchDistance < ids.size()) {
      PendingNodeChanges* ahead = update_state->FindRecord(ids[i + kPrefetchDistance]);
      records_ahead[i % kPrefetchDistance] = ahead;
      // A node holding its data already is not read here.
      if (!ahead || !ahead->data_preset)
        PrefetchNodeOf(ids, i + kPrefetchDistance, /*data=*/true);
    }
    const AXNodeData* entry = entries[i];
    const bool is_new_root = update_state->root_will_be_created && ids[i] == root_id;
    if (!is_new_root && record && ApplyPresetEntry(ids[i], entry, *record, update_state))
      continue;
    if (!UpdateNode(*entry, is_new_root, update_state))
      return false;
  }
  if (!root_) {
    RecordError(*update_state, "Tree has no root.", AXTreeUnserializeError::kNoRoot);
    return false;
  }
  return ValidatePendingChangesComplete(*update_state);
}

void AXTree::InvalidateTableInfosOfUpdatedNodes(const AXTreeUpdateState& update_state) {
  if (table_info_map_.empty())
    return;
  internal::AXIdSet visited;
  for (int32_t id : update_state.updated_node_ids) {
    for (AXNode* node = GetFromId(id); node && visited.insert(node->id());
         node = node->parent()) {
      auto it = table_info_map_.find(node->id());
      if (it != table_info_map_.end())
        it->second->Invalidate();
    }
  }
}

std::vector<AXTreeObserver::Change> AXTree::BuildChangeList(bool root_stays,
                                                            AXTreeUpdateState* update_state) {
  std::vector<AXTreeObserver::Change> changes;
  const std::vector<int32_t>& ids = update_state->updated_node_ids;
  changes.reserve(ids.size());
  // As in ApplyNodeUpdates, each record is looked up once, ahead.
  PendingNodeChanges* records_ahead[kPrefetchDistance] = {};
  for (size_t i = 0; i < kPrefetchDistance && i < ids.size(); ++i)
    records_ahead[i] = update_state->FindRecord(ids[i]);
  for (size_t i = 0; i < ids.size(); ++i) {
    PendingNodeChanges* found = records_ahead[i % kPrefetchDistance];
    if (i + kPrefetchDistance < ids.size()) {
      PendingNodeChanges* ahead = update_state->FindRecord(ids[i + kPrefetchDistance]);
      records_ahead[i % kPrefetchDistance] = ahead;
      // A leaf applied in place is not read here.
      if (!ahead || !ahead->applied_in_place)
        PrefetchNodeOf(ids, i + kPrefetchDistance, /*data=*/false);
    }
    const int32_t id = ids[i];
    AXNode* node = GetFromId(id);
    if (!node)
      continue;
    // Every node of the list has a record by now.
    PendingNodeChanges& record = found ? *found : update_state->GetAppliedNodeChanges(id);
    if (record.applied_in_place) {
      AddInPlaceLeafToChangeList(id, node, record, root_stays, update_state, &changes);
      continue;
    }
    if (record.data_changed)
      ClearComputedDataUpward(node, record, update_state);
    if (!AXTreeUpdateState::AddToChangeList(record))
      continue;
    // Refreshed here while the node is at hand rather than in a later walk:
    // the counts depend only on the applied structure, and each refresh
    // writes to its own node and the ignored nodes below it alone.
    if (update_state->invalidate_unignored_cached_values_ids.count(id) && !node->IsIgnored() &&
        AXTreeUpdateState::MarkUnignoredValuesRefreshed(record)) {
      ++update_state->invalidated_ids_refreshed;
      RefreshUnignoredValuesOf(node, *update_state);
    }
    AXNode* parent = node->parent();
    const bool parent_is_staying_root = parent && parent == root_ && root_stays;
    const bool parent_created = parent && update_state->IsNewNode(parent->id());
    if (!record.created) {
      changes.emplace_back(node, AXTreeObserver::kNodeChanged);
    } else if (AXTreeUpdateState::IsReparented(record)) {
      const bool subtree = !parent || !parent_created || parent_is_staying_root;
      changes.emplace_back(node, subtree ? AXTreeObserver::kSubtreeReparented
                                         : AXTreeObserver::kNodeReparented);
    } else {
      const bool subtree = !parent || !parent_created ||
                           update_state->IsRemovedNode(parent->id()) || parent_is_staying_root;
      changes.emplace_back(node, subtree ? AXTreeObserver::kSubtreeCreated
                                         : AXTreeObserver::kNodeCreated);
    }
  }
  return changes;
}

void AXTree::AddInPlaceLeafToChangeList(int32_t id, AXNode* node, PendingNodeChanges& record,
                                        bool root_stays, AXTreeUpdateState* update_state,
                                        std::vector<AXTreeObserver::Change>* changes) {
  // The steps of the change-list walk for such a leaf, from the records
  // alone: made in this update and never listed again, it has no computed
  // data and no children, its unignored count is 0, and its record holds
  // its parent's id and its ignored state.
  const int32_t parent_id = *record.parent_node_id;
  DCHECK(node->id() == id && node->parent() && node->parent()->id() == parent_id &&
         node->children().empty() && node->GetUnignoredChildCount() == 0 &&
         !node->computed_node_data_ && node->IsIgnored() == record.preset_ignored);
  PendingNodeChanges& parent_record = update_state->GetAppliedNodeChanges(parent_id);
  if (record.data_changed && AXTreeUpdateState::MarkComputedDataCleared(record) &&
      !parent_record.computed_data_cleared) {
    ClearComputedDataUpward(GetFromId(parent_id), parent_record, update_state);
  }
  if (!AXTreeUpdateState::AddToChangeList(record))
    return;
  if (update_state->invalidate_unignored_cached_values_ids.count(id) && !record.preset_ignored &&
      AXTreeUpdateState::MarkUnignoredValuesRefreshed(record)) {
    ++update_state->invalidated_ids_refreshed;
  }
  const bool parent_is_staying_root = root_stays && root_ && root_->id() == parent_id;
  const bool parent_created = parent_record.created;
  if (!record.created) {
    changes->emplace_back(node, AXTreeObserver::kNodeChanged);
  } else if (AXTreeUpdateState::IsReparented(record)) {
    const bool subtree = !parent_created || parent_is_staying_root;
    changes->emplace_back(node, subtree ? AXTreeObserver::kSubtreeReparented
                                        : AXTreeObserver::kNodeReparented);
  } else {
    const bool subtree = !parent_created || parent_record.removed || parent_is_staying_root;
    changes->emplace_back(node, subtree ? AXTreeObserver::kSubtreeCreated
                                        : AXTreeObserver::kNodeCreated);
  }
}

void AXTree::PrefetchNodeOf(const std::vector<int32_t>& ids, size_t index, bool data,
                            bool first_only) const {
  if (index >= ids.size())
    return;
  if (const AXNode* node = GetFromId(ids[index]))
    node->PrefetchForUpdate(data, first_only);
}

void AXTree::PrefetchNodeAhead(const base::flat_set<int32_t>& ids,
                               base::flat_set<int32_t>::const_iterator it) const {
  if (ids.end() - it <= static_cast<ptrdiff_t>(kPrefetchDistance))
    return;
  if (const AXNode* ahead = GetFromId(it[kPrefetchDistance]))
    ahead->PrefetchForUpdate(/*data=*/false);
}

void AXTree::ClearComputedDataUpward(AXNode* node, PendingNodeChanges& changes,
                                     AXTreeUpdateState* update_state) {
  // Cached text and offsets of a node depend on its descendants: drop them
  // for every changed node and all its ancestors, each node once. A node
  // met before had its ancestors cleared then, so the walk stops there.
  if (!AXTreeUpdateState::MarkComputedDataCleared(changes))
    return;
  node->ClearComputedNodeData();
  for (node = node->parent(); node && update_state->MarkComputedDataCleared(node->id());
       node = node->parent()) {
    node->ClearComputedNodeData();
  }
}

void AXTree::RefreshUnignoredValuesOf(AXNode* node, const AXTreeUpdateState& update_state) {
  // The children were numbered as they were made and nothing changed them
  // since: what the walk over them would write is in place but the count.
  if (const size_t* count = update_state.preset_unignored_child_counts.Find(node->id())) {
    node->computed_node_data_.reset();
    node->unignored_child_count_ = *count;
    return;
  }
  node->UpdateUnignoredCachedValues();
}

void AXTree::RefreshUnignoredCachedValues(AXTreeUpdateState* update_state,
                                          std::vector<AXTreeObserver::Change>* changes) {
  // Every id was refreshed in the change-list walk: nothing is left.
  if (update_state->invalidated_ids_refreshed ==
      update_state->invalidate_unignored_cached_values_ids.size()) {
    return;
  }
  const base::flat_set<int32_t> ids = update_state->invalidate_unignored_cached_values_ids.Sorted();
  for (auto it = ids.begin(); it != ids.end(); ++it) {
    // Most nodes were refreshed in the change-list walk: ask only for those
    // still to be read.
    if (ids.end() - it > static_cast<ptrdiff_t>(kPrefetchDistance) &&
        !update_state->IsUnignoredValuesRefreshed(it[kPrefetchDistance])) {
      PrefetchNodeAhead(ids, it);
    }
    const int32_t id = *it;
    // Refreshed already: such a node is unignored, so it is its own
    // unignored ancestor.
    if (update_state->IsUnignoredValuesRefreshed(id))
      continue;
    AXNode* ancestor = GetUnignoredAncestorFromId(id);
    if (!ancestor || !update_state->MarkUnignoredValuesRefreshed(ancestor->id()))
      continue;
    RefreshUnignoredValuesOf(ancestor, *update_state);
    if (ancestor->id() != id && update_state->AddToChangeList(ancestor->id()))
      changes->emplace_back(ancestor, AXTreeObserver::kNodeChanged);
  }
}

void AXTree::NotifyAppliedChanges(const AppliedNodeIds& applied,
                                  AXTreeUpdateState& update_state) {
  if (update_state.old_tree_data) {
    for (AXTreeObserver& observer : observers_)
      observer.OnTreeDataChanged(this, *update_state.old_tree_data, data_);
  }

  const base::flat_set<int32_t>& created = applied.created;
  const base::flat_set<int32_t>& reparented = applied.created_reparented;
  for (auto it = created.begin(); it != created.end(); ++it) {
    PrefetchNodeAhead(created, it);
    if (AXNode* node = GetFromId(*it))
      NotifyNodeHasBeenReparentedOrCreated(node, !reparented.empty() && reparented.contains(*it));
  }

  for (int32_t id : applied.removed) {
    if (!update_state.IsNewNode(id))
      NotifyNodeHasBeenDeleted(id);
  }

  const AXTreeData* old_tree_data =
      update_state.old_tree_data ? &*update_state.old_tree_data : nullptr;
  const AXTreeData* new_tree_data =
      update_state.new_tree_data ? &*update_state.new_tree_data : nullptr;
  const int32_t root_id = update_state.pending_tree_update.root_id;
  const base::flat_set<int32_t>& changed = applied.data_changed;
  for (auto it = changed.begin(); it != changed.end(); ++it) {
    PrefetchNodeAhead(changed, it);
    const int32_t id = *it;
    AXNode* node = GetFromId(id);
    if (!node)
      continue;
    if (!(update_state.root_will_be_created && id == root_id)) {
      auto old_it = update_state.old_node_id_to_data.find(id);
      if (old_it != update_state.old_node_id_to_data.end()) {
        NotifyNodeAttributesHaveBeenChanged(node, update_state, old_tree_data, old_it->second,
                                            new_tree_data, node->data());
      }
    }
    for (AXTreeObserver& observer : observers_)
      observer.OnNodeChanged(this, node);
  }
}

void AXTree::SyncChildIdsAfterFailure(const AXTreeUpdateState& update_state,
                                      int32_t cleared_node_id) {
  auto sync = [this](int32_t id) {
    AXNode* node = GetFromId(id);
    if (!node)
      return;
    std::vector<int32_t>& child_ids = node->data_.child_ids;
    child_ids.clear();
    for (const AXNode* child : node->children())
      child_ids.push_back(child->id());
  };
  for (int32_t id : update_state.NodeIdsWith(&PendingNodeChanges::data_changed))
    sync(id);
  sync(cleared_node_id);
}

bool AXTree::ComputePendingChanges(const AXTreeUpdate& update, AXTreeUpdateState* update_state) {
  update_state->pending_update_status = AXTreeUpdateStateStatus::kComputingChanges;
  const std::optional<int32_t> saved_pending_root_id = update_state->pending_root_id;
  update_state->pending_root_id =
      root_ ? std::optional<int32_t>(root_->id()) : std::optional<int32_t>();
  struct RestorePendingRoot {
    AXTreeUpdateState* state;
    std::optional<int32_t> saved;
    ~RestorePendingRoot() { state->pending_root_id = saved; }
  } restore{update_state, saved_pending_root_id};

  if (update.has_tree_data && data_ != update.tree_data) {
    update_state->old_tree_data = data_;
    update_state->new_tree_data = update.tree_data;
  }

  if (update.node_id_to_clear != 0) {
    if (AXNode* cleared = GetFromId(update.node_id_to_clear)) {
      if (cleared == root_ && update_state->pending_root_id != update.root_id)
        MarkSubtreeForDestruction(*update_state->pending_root_id, update_state);
      if (root_ && update_state->ShouldPendingNodeExistInTree(root_->id())) {
        update_state->invalidate_unignored_cached_values_ids.insert(cleared->id());
        update_state->ClearLastKnownPendingNodeData(cleared->id());
        for (AXNode* child : cleared->children())
          MarkSubtreeForDestruction(child->id(), update_state);
      }
    }
  }

  if (is_focused_node_always_unignored_ && update_state->old_tree_data &&
      update_state->new_tree_data) {
    for (int32_t focus_id :
         {update_state->old_tree_data->focus_id, update_state->new_tree_data->focus_id}) {
      if (focus_id == 0)
        continue;
      AXNode* focused = GetFromId(focus_id);
      if (!focused || !update_state->ShouldPendingNodeExistInTree(focus_id))
        continue;
      auto has_id = [focus_id](const AXNodeData& data) { return data.id == focus_id; };
      const bool listed =
          std::any_of(update.nodes.begin(), update.nodes.end(), has_id) ||
          std::any_of(update_state->added_focus_nodes.begin(),
                      update_state->added_focus_nodes.end(), has_id);
      if (!listed)
        update_state->added_focus_nodes.push_back(focused->data());
    }
  }
  if (update.root_id != 0) {
    update_state->root_will_be_created =
        !GetFromId(update.root_id) || !update_state->ShouldPendingNodeExistInTree(update.root_id);
  }

  // The node list is not changed from here on, so its entries can serve as
  // last known data. Each entry is listed and worked out in one pass, so a
  // large update reads its entries once here rather than twice.
  update_state->updated_nodes.reserve(update.nodes.size() +
                                      update_state->added_focus_nodes.size());
  update_state->updated_node_ids.reserve(update_state->updated_nodes.capacity());
  auto add_entry = [&](const AXNodeData& entry) {
    update_state->updated_nodes.push_back(&entry);
    update_state->updated_node_ids.push_back(entry.id);
    if (entry.id == 0)
      return true;
    const bool is_new_root = update_state->root_will_be_created && entry.id == update.root_id;
    if (ComputePendingChangesToNode(entry, is_new_root, update_state))
      return true;
    update_state->pending_update_status = AXTreeUpdateStateStatus::kFailed;
    return false;
  };
  const std::vector<AXNodeData>& nodes = update.nodes;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // The entries lie apart by more than the hardware follows: ask for the
    // lines this pass reads (the id and the child ids) a few entries ahead.
    if (i + kPrefetchDistance < nodes.size()) {
      const AXNodeData& ahead = nodes[i + kPrefetchDistance];
      __builtin_prefetch(&ahead.id);
      __builtin_prefetch(&ahead.child_ids);
    }
    if (!add_entry(nodes[i]))
      return false;
  }
  for (const AXNodeData& entry : update_state->added_focus_nodes) {
    if (!add_entry(entry))
      return false;
  }
  update_state->pending_update_status = AXTreeUpdateStateStatus::kComputedChanges;
  return true;
}

bool AXTree::ComputePendingChangesToNode(const AXNodeData& new_data, bool is_new_root,
                                         AXTreeUpdateState* update_state) {
  for (size_t i = 0; i < new_data.child_ids.size(); ++i) {
    const AXNode* child = GetFromId(new_data.child_ids[i]);
    if (child && child->GetIndexInParent() != i)
      update_state->InvalidateParentNodeUnignoredCacheValues(child->id());
  }

  // Records never move: the node's own is looked up once here.
  PendingNodeChanges& record = *update_state->GetOrCreatePendingNodeChanges(new_data.id);
  if (!record.node_exists) {
    if (!is_new_root) {
      RecordError(*update_state,
                  base::NumberToString(new_data.id) +
                      " will not be in the tree and is not the new root",
                  AXTreeUnserializeError::kNotInTree);
      return false;
    }
    update_state->IncrementPendingCreateNodeCount(new_data.id, std::nullopt);
    if (update_state->pending_root_id)
      MarkSubtreeForDestruction(*update_state->pending_root_id, update_state);
    update_state->pending_root_id = new_data.id;
  }

  const base::flat_set<int32_t> new_child_ids = internal::IdSetOf(new_data.child_ids);
  if (new_child_ids.size() != new_data.child_ids.size() || new_child_ids.contains(0)) {
    // The first offending entry in list order is the one reported.
    std::unordered_set<int32_t> seen;
    for (int32_t child_id : new_data.child_ids) {
      // 0 is the invalid id: no entry can ever give such a node its data,
      // and a node table never holds it.
      if (child_id == 0) {
        RecordError(*update_state,
                    "Node " + base::NumberToString(new_data.id) + " has invalid child id 0",
                    AXTreeUnserializeError::kNotInTree);
        return false;
      }
      if (!seen.insert(child_id).second) {
        RecordError(*update_state,
                    "Node " + base::NumberToString(new_data.id) + " has duplicate child id " +
                        base::NumberToString(child_id),
                    AXTreeUnserializeError::kDuplicateChild);
        return false;
      }
    }
  }

  auto creation_refused = [&](int32_t child_id) {
    RecordError(*update_state,
                "Node " + base::NumberToString(child_id) +
                    " is already pending for creation, cannot be a new child",
                AXTreeUnserializeError::kCreationPending);
    return false;
  };

  if (AXTreeUpdateState::RequiresNewData(record)) {
    // A node made a child by an entry before is listed already, and so is
    // that entry's node: most of a large update has nothing to add here.
    if (record.create_node_count == 0 || !record.parent_node_id) {
      update_state->invalidate_unignored_cached_values_ids.insert(new_data.id);
      update_state->InvalidateParentNodeUnignoredCacheValues(record);
    }
    DCHECK(update_state->invalidate_unignored_cached_values_ids.count(new_data.id) &&
           (!record.parent_node_id ||
            update_state->invalidate_unignored_cached_values_ids.count(*record.parent_node_id)));
    for (int32_t child_id : new_child_ids) {
      update_state->invalidate_unignored_cached_values_ids.insert(child_id);
      if (!update_state->IncrementPendingCreateNodeCount(child_id, new_data.id))
        return creation_refused(child_id);
    }
    record.last_known_data = &new_data;
    return true;
  }

  const AXNodeData& old_data = AXTreeUpdateState::GetLastKnownPendingNodeData(record);
  const AXTreeData* old_tree_data =
      update_state->old_tree_data ? &*update_state->old_tree_data : nullptr;
  const AXTreeData* new_tree_data =
      update_state->new_tree_data ? &*update_state->new_tree_data : nullptr;
  const bool ignored_changed =
      ComputeNodeIsIgnoredChanged(old_tree_data, old_data, new_tree_data, new_data);
  if (ignored_changed)
    update_state->ignored_state_changed_ids.insert(new_data.id);

  const base::flat_set<int32_t> old_child_ids = internal::IdSetOf(old_data.child_ids);
  std::vector<int32_t> difference;
  std::set_symmetric_difference(old_child_ids.begin(), old_child_ids.end(),
                                new_child_ids.begin(), new_child_ids.end(),
                                std::back_inserter(difference));
  if (!difference.empty() || ignored_changed) {
    update_state->invalidate_unignored_cached_values_ids.insert(new_data.id);
    update_state->InvalidateParentNodeUnignoredCacheValues(record);
  }

  for (int32_t child_id : difference) {
    if (new_child_ids.contains(child_id)) {
      if (update_state->ShouldPendingNodeExistInTree(child_id)) {
        RecordError(*update_state,
                    "Node " + base::NumberToString(child_id) +
                        " is not marked for destruction, would be reparented to " +
                        base::NumberToString(new_data.id),
                    AXTreeUnserializeError::kReparent);
        return false;
      }
      update_state->invalidate_unignored_cached_values_ids.insert(child_id);
      if (!update_state->IncrementPendingCreateNodeCount(child_id, new_data.id))
        return creation_refused(child_id);
    } else {
      MarkSubtreeForDestruction(child_id, update_state);
    }
  }

  record.last_known_data = &new_data;
  return true;
}

void AXTree::MarkSubtreeForDestruction(int32_t node_id, AXTreeUpdateState* update_state) {
  update_state->IncrementPendingDestroySubtreeCount(node_id);
  MarkNodesForDestructionRecursive(node_id, update_state);
}

void AXTree::MarkNodesForDestructionRecursive(int32_t node_id,
                                              AXTreeUpdateState* update_state) {
  // Depth first in child order with an explicit stack. A node stops existing
  // before its children are pushed, so a cycle in the data ends the walk.
  std::vector<int32_t> stack{node_id};
  while (!stack.empty()) {
    const int32_t id = stack.back();
    stack.pop_back();
    if (!update_state->ShouldPendingNodeExistInTree(id))
      continue;
    // The data outlives the record's pointer to it, which the count clears.
    const std::vector<int32_t>& child_ids =
        update_state->GetLastKnownPendingNodeData(id).child_ids;
    update_state->IncrementPendingDestroyNodeCount(id);
    stack.insert(stack.end(), child_ids.rbegin(), child_ids.rend());
  }
}

bool AXTree::UpdateNode(const AXNodeData& src, bool is_new_root,
                        AXTreeUpdateState* update_state) {
  AXNode* node = GetFromId(src.id);
  PendingNodeChanges* changes = nullptr;
  if (node) {
    changes = &update_state->GetAppliedNodeChanges(node->id());
    update_state->SetNodePending(*changes, false);
    // Data preset for another entry (the node is listed more than once).
    if (std::exchange(changes->data_preset, false))
      UndoPresetNodeData(node, update_state);
    UpdateReverseRelations(node, src);
    if (!changes->created || AXTreeUpdateState::IsReparented(*changes)) {
      if (update_state->old_node_id_to_data.count(node->id()) == 0)
        update_state->old_node_id_to_data.emplace(node->id(), node->TakeData());
    }
  } else {
    if (!is_new_root) {
      RecordError(*update_state,
                  base::NumberToString(src.id) + " is not in the tree and not the new root",
                  AXTreeUnserializeError::kNotInTree);
      return false;
    }
    changes = &update_state->SetNodeCreated(src.id);
    node = CreateNode(nullptr, src.id, 0);
    UpdateReverseRelations(node, src);
  }

  node->SetData(src);
  if (src.GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject))
    has_pagination_support_ = true;
  changes->data_changed = true;

  DeleteOldChildren(node, src.child_ids, update_state);
  std::vector<AXNode*> new_children;
  new_children.reserve(src.child_ids.size());
  // Only by the node's last entry (no later one changes its children or its
  // ignored state), and only when the node is to be refreshed, so that the
  // numbers are either kept as the refresh would give them or made again.
  const bool number_unignored =
      changes->last_known_data == &src && !node->IsIgnored() &&
      update_state->invalidate_unignored_cached_values_ids.count(node->id()) != 0;
  const bool success =
      CreateNewChildVector(node, src.child_ids, number_unignored, &new_children, update_state);
  node->SwapChildren(&new_children);

  if (is_new_root) {
    AXNode* old_root = root_;
    root_ = node;
    if (old_root && old_root != node)
      DestroySubtree(old_root, update_state);
  }
  return success;
}

AXNode* AXTree::CreateNode(AXNode* parent, int32_t id, size_t index_in_parent,
                           const AXNodeData* data, size_t unignored_index_in_parent) {
  auto [slot, inserted] = id_map_.TryEmplace(id);
  if (inserted) {
    const size_t unignored_index = parent ? unignored_index_in_parent : index_in_parent;
    *slot = data ? node_slab_.New(this, parent, id, index_in_parent, unignored_index, *data)
                 : node_slab_.New(this, parent, id, index_in_parent, unignored_index);
  }
  return *slot;
}

const AXNodeData* AXTree::PresetEntryFor(const PendingNodeChanges& changes,
                                         const AXTreeUpdateState& update_state) const {
  // Only an entry of the update's own list (the data a record knows may
  // also be that of a node in the tree), and only a leaf's without a page
  // break, which applying it leaves with nothing else to do.
  if (!preset_node_data_)
    return nullptr;
  const AXNodeData* entry = changes.last_known_data;
  const std::vector<AXNodeData>& nodes = update_state.pending_tree_update.nodes;
  if (!entry || nodes.empty() || std::less<const AXNodeData*>()(entry, nodes.data()) ||
      !std::less<const AXNodeData*>()(entry, nodes.data() + nodes.size()) ||
      !entry->child_ids.empty() ||
      entry->GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject)) {
    return nullptr;
  }
  return entry;
}

bool AXTree::ApplyPresetEntry(int32_t id, const AXNodeData* entry, PendingNodeChanges& record,
                              AXTreeUpdateState* update_state) {
  PendingNodeChanges* changes = &record;
  if (!changes->data_preset || changes->last_known_data != entry)
    return false;
  // What UpdateNode does for such a node, less the steps that change
  // nothing: the data and reverse relations are in place, and a leaf just
  // made has no children to drop or make.
  changes->data_preset = false;
  changes->applied_in_place = true;
  update_state->SetNodePending(*changes, false);
  if (AXTreeUpdateState::IsReparented(*changes) &&
      update_state->old_node_id_to_data.count(id) == 0) {
    AXNodeData made;
    made.id = id;
    update_state->old_node_id_to_data.emplace(id, std::move(made));
  }
  changes->data_changed = true;
  return true;
}

void AXTree::UndoPresetNodeData(AXNode* node, AXTreeUpdateState* update_state) {
  AXNodeData made;
  made.id = node->id();
  UpdateReverseRelations(node, made);
  node->data_ = std::move(made);
  node->unignored_index_in_parent_ = 0;
  if (node->parent() && !update_state->preset_unignored_child_counts.empty())
    update_state->preset_unignored_child_counts.Erase(node->parent()->id());
}

void AXTree::DeleteOldChildren(AXNode* node, const std::vector<int32_t>& new_child_ids,
                               AXTreeUpdateState* update_state) {
  // Most nodes of a large update are new leaves: nothing to drop.
  if (node->children().empty())
    return;
  const base::flat_set<int32_t> keep = internal::IdSetOf(new_child_ids);
  // The node keeps only the children that stay, so that nothing reached
  // through it (the tree's text form in an error report, say) meets a
  // destroyed child before the new children vector is swapped in.
  std::vector<AXNode*> children;
  node->SwapChildren(&children);
  std::vector<AXNode*> kept;
  for (AXNode* child : children) {
    if (keep.contains(child->id()))
      kept.push_back(child);
  }
  node->SwapChildren(&kept);
  for (AXNode* child : children) {
    if (!keep.contains(child->id()))
      DestroySubtree(child, update_state);
  }
}

bool AXTree::CreateNewChildVector(AXNode* node, const std::vector<int32_t>& new_child_ids,
                                  bool number_unignored, std::vector<AXNode*>* new_children,
                                  AXTreeUpdateState* update_state) {
  // When every child is a leaf made now holding its entry's data, the
  // unignored indexes given as they are made are those a refresh of the
  // node would give (an ignored leaf adds nothing to count), so its refresh
  // takes the count instead of reading every child again. Any other child
  // stops the numbering, and the refresh numbers them all.
  internal::AXIdTable<size_t>& preset_counts = update_state->preset_unignored_child_counts;
  if (!preset_counts.empty())
    preset_counts.Erase(node->id());
  size_t unignored_count = 0;
  bool success = true;
  for (size_t i = 0; i < new_child_ids.size(); ++i) {
    const int32_t child_id = new_child_ids[i];
    AXNode* child = GetFromId(child_id);
    if (child) {
      number_unignored = false;
      if (child->parent() == node) {
        // The position in the vector built, which is |i| unless an earlier
        // child was refused; the index must match the children vector.
        child->SetIndexInParent(new_children->size());
        new_children->push_back(child);
        continue;
      }
      success = false;
      if (child->parent()) {
        RecordError(*update_state, "Node " + base::NumberToString(child_id) + " reparented from " +
                                       base::NumberToString(child->parent()->id()) + " to " +
                                       base::NumberToString(node->id()));
        continue;
      }
      // An old root listed as the child of a new one.
      const std::string diagnostic =
          "Node did not have a previous parent, but reparenting error triggered:"
          "\n* Child = " +
          child->ToString() + "\n* New parent = " + node->ToString() +
          "\n* root_will_be_created = " + (update_state->root_will_be_created ? "1" : "0") +
          "\n* pending_root_id = " +
          base::NumberToString(update_state->pending_root_id.value_or(0)) +
          "\nTree update: " + update_state->pending_tree_update.ToString();
      static crash_reporter::CrashKeyString<kCrashKeyLength> reparenting_error_key(
          "ax_reparenting_error");
      reparenting_error_key.Set(std::string_view(diagnostic).substr(0, kCrashKeyLength));
      // Also kept in the error text, so that the failure says why.
      RecordError(*update_state, diagnostic);
      continue;
    }
    PendingNodeChanges& changes = update_state->SetNodeCreated(child_id);
    const AXNodeData* preset = PresetEntryFor(changes, *update_state);
    const bool ignored = preset && ComputeNodeIsIgnored(&data_, *preset);
    number_unignored = number_unignored && preset;
    const size_t unignored_index = number_unignored && !ignored ? unignored_count++ : 0;
    child = CreateNode(node, child_id, new_children->size(), preset, unignored_index);
    update_state->SetNodePending(changes, true);
    if (preset) {
      // As if made empty and then given the entry.
      static const base::NoDestructor<AXNodeData> made;
      UpdateReverseRelations(child_id, *made, *preset);
      changes.data_preset = true;
      changes.preset_ignored = ignored;
      // Read by the dry run alone, which is over: from here on the parent
      // the node has.
      changes.parent_node_id = node->id();
    }
    new_children->push_back(child);
  }
  if (number_unignored && !new_children->empty())
    *preset_counts.TryEmplace(node->id()).first = unignored_count;
  return success;
}

void AXTree::DestroySubtree(AXNode* node, AXTreeUpdateState* update_state) {
  update_state->DecrementPendingDestroySubtreeCount(node->id());
  DestroyNodeAndSubtree(node, update_state);
}

void AXTree::DestroyNodeAndSubtree(AXNode* node, AXTreeUpdateState* update_state) {
  // Pre-order with an explicit stack, so deep trees cannot exhaust the call
  // stack. Nodes leave the table as they are met and are freed at the end.
  std::vector<AXNode*> doomed;
  std::vector<AXNode*> stack{node};
  while (!stack.empty()) {
    AXNode* current = stack.back();
    stack.pop_back();
    // A node whose entry has not come yet goes as it was made.
    if (update_state &&
        std::exchange(update_state->GetAppliedNodeChanges(current->id()).data_preset, false)) {
      UndoPresetNodeData(current, update_state);
    }
    // A node made again with this id later starts without children.
    if (update_state && !update_state->preset_unignored_child_counts.empty())
      update_state->preset_unignored_child_counts.Erase(current->id());
    AXNodeData empty_data;
    empty_data.id = current->id();
    UpdateReverseRelations(current, empty_data);
    // No table information outlives its table node.
    if (!table_info_map_.empty())
      table_info_map_.erase(current->id());
    if (current == root_)
      root_ = nullptr;
    AXNode** entry = id_map_.Find(current->id());
    if (entry && *entry == current) {
      doomed.emplace_back(current);
      id_map_.Erase(current->id());
    }
    for (auto child = current->children().rbegin(); child != current->children().rend(); ++child)
      stack.push_back(*child);
    if (update_state) {
      const int32_t id = current->id();
      update_state->DecrementPendingDestroyNodeCount(id);
      update_state->SetNodeRemoved(id);
      if (update_state->IsReparentedNode(current) &&
          update_state->old_node_id_to_data.count(id) == 0) {
        update_state->old_node_id_to_data.emplace(id, current->TakeData());
      }
    }
  }
  for (AXNode* doomed_node : doomed)
    node_slab_.Delete(doomed_node);
}

bool AXTree::ValidatePendingChangesComplete(const AXTreeUpdateState& update_state) {
  if (update_state.HasPendingNodes()) {
    RecordError(update_state,
                "Nodes left pending by the update:" +
                    IdList(update_state.NodeIdsWith(&PendingNodeChanges::pending)),
                AXTreeUnserializeError::kPendingNodes);
    return false;
  }
  // The records are read only to say which counts are left.
  if (!update_state.HasUnsettledCounts())
    return true;
  std::vector<int32_t> destroy_subtrees;
  std::vector<int32_t> destroy_nodes;
  std::vector<int32_t> create_nodes;
  for (const auto& [id, changes] : update_state.records_in_order()) {
    if (changes->destroy_subtree_count != 0)
      destroy_subtrees.push_back(id);
    if (changes->destroy_node_count != 0)
      destroy_nodes.push_back(id);
    if (changes->create_node_count != 0)
      create_nodes.push_back(id);
  }
  if (destroy_subtrees.empty() && destroy_nodes.empty() && create_nodes.empty())
    return true;
  using SortedIds = base::flat_set<int32_t>;
  RecordError(update_state,
              "Changes left pending by the update; destroy subtrees: " +
                  IdList(SortedIds(std::move(destroy_subtrees))) +
                  ", destroy nodes: " + IdList(SortedIds(std::move(destroy_nodes))) +
                  ", create nodes: " + IdList(SortedIds(std::move(create_nodes))),
              AXTreeUnserializeError::kPendingChanges);
  return false;
}

void AXTree::RecordError(const AXTreeUpdateState& update_state, const std::string& new_error,
                         AXTreeUnserializeError kind) {
  base::UmaHistogramExactLinear(kUnserializeErrorHistogram, static_cast<int>(kind),
                                static_cast<int>(AXTreeUnserializeError::kMaxValue) + 1);
  RecordError(update_state, new_error);
}

void AXTree::RecordError(const AXTreeUpdateState& update_state, const std::string& new_error) {
  if (!error_.empty())
    error_ += "\n";
  error_ += new_error;
  LOG(ERROR) << new_error;
  if (disallow_crash_keys_)
    return;
  static crash_reporter::CrashKeyString<kCrashKeyLength> error_key("ax_tree_error");
  static crash_reporter::CrashKeyString<kCrashKeyLength> update_key("ax_tree_update");
  static crash_reporter::CrashKeyString<kCrashKeyLength> tree_key("ax_tree");
  static crash_reporter::CrashKeyString<kCrashKeyLength> tree_data_key("ax_tree_data");
  error_key.Set(new_error);
  update_key.Set(update_state.pending_tree_update.ToString(kCrashKeyLength));
  tree_key.Set(TreeToStringHelper(1, kCrashKeyLength, &update_state));
  tree_data_key.Set(data_.ToString());
}

void AXTree::NotifySubtreeWillBeReparentedOrDeleted(AXNode* node,
                                                    const AXTreeUpdateState* update_state) {
  if (node->id() == 0)
    return;
  const bool reparented = update_state->IsReparentedNode(node);
  AXNode* parent = node->parent();
  const bool parent_ignored_change_pending =
      parent && update_state->ignored_state_changed_ids.count(parent->id()) != 0 &&
      !parent->IsIgnored();
  for (AXTreeObserver& observer : observers_) {
    if (reparented)
      observer.OnSubtreeWillBeReparented(this, node);
    else if (!parent_ignored_change_pending)
      observer.OnSubtreeWillBeDeleted(this, node);
  }
}

void AXTree::NotifyNodeWillBeReparentedOrDeleted(AXNode* node,
                                                 const AXTreeUpdateState* update_state) {
  if (node->id() == 0)
    return;
  table_info_map_.erase(node->id());
  const bool reparented = update_state->IsReparentedNode(node);
  for (AXTreeObserver& observer : observers_) {
    if (reparented)
      observer.OnNodeWillBeReparented(this, node);
    else
      observer.OnNodeWillBeDeleted(this, node);
  }
}

void AXTree::NotifyNodeAttributesWillChange(AXNode* node, AXTreeUpdateState& update_state,
                                            const AXTreeData* optional_old_tree_data,
                                            const AXNodeData& old_data,
                                            const AXTreeData* optional_new_tree_data,
                                            const AXNodeData& new_data) {
  if (new_data.id == 0)
    return;
  for (AXTreeObserver& observer : observers_)
    observer.OnNodeAttributesWillChange(this, old_data, new_data);
}

void AXTree::NotifyNodeHasBeenReparentedOrCreated(AXNode* node, bool reparented) {
  if (node->id() == 0)
    return;
  for (AXTreeObserver& observer : observers_) {
    if (reparented)
      observer.OnNodeReparented(this, node);
    else
      observer.OnNodeCreated(this, node);
  }
}

void AXTree::NotifyNodeHasBeenDeleted(int32_t node_id) {
  if (node_id == 0)
    return;
  for (AXTreeObserver& observer : observers_)
    observer.OnNodeDeleted(this, node_id);
}

void AXTree::NotifyNodeAttributesHaveBeenChanged(AXNode* node, AXTreeUpdateState& update_state,
                                                 const AXTreeData* optional_old_tree_data,
                                                 const AXNodeData& old_data,
                                                 const AXTreeData* optional_new_tree_data,
                                                 const AXNodeData& new_data) {
  if (node->id() == 0)
    return;
  if (new_data.role == Role::kRootWebArea && old_data.child_ids.empty() &&
      !node->GetParentCrossingTreeBoundary()) {
    return;
  }

  for (AXTreeObserver& observer : observers_)
    observer.OnNodeDataChanged(this, old_data, new_data);

  if (old_data.role != new_data.role) {
    for (AXTreeObserver& observer : observers_)
      observer.OnRoleChanged(this, node, old_data.role, new_data.role);
  }

  if (update_state.ignored_state_changed_ids.count(new_data.id)) {
    const bool is_ignored = node->IsIgnored();
    for (AXTreeObserver& observer : observers_)
      observer.OnIgnoredChanged(this, node, is_ignored);
  }

  if (old_data.state != new_data.state) {
    for (int value = static_cast<int>(State::kMinValue) + 1;
         value <= static_cast<int>(State::kMaxValue); ++value) {
      const auto state = static_cast<State>(value);
      if (state == State::kIgnored || old_data.HasState(state) == new_data.HasState(state))
        continue;
      const bool new_value = new_data.HasState(state);
      for (AXTreeObserver& observer : observers_)
        observer.OnStateChanged(this, node, state, new_value);
    }
  }

  ForEachChangedAttribute(old_data.string_attributes, new_data.string_attributes,
                          std::string(), [&](auto attr, const auto& old_value, const auto& new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnStringAttributeChanged(this, node, attr, old_value,
                                                                new_value);
                          });
  ForEachChangedAttribute(old_data.bool_attributes, new_data.bool_attributes, false,
                          [&](auto attr, bool, bool new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnBoolAttributeChanged(this, node, attr, new_value);
                          });
  ForEachChangedAttribute(old_data.float_attributes, new_data.float_attributes, 0.0f,
                          [&](auto attr, float old_value, float new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnFloatAttributeChanged(this, node, attr, old_value,
                                                               new_value);
                          });
  ForEachChangedAttribute(old_data.int_attributes, new_data.int_attributes, int32_t{0},
                          [&](auto attr, int32_t old_value, int32_t new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnIntAttributeChanged(this, node, attr, old_value,
                                                             new_value);
                          });
  ForEachChangedAttribute(old_data.intlist_attributes, new_data.intlist_attributes,
                          std::vector<int32_t>(),
                          [&](auto attr, const auto& old_value, const auto& new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnIntListAttributeChanged(this, node, attr, old_value,
                                                                 new_value);
                          });
  ForEachChangedAttribute(old_data.stringlist_attributes, new_data.stringlist_attributes,
                          std::vector<std::string>(),
                          [&](auto attr, const auto& old_value, const auto& new_value) {
                            for (AXTreeObserver& observer : observers_)
                              observer.OnStringListAttributeChanged(this, node, attr, old_value,
                                                                    new_value);
                          });
}

void AXTree::UpdateReverseRelations(AXNode* node, const AXNodeData& new_data) {
  UpdateReverseRelations(node->id(), node->data(), new_data);
}

void AXTree::UpdateReverseRelations(int32_t id, const AXNodeData& old_data,
                                    const AXNodeData& new_data) {

  // A list from the wire may repeat an attribute; the maps follow the value
  // the getters see, so that a later change removes what was added. Most
  // nodes have no integer attributes before or after: nothing to compare.
  if (!old_data.int_attributes.empty() || !new_data.int_attributes.empty()) {
    ForEachChangedAttribute(LastValuePerAttribute(old_data.int_attributes, IsNodeIdIntAttribute),
                            LastValuePerAttribute(new_data.int_attributes, IsNodeIdIntAttribute),
                            int32_t{0},
                            [&](ax::wirram::IntAttribute attr, int32_t old_id, int32_t new_id) {
                              auto& targets = int_reverse_relations_[attr];
                              auto it = targets.find(old_id);
                              if (it != targets.end()) {
                                it->second.erase(id);
                                if (it->second.empty())
                                  targets.erase(it);
                              }
                              if (new_id != 0)
                                targets[new_id].insert(id);
                              if (targets.empty())
                                int_reverse_relations_.erase(attr);
                            });
  }

  if (!old_data.intlist_attributes.empty() || !new_data.intlist_attributes.empty()) {
    ForEachChangedAttribute(
        LastValuePerAttribute(old_data.intlist_attributes, IsNodeIdIntListAttribute),
        LastValuePerAttribute(new_data.intlist_attributes, IsNodeIdIntListAttribute),
        std::vector<int32_t>(),
        [&](ax::wirram::IntListAttribute attr, const std::vector<int32_t>& old_ids,
            const std::vector<int32_t>& new_ids) {
          auto& targets = intlist_reverse_relations_[attr];
          for (int32_t old_id : old_ids) {
            auto it = targets.find(old_id);
            if (it == targets.end())
              continue;
            it->second.erase(id);
            if (it->second.empty())
              targets.erase(it);
          }
          for (int32_t new_id : new_ids)
            targets[new_id].insert(id);
          if (targets.empty())
            intlist_reverse_relations_.erase(attr);
        });
  }

  const std::string& old_child_tree =
      old_data.GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
  const std::string& new_child_tree =
      new_data.GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
  if (old_child_tree != new_child_tree) {
    auto it = child_tree_id_reverse_map_.find(AXTreeID::FromString(old_child_tree));
    if (it != child_tree_id_reverse_map_.end()) {
      it->second.erase(id);
      if (it->second.empty())
        child_tree_id_reverse_map_.erase(it);
    }
    if (!new_child_tree.empty())
      child_tree_id_reverse_map_[AXTreeID::FromString(new_child_tree)].insert(id);
  }
}

}  // namespace ui

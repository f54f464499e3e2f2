/*
 * Links accessibility trees to one another by id instead of by pointer. A manager holds at most
 * one tree, observes it and registers in a process-wide map; a child tree names its parent tree in
 * its tree data, a host node names the child tree in an attribute, and both are resolved through
 * the map at each lookup. Notices from the observed tree keep the map key, the last focused node
 * and the flag for the connection to the host in step with it.
 */
#include "ui/accessibility/ax_tree_manager.h"

#include <set>
#include <string>
#include <utility>

#include "ax_base/ax_enums.h"
#include "base/check.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

namespace {

// Holds ids, not a node pointer, so a lookup after the tree's manager has left the map gives null.
// Both fields are set and reset together.
struct LastFocus {
  std::optional<int32_t> node_id;
  std::optional<AXTreeID> tree_id;
};

LastFocus& GetLastFocus() {
  static base::NoDestructor<LastFocus> last_focus;
  return *last_focus;
}

}  // namespace

namespace internal {

// The closure stays null until someone assigns through this reference, so FireFocusEvent tests it
// before running it.
base::RepeatingClosure& GetFocusChangeCallback() {
  static base::NoDestructor<base::RepeatingClosure> callback;
  return *callback;
}

}  // namespace internal

using internal::GetFocusChangeCallback;

// static
AXTreeManagerMap& AXTreeManager::GetMap() {
  static base::NoDestructor<AXTreeManagerMap> map;
  return *map;
}

// static
AXTreeManager* AXTreeManager::FromID(const AXTreeID& tree_id) {
  if (tree_id == AXTreeIDUnknown())
    return nullptr;
  return GetMap().GetManager(tree_id);
}

// static
AXTreeManager* AXTreeManager::ForChildTree(const AXNode& parent_node) {
  const std::string& value =
      parent_node.data().GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
  if (value.empty())
    return nullptr;
  // The last tree id read from text is kept: hosts are asked for their child
  // tree by every leaf test and on nearly every step of a position walk,
  // mostly for the same few ids, and reading the id from its text took a
  // twelfth of the time of a position move.
  thread_local std::string last_text;
  // Starts out unset along with an empty last_text. Since value is not empty here, the first call
  // on a thread always parses.
  thread_local AXTreeID last_id;
  if (value != last_text) {
    last_id = AXTreeID::FromString(value);
    last_text = value;
  }
  // Only the parsed id is kept. The manager is looked up each time, so one that registered or left
  // since the last call is noticed.
  return FromID(last_id);
}

// static
void AXTreeManager::SetLastFocusedNode(AXNode* node) {
  if (!node) {
    ClearLastFocusedNode();
    return;
  }
  AXTreeManager* manager = node->GetManager();
  GetLastFocus().node_id = node->id();
  // A node without a manager is stored under the unknown id, which FromID refuses, so
  // GetLastFocusedNode then returns null although a node id is set.
  GetLastFocus().tree_id = manager ? manager->GetTreeID() : AXTreeIDUnknown();
}

// static
AXNode* AXTreeManager::GetLastFocusedNode() {
  const LastFocus& last_focus = GetLastFocus();
  if (!last_focus.node_id || !last_focus.tree_id)
    return nullptr;
  AXTreeManager* manager = FromID(*last_focus.tree_id);
  return manager ? manager->GetNode(*last_focus.node_id) : nullptr;
}

// static
void AXTreeManager::ClearLastFocusedNode() {
  GetLastFocus().node_id.reset();
  GetLastFocus().tree_id.reset();
}

// static
const std::optional<AXTreeID>& AXTreeManager::last_focused_node_tree_id() {
  return GetLastFocus().tree_id;
}

AXTreeManager::AXTreeManager() = default;

AXTreeManager::AXTreeManager(std::unique_ptr<AXTree> tree) : ax_tree_(std::move(tree)) {
  CHECK(ax_tree_);
  // This is the map key, kept apart from the tree's own id because the entry must still be found
  // under the old key when the tree's id changes.
  ax_tree_id_ = ax_tree_->GetAXTreeID();
  ObserveTree(ax_tree_.get());
  GetMap().AddTreeManager(ax_tree_id_, this);
}

// The caller chooses the map key here. It may differ from the id in the tree's data, which is what
// GetTreeID returns.
AXTreeManager::AXTreeManager(const AXTreeID& tree_id, std::unique_ptr<AXTree> tree)
    : ax_tree_id_(tree_id), ax_tree_(std::move(tree)) {
  CHECK(ax_tree_);
  ObserveTree(ax_tree_.get());
  GetMap().AddTreeManager(ax_tree_id_, this);
}

AXTreeManager::~AXTreeManager() {
  // The host must be found before the tree is destroyed, because the lookup reads this tree's
  // parent id and own id.
  AXNode* parent = nullptr;
  if (connected_to_parent_tree_node_)
    parent = GetParentNodeFromParentTree();
  if (ax_tree_)
    ax_tree_->Destroy();
  CleanUp();
  event_generator_.ReleaseTree();
  // Also without a tree: no entry may outlive the manager it names.
  RemoveFromMap();
  if (last_focused_node_tree_id() && *last_focused_node_tree_id() == ax_tree_id_)
    ClearLastFocusedNode();
  // Runs after RemoveFromMap, so code reacting to the host's children-changed event cannot reach
  // this manager by id. A null parent only clears the flag.
  ParentConnectionChanged(parent);
  ObserveTree(nullptr);
}

// Moves the observer registration and the event generator together; null detaches both.
void AXTreeManager::ObserveTree(AXTree* tree) {
  if (observed_tree_ && observed_tree_->HasObserver(this))
    observed_tree_->RemoveObserver(this);
  observed_tree_ = tree;
  if (observed_tree_)
    observed_tree_->AddObserver(this);
  event_generator_.SetTree(tree);
}

void AXTreeManager::RemoveFromMap() {
  // If another manager is registered under the same id by now, its entry stays.
  if (GetMap().GetManager(ax_tree_id_) == this)
    GetMap().RemoveTreeManager(ax_tree_id_);
}

void AXTreeManager::Initialize(const AXTreeUpdate& initial_tree) {
  CHECK(ax_tree_);
  if (!ax_tree_->Unserialize(initial_tree)) {
    LOG(ERROR) << "No recovery is possible if the initial tree is broken: "
               << ax_tree_->GetError();
  }
}

const AXTreeID& AXTreeManager::GetTreeID() const {
  return ax_tree_ ? ax_tree_->GetAXTreeID() : AXTreeIDUnknown();
}

AXTreeID AXTreeManager::GetParentTreeID() const {
  return ax_tree_ ? ax_tree_->data().parent_tree_id : AXTreeIDUnknown();
}

const AXTreeData& AXTreeManager::GetTreeData() const {
  return ax_tree_ ? ax_tree_->data() : AXTreeDataUnknown();
}

AXNode* AXTreeManager::GetRoot() const {
  return ax_tree_ ? ax_tree_->root() : nullptr;
}

AXNode* AXTreeManager::GetNode(int32_t node_id) const {
  return ax_tree_ ? ax_tree_->GetFromId(node_id) : nullptr;
}

AXNode* AXTreeManager::GetNodeFromTree(const AXTreeID& tree_id, int32_t node_id) const {
  AXTreeManager* manager = FromID(tree_id);
  return manager ? manager->GetNode(node_id) : nullptr;
}

bool AXTreeManager::IsRoot() const {
  // A manager without a tree also counts as a root, because its parent id reads as unknown.
  return GetParentTreeID() == AXTreeIDUnknown();
}

AXTreeManager* AXTreeManager::GetParentManager() const {
  AXTreeID parent_id = GetParentTreeID();
  if (parent_id == AXTreeIDUnknown())
    return nullptr;
  return FromID(parent_id);
}

AXTreeManager* AXTreeManager::GetRootManager() const {
  // Iterative, and a chain of parents that comes back ends with no answer.
  std::set<const AXTreeManager*> visited;
  const AXTreeManager* manager = this;
  while (manager) {
    if (manager->IsRoot())
      return const_cast<AXTreeManager*>(manager);
    if (!visited.insert(manager).second)
      return nullptr;
    // A parent id that is set but not registered gives null here, so the loop ends without a root.
    manager = manager->GetParentManager();
  }
  return nullptr;
}

AXNode* AXTreeManager::GetParentNodeFromParentTree() const {
  AXTreeManager* parent_manager = GetParentManager();
  if (!parent_manager || !parent_manager->ax_tree())
    return nullptr;
  // The link needs both sides: this tree names the parent tree, and exactly one node there names
  // this tree.
  std::set<int32_t> host_node_ids =
      parent_manager->ax_tree()->GetNodeIdsForChildTreeId(GetTreeID());
  if (host_node_ids.empty())
    return nullptr;
  if (host_node_ids.size() != 1U) {
    // A peer can name one child tree in several nodes; that must not crash
    // the process. No host is trusted then.
    LOG(ERROR) << "Check failed: host_node_ids.size() == 1U. "
                  "Multiple nodes cannot claim the same child tree ID.";
    return nullptr;
  }
  return parent_manager->GetNode(*host_node_ids.begin());
}

bool AXTreeManager::CanFireEvents() const {
  if (GetTreeID() == AXTreeIDUnknown() || !GetRootManager())
    return false;
  if (GetParentTreeID() == AXTreeIDUnknown())
    return true;
  // A chain of parent ids up to a root is not enough, since a parent tree can be registered while
  // no node in it hosts the child. For C inside B inside A, C needs a host in B and B needs one in
  // A; a missing host or a repeated manager gives false.
  std::set<const AXTreeManager*> visited;
  const AXTreeManager* manager = this;
  while (visited.insert(manager).second) {
    AXNode* host = manager->GetParentNodeFromParentTree();
    if (!host)
      return false;
    manager = host->GetManager();
    if (!manager)
      return false;
    if (manager->GetParentTreeID() == AXTreeIDUnknown())
      return true;
  }
  return false;
}

void AXTreeManager::FireFocusEvent(AXNode* node) {
  if (GetFocusChangeCallback())
    GetFocusChangeCallback().Run();
}

AXNode* AXTreeManager::RetargetForEvents(AXNode* node, RetargetEventType type) const {
  return node;
}

void AXTreeManager::WillBeRemovedFromMap() {
  if (ax_tree_)
    ax_tree_->NotifyTreeManagerWillBeRemoved(ax_tree_id_);
}

void AXTreeManager::ParentConnectionChanged(AXNode* parent) {
  if (!parent) {
    connected_to_parent_tree_node_ = false;
    return;
  }
  // Set before the calls below, so that EnsureParentConnectionIfNotRootManager does not announce
  // the same connection again if one of them leads back to it.
  connected_to_parent_tree_node_ = true;
  OnParentNodeConnected(parent);
  AXTreeManager* parent_manager = parent->GetManager();
  if (!parent_manager)
    return;
  // The event goes to the node the parent's manager picks, and a null answer means no event.
  AXNode* target = parent_manager->RetargetForEvents(parent, RetargetEventType::kGenerated);
  if (target)
    parent_manager->FireGeneratedEvent(AXEventGenerator::Event::kChildrenChanged, target);
}

void AXTreeManager::EnsureParentConnectionIfNotRootManager() {
  AXNode* parent = GetParentNodeFromParentTree();
  if (!parent) {
    connected_to_parent_tree_node_ = false;
    return;
  }
  // Announces only the change from unconnected to connected; repeated calls do nothing while the
  // host is found. Losing the host clears the flag, so a later host is announced afresh.
  if (!connected_to_parent_tree_node_)
    ParentConnectionChanged(parent);
}

void AXTreeManager::OnTreeDataChanged(AXTree* tree, const AXTreeData& old_data,
                                      const AXTreeData& new_data) {
  // An update carrying the unknown id leaves the manager registered under its previous key.
  if (new_data.tree_id == AXTreeIDUnknown() || new_data.tree_id == ax_tree_id_)
    return;
  connected_to_parent_tree_node_ = false;
  if (ax_tree_id_ != AXTreeIDUnknown() && last_focused_node_tree_id() &&
      *last_focused_node_tree_id() == ax_tree_id_) {
    ClearLastFocusedNode();
  }
  // Must precede the assignment, because RemoveFromMap looks up ax_tree_id_. In the other order
  // the old id would go on naming this manager.
  RemoveFromMap();
  ax_tree_id_ = new_data.tree_id;
  GetMap().AddTreeManager(ax_tree_id_, this);
}

void AXTreeManager::OnNodeWillBeDeleted(AXTree* tree, AXNode* node) {
  // Compares while the node can still be found by id; with no focus stored the lookup gives null
  // and nothing matches.
  if (node == GetLastFocusedNode())
    ClearLastFocusedNode();
  if (node->GetRole() == ax::wirram::Role::kMenu)
    FireGeneratedEvent(AXEventGenerator::Event::kMenuPopupEnd, node);
}

void AXTreeManager::OnAtomicUpdateFinished(AXTree* tree, bool root_changed,
                                           const std::vector<Change>& changes) {
  // With the flag cleared, the next EnsureParentConnectionIfNotRootManager call tells the host
  // about the new root.
  if (root_changed)
    connected_to_parent_tree_node_ = false;
}

}  // namespace ui

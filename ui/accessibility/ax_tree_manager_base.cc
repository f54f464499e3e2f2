/*
 * Keeps the map of managers in step with the trees they hold: taking a tree ends in Register,
 * giving one up begins with Unregister, and moves, replacement and destruction all go through
 * these two. Lookups by tree id then lead from a host node to the child tree it names and back.
 * Such a link has two halves, the child tree id on the host node and the parent tree id in the
 * child's tree data. Attaching writes both and detaching clears both, through ordinary tree
 * updates.
 */
#include "ui/accessibility/ax_tree_manager_base.h"

#include <set>
#include <utility>

#include "ax_base/ax_enums.h"
#include "base/check.h"
#include "base/no_destructor.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

namespace {

const AXTreeData& EmptyTreeData() {
  static const base::NoDestructor<AXTreeData> empty_data;
  return *empty_data;
}

// Null passes through. A tree with the unknown id is destroyed here, since GetManager refuses that
// id and an entry under it could not be found.
std::unique_ptr<AXTree> KeepOnlyKnownTree(std::unique_ptr<AXTree> tree) {
  if (tree && tree->GetAXTreeID() == AXTreeIDUnknown())
    tree.reset();
  return tree;
}

}  // namespace

// static
AXTreeManagerBase::ManagerMap& AXTreeManagerBase::GetTreeManagerMapInstance() {
  // Built once, on first use, and not destroyed at exit, so managers with static lifetime can
  // still unregister in their destructors.
  static base::NoDestructor<ManagerMap> map([] {
    ManagerMap created;
    created.max_load_factor(1.0f);
    return created;
  }());
  return *map;
}

// static
AXTreeManagerBase* AXTreeManagerBase::GetManager(const AXTreeID& tree_id) {
  if (tree_id == AXTreeIDUnknown())
    return nullptr;
  const ManagerMap& map = GetTreeManagerMapInstance();
  auto it = map.find(tree_id);
  return it == map.end() ? nullptr : it->second;
}

// static
AXNode* AXTreeManagerBase::GetNodeFromTree(const AXTreeID& tree_id, int32_t node_id) {
  AXTreeManagerBase* manager = GetManager(tree_id);
  return manager ? manager->GetNode(node_id) : nullptr;
}

AXTreeManagerBase::AXTreeManagerBase() = default;

AXTreeManagerBase::AXTreeManagerBase(std::unique_ptr<AXTree> tree)
    : tree_(KeepOnlyKnownTree(std::move(tree))) {
  Register();
}

AXTreeManagerBase::AXTreeManagerBase(const AXTreeUpdate& initial_state)
    : AXTreeManagerBase(std::make_unique<AXTree>(initial_state)) {}

// The map stores addresses, so the tree cannot simply change hands: it leaves |other|, which drops
// the old entry, and is registered again for this object. |other| ends up without a tree.
AXTreeManagerBase::AXTreeManagerBase(AXTreeManagerBase&& other) {
  if (other.tree_)
    SetTree(other.ReleaseTree());
}

AXTreeManagerBase& AXTreeManagerBase::operator=(AXTreeManagerBase&& other) {
  if (this == &other)
    return *this;
  if (other.tree_)
    SetTree(other.ReleaseTree());
  else
    ReleaseTree().reset();
  return *this;
}

AXTreeManagerBase::~AXTreeManagerBase() {
  ReleaseTree().reset();
}

void AXTreeManagerBase::Register() {
  if (!tree_)
    return;
  // Kept apart from the tree's current id: if an update changes that id later, Unregister still
  // finds the entry made here.
  registered_id_ = tree_->GetAXTreeID();
  GetTreeManagerMapInstance()[registered_id_] = this;
}

void AXTreeManagerBase::Unregister() {
  if (!tree_)
    return;
  tree_->NotifyTreeManagerWillBeRemoved(registered_id_);
  ManagerMap& map = GetTreeManagerMapInstance();
  auto it = map.find(registered_id_);
  // A later manager with the same id takes over the entry in Register; the comparison keeps this
  // one from erasing its successor's.
  if (it != map.end() && it->second == this)
    map.erase(it);
  registered_id_ = AXTreeIDUnknown();
}

AXTreeID AXTreeManagerBase::GetTreeID() const {
  return tree_ ? tree_->GetAXTreeID() : AXTreeIDUnknown();
}

AXNode* AXTreeManagerBase::GetNode(int32_t node_id) const {
  return tree_ ? tree_->GetFromId(node_id) : nullptr;
}

AXNode* AXTreeManagerBase::GetRoot() const {
  return tree_ ? tree_->root() : nullptr;
}

AXTreeID AXTreeManagerBase::GetParentTreeID() const {
  return tree_ ? tree_->data().parent_tree_id : AXTreeIDUnknown();
}

const AXTreeData& AXTreeManagerBase::GetTreeData() const {
  return tree_ ? tree_->data() : EmptyTreeData();
}

std::unique_ptr<AXTree> AXTreeManagerBase::ReleaseTree() {
  if (!tree_)
    return nullptr;
  Unregister();
  // Moving from the member leaves it null, so a second release or the destructor does nothing
  // more.
  return std::move(tree_);
}

std::unique_ptr<AXTree> AXTreeManagerBase::SetTree(std::unique_ptr<AXTree> tree) {
  // Checked before the current tree is released, so a null or unknown tree leaves the present one
  // and its registration alone. Null is also the result when there was no tree before.
  tree = KeepOnlyKnownTree(std::move(tree));
  if (!tree)
    return nullptr;
  std::unique_ptr<AXTree> previous = ReleaseTree();
  tree_ = std::move(tree);
  Register();
  return previous;
}

std::unique_ptr<AXTree> AXTreeManagerBase::SetTree(const AXTreeUpdate& initial_state) {
  return SetTree(std::make_unique<AXTree>(initial_state));
}

AXTreeUpdate AXTreeManagerBase::SnapshotTree() const {
  return AXTreeUpdate();
}

bool AXTreeManagerBase::ApplyTreeUpdate(const AXTreeUpdate& update) {
  return tree_ && tree_->Unserialize(update);
}

AXNode* AXTreeManagerBase::GetRootOfChildTree(int32_t host_node_id) const {
  AXNode* host = GetNode(host_node_id);
  return host ? GetRootOfChildTree(*host) : nullptr;
}

AXNode* AXTreeManagerBase::GetRootOfChildTree(const AXNode& host_node) const {
  const std::string& value =
      host_node.data().GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
  if (value.empty())
    return nullptr;
  AXTreeManagerBase* child = GetManager(AXTreeID::FromString(value));
  return child ? child->GetRoot() : nullptr;
}

AXNode* AXTreeManagerBase::GetHostNode() const {
  AXTreeManagerBase* parent = GetManager(GetParentTreeID());
  if (!parent || !parent->GetTree() || !tree_)
    return nullptr;
  std::set<int32_t> host_ids = parent->GetTree()->GetNodeIdsForChildTreeId(GetTreeID());
  if (host_ids.empty())
    return nullptr;
  return parent->GetNode(*host_ids.begin());
}

bool AXTreeManagerBase::AttachChildTree(int32_t host_node_id,
                                        AXTreeManagerBase& child_manager) {
  AXNode* host = GetNode(host_node_id);
  return host && AttachChildTree(*host, child_manager);
}

bool AXTreeManagerBase::AttachChildTree(const AXNode& host_node,
                                        AXTreeManagerBase& child_manager) {
  // A child that already names a parent is refused, so it cannot hang below two hosts. The checks
  // come before the first update, so a refusal leaves both trees as they were.
  if (!tree_ || !child_manager.tree_ ||
      child_manager.GetParentTreeID() != AXTreeIDUnknown() || !host_node.IsLeaf()) {
    return false;
  }
  // A host of another tree, or a tree hosting itself, would link what this
  // manager does not own.
  if (host_node.tree() != tree_.get() || &child_manager == this)
    return false;

  {
    AXTreeUpdate update;
    AXNodeData host_data = host_node.data();
    host_data.AddChildTreeId(child_manager.GetTreeID());
    update.nodes.push_back(std::move(host_data));
    // CHECK evaluates its condition in release builds too, so the update is applied there as well.
    // A failed update ends the process rather than leaving half a link.
    CHECK(ApplyTreeUpdate(update)) << tree_->GetError();
  }
  {
    AXTreeUpdate update;
    update.has_tree_data = true;
    update.tree_data = child_manager.GetTreeData();
    update.tree_data.parent_tree_id = GetTreeID();
    CHECK(child_manager.ApplyTreeUpdate(update)) << child_manager.tree_->GetError();
  }
  return true;
}

std::optional<AXTreeManagerBase> AXTreeManagerBase::AttachChildTree(
    int32_t host_node_id, const AXTreeUpdate& initial_state) {
  AXNode* host = GetNode(host_node_id);
  if (!host)
    return std::nullopt;
  return AttachChildTree(*host, initial_state);
}

std::optional<AXTreeManagerBase> AXTreeManagerBase::AttachChildTree(
    const AXNode& host_node, const AXTreeUpdate& initial_state) {
  AXTreeManagerBase child(initial_state);
  if (!AttachChildTree(host_node, child))
    return std::nullopt;
  // The move takes the registration along: the entry for the local |child| goes, and one for the
  // manager inside the optional replaces it.
  return std::optional<AXTreeManagerBase>(std::move(child));
}

AXTreeManagerBase* AXTreeManagerBase::DetachChildTree(int32_t host_node_id) {
  AXNode* host = GetNode(host_node_id);
  return host ? DetachChildTree(*host) : nullptr;
}

AXTreeManagerBase* AXTreeManagerBase::DetachChildTree(const AXNode& host_node) {
  if (!tree_ || !host_node.IsLeaf() || host_node.tree() != tree_.get())
    return nullptr;
  // |value| refers into the host's data, so it is used before the update below removes the
  // attribute.
  const std::string& value =
      host_node.data().GetStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
  AXTreeManagerBase* child_manager = GetManager(AXTreeID::FromString(value));
  // Without a registered manager nothing is changed: the host keeps its child tree id.
  if (!child_manager || !child_manager->tree_)
    return nullptr;

  {
    AXTreeUpdate update;
    AXNodeData host_data = host_node.data();
    host_data.RemoveStringAttribute(ax::wirram::StringAttribute::kChildTreeId);
    update.nodes.push_back(std::move(host_data));
    CHECK(ApplyTreeUpdate(update)) << tree_->GetError();
  }
  {
    AXTreeUpdate update;
    update.has_tree_data = true;
    update.tree_data = child_manager->GetTreeData();
    update.tree_data.parent_tree_id = AXTreeIDUnknown();
    CHECK(child_manager->ApplyTreeUpdate(update)) << child_manager->tree_->GetError();
  }
  return child_manager;
}

}  // namespace ui

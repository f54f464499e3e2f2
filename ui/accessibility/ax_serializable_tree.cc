/*
 * Lets a serializer read a tree through the generic tree source interface. The adapter keeps a
 * bare pointer to the tree and forwards lookups to it or to the node passed in, so it caches
 * nothing and shows the tree as it is at the time of the call. Apart from IsValid and IsEqual, the
 * methods that take a node dereference it without a null check.
 */
#include "ui/accessibility/ax_serializable_tree.h"

#include "ui/accessibility/ax_node.h"

namespace ui {

AXTreeSourceAdapter::AXTreeSourceAdapter(AXTree* tree) : tree_(tree) {}
AXTreeSourceAdapter::~AXTreeSourceAdapter() = default;

bool AXTreeSourceAdapter::GetTreeData(AXTreeData* data) const {
  *data = tree_->data();
  return true;
}

const AXNode* AXTreeSourceAdapter::GetRoot() const {
  return tree_->root();
}

const AXNode* AXTreeSourceAdapter::GetFromId(int32_t id) const {
  return tree_->GetFromId(id);
}

int32_t AXTreeSourceAdapter::GetId(const AXNode* node) const {
  return node->id();
}

void AXTreeSourceAdapter::GetChildren(const AXNode* node,
                                      std::vector<const AXNode*>* out_children) const {
  // Replaces whatever the caller's vector held.
  out_children->assign(node->children().begin(), node->children().end());
}

const AXNode* AXTreeSourceAdapter::GetParent(const AXNode* node) const {
  return node->parent();
}

// Null is the one invalid node, the same value GetNull returns.
bool AXTreeSourceAdapter::IsValid(const AXNode* node) const {
  return node != nullptr;
}

bool AXTreeSourceAdapter::IsIgnored(const AXNode* node) const {
  return node->IsIgnored();
}

bool AXTreeSourceAdapter::IsEqual(const AXNode* node1, const AXNode* node2) const {
  return node1 == node2;
}

const AXNode* AXTreeSourceAdapter::GetNull() const {
  return nullptr;
}

void AXTreeSourceAdapter::SerializeNode(const AXNode* node, AXNodeData* out_data) const {
  *out_data = node->data();
}

AXSerializableTree::AXSerializableTree() = default;

AXSerializableTree::AXSerializableTree(const AXTreeUpdate& initial_state)
    : AXTree(initial_state) {}

AXSerializableTree::~AXSerializableTree() = default;

std::unique_ptr<AXTreeSource<const AXNode*>> AXSerializableTree::CreateTreeSource() {
  return std::make_unique<AXTreeSourceAdapter>(this);
}

}  // namespace ui

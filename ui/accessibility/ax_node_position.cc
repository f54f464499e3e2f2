// AXPosition over AXNode: the embedded-object setting, creation and fields of
// positions, AXNodePosition, and the cross-tree navigation that the other
// parts of AXPosition (ax_node_position_*.cc) share.

#include "ui/accessibility/ax_node_position.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ui/accessibility/ax_node_position_internal.h"
#include "ui/accessibility/ax_structure_generation.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

namespace {

// Navigation across tree boundaries for positions. A hosted tree's root
// counts as the only child of its host, and the host as the root's parent,
// only when the link is mutual (the host names the tree and the tree names
// the host) and the chain of hosts above the tree ends without returning to
// a tree already passed. Links that form cycles are thus cut, so every walk
// over parents and children ends, however the trees name each other.

AXNode* HostOfTreeOf(const AXNode& node) {
  AXTreeManager* manager = node.GetManager();
  return manager ? manager->GetParentNodeFromParentTree() : nullptr;
}

// Whether the chain of hosts above |tree_root|'s tree ends without a cycle.
// Chains are short and this is asked on most steps of a walk that crosses
// trees, so the first trees met are searched in an array on the stack, not
// kept in a set.
bool HostChainEnds(const AXNode& tree_root) {
  constexpr size_t kInline = 8;
  const AXTree* first[kInline];
  std::vector<const AXTree*> more;
  size_t count = 0;
  auto met = [&](const AXTree* tree) {
    const AXTree* const* begin = first;
    const AXTree* const* end = begin + std::min(count, kInline);
    return std::find(begin, end, tree) != end ||
           std::find(more.begin(), more.end(), tree) != more.end();
  };
  const AXNode* root = &tree_root;
  while (true) {
    if (met(root->tree()))
      return false;
    if (count < kInline)
      first[count] = root->tree();
    else
      more.push_back(root->tree());
    ++count;
    AXNode* host = HostOfTreeOf(*root);
    if (!host)
      return true;
    if (met(host->tree()))
      return false;
    root = host;
    while (root->GetParent())
      root = root->GetParent();
  }
}

// The root of the tree |host| hosts, when the link holds; null otherwise.
// |hosts| tells whether |host| names a child tree that has a manager.
AXNode* FindHostedRoot(const AXNode& host, bool* hosts) {
  AXTreeManager* child_manager = AXTreeManager::ForChildTree(host);
  *hosts = child_manager != nullptr;
  if (!child_manager)
    return nullptr;
  AXNode* root = child_manager->GetRoot();
  if (!root || root->tree() == host.tree() || HostOfTreeOf(*root) != &host ||
      !HostChainEnds(*root)) {
    return nullptr;
  }
  return root;
}

// FindHostedRoot, with the answers for the last hosts asked kept under the
// structure generation they were found in (which every change of a node's
// data or children, of a tree or of the manager map moves on). Walks ask
// hosts for their children and parents on nearly every step, and finding
// the link again each time (the child tree's manager, its host, the chain
// of hosts above) was a fifth of the time a move took. Mid-update nothing
// is kept: changes made inside an update do not move the generation on.
AXNode* HostedRoot(const AXNode& host, bool* hosts) {
  if (!host.data().HasStringAttribute(ax::wirram::StringAttribute::kChildTreeId)) {
    *hosts = false;
    return nullptr;
  }
  if (!host.tree() || host.tree()->GetTreeUpdateInProgressState())
    return FindHostedRoot(host, hosts);
  struct Entry {
    const AXNode* host = nullptr;
    uint64_t generation = 0;
    AXNode* root = nullptr;
    bool hosts = false;
  };
  thread_local Entry entries[8];
  Entry& entry = entries[(reinterpret_cast<uintptr_t>(&host) / alignof(AXNode)) % std::size(entries)];
  const uint64_t generation = internal::CurrentStructureGeneration();
  if (entry.host == &host && entry.generation == generation) {
    *hosts = entry.hosts;
    return entry.root;
  }
  AXNode* root = FindHostedRoot(host, hosts);
  if (root && root->tree()->GetTreeUpdateInProgressState())
    return root;
  entry = Entry{&host, generation, root, *hosts};
  return root;
}

}  // namespace

namespace internal {

int ChildCount(const AXNode& node) {
  bool hosts = false;
  AXNode* root = HostedRoot(node, &hosts);
  if (hosts)
    return root ? 1 : 0;
  return static_cast<int>(node.GetChildCount());
}

int UnignoredChildCount(const AXNode& node) {
  bool hosts = false;
  AXNode* root = HostedRoot(node, &hosts);
  if (hosts)
    return root ? 1 : 0;
  return static_cast<int>(node.GetUnignoredChildCount());
}

AXNode* ChildAt(const AXNode& node, int index) {
  if (index < 0)
    return nullptr;
  bool hosts = false;
  AXNode* root = HostedRoot(node, &hosts);
  if (hosts)
    return index == 0 ? root : nullptr;
  return static_cast<size_t>(index) < node.GetChildCount()
             ? node.GetChildAtIndex(static_cast<size_t>(index))
             : nullptr;
}

AXNode* Parent(const AXNode& node) {
  if (node.GetParent())
    return node.GetParent();
  AXNode* host = HostOfTreeOf(node);
  if (!host)
    return nullptr;
  bool hosts = false;
  return HostedRoot(*host, &hosts) == &node ? host : nullptr;
}

int IndexInParent(const AXNode& node) {
  return node.GetParent() ? static_cast<int>(node.GetIndexInParent()) : 0;
}

AncestorStack Ancestors(AXNode* node) {
  AncestorStack ancestors;
  for (; node; node = Parent(*node))
    ancestors.push(node);
  return ancestors;
}

std::optional<bool> KnownGraphemeBoundary(std::u16string_view text, size_t offset) {
  // A text the iterator cannot take has no iterator; its caller decides.
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  if (offset > text.size())
    return false;
  if (offset == 0 || offset == text.size())
    return true;
  const char16_t before = text[offset - 1];
  const char16_t after = text[offset];
  if (before < 0x80 && after < 0x80 && !(before == u'\r' && after == u'\n'))
    return true;
  return std::nullopt;
}

int SaturatedAdd(int a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}
int SaturatedDifference(int a, int b) {
  return SaturatedAdd(a, -static_cast<int64_t>(b));
}

}  // namespace internal

AXEmbeddedObjectBehavior g_ax_embedded_object_behavior =
    AXEmbeddedObjectBehavior::kExposeCharacterForHypertext;

ScopedAXEmbeddedObjectBehaviorSetter::ScopedAXEmbeddedObjectBehaviorSetter(
    AXEmbeddedObjectBehavior behavior)
    : prev_behavior_(g_ax_embedded_object_behavior) {
  g_ax_embedded_object_behavior = behavior;
}

ScopedAXEmbeddedObjectBehaviorSetter::~ScopedAXEmbeddedObjectBehaviorSetter() {
  g_ax_embedded_object_behavior = prev_behavior_;
}

std::string ToString(AXPositionKind kind) {
  switch (kind) {
    case AXPositionKind::NULL_POSITION:
      return "NullPosition";
    case AXPositionKind::TREE_POSITION:
      return "TreePosition";
    case AXPositionKind::TEXT_POSITION:
      return "TextPosition";
  }
  return std::string();
}

// ---------------------------------------------------------------------------
// Creation and fields.

AX_POSITION_TEMPLATE
AX_POSITION::AXPosition()
    : kind_(AXPositionKind::NULL_POSITION),
      tree_id_(AXTreeIDUnknown()),
      anchor_id_(0),
      child_index_(INVALID_INDEX),
      text_offset_(INVALID_OFFSET),
      affinity_(TextAffinity::kDownstream) {}

AX_POSITION_TEMPLATE
AX_POSITION::AXPosition(const AXPosition& other)
    : kind_(other.kind_),
      tree_id_(other.tree_id_),
      anchor_id_(other.anchor_id_),
      child_index_(other.child_index_),
      text_offset_(other.text_offset_),
      affinity_(other.affinity_),
      manager_(other.manager_),
      manager_generation_(other.manager_generation_),
      anchor_(other.anchor_),
      anchor_generation_(other.anchor_generation_) {}

AX_POSITION_TEMPLATE
AX_POSITION::~AXPosition() = default;

AX_POSITION_TEMPLATE
AX_POSITION& AX_POSITION::operator=(const AXPosition& other) {
  AXPositionInstance clone = other.Clone();
  swap(*clone);
  return *this;
}

AX_POSITION_TEMPLATE
void AX_POSITION::swap(AXPosition& other) {
  std::swap(kind_, other.kind_);
  std::swap(tree_id_, other.tree_id_);
  std::swap(anchor_id_, other.anchor_id_);
  std::swap(child_index_, other.child_index_);
  std::swap(text_offset_, other.text_offset_);
  std::swap(affinity_, other.affinity_);
  std::swap(manager_, other.manager_);
  std::swap(manager_generation_, other.manager_generation_);
  std::swap(anchor_, other.anchor_);
  std::swap(anchor_generation_, other.anchor_generation_);
  name_.clear();
  other.name_.clear();
}

AX_POSITION_TEMPLATE
void AX_POSITION::Initialize(AXPositionKind kind, AXTreeID tree_id, int32_t anchor_id,
                             int child_index, int text_offset, TextAffinity affinity) {
  kind_ = kind;
  tree_id_ = tree_id;
  anchor_id_ = anchor_id;
  child_index_ = child_index;
  text_offset_ = text_offset;
  affinity_ = affinity;
  manager_generation_ = 0;
  anchor_generation_ = 0;
}

AX_POSITION_TEMPLATE
void AX_POSITION::InitializeWithoutValidation(AXPositionKind kind, AXTreeID tree_id,
                                              int32_t anchor_id, int child_index,
                                              int text_offset, TextAffinity affinity) {
  Initialize(kind, tree_id, anchor_id, child_index, text_offset, affinity);
  if (!IsValid()) {
    Initialize(AXPositionKind::NULL_POSITION, AXTreeIDUnknown(), 0, INVALID_INDEX,
               INVALID_OFFSET, TextAffinity::kDownstream);
  }
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNullPosition() {
  AXPositionInstance position(new AXPositionType());
  position->Initialize(AXPositionKind::NULL_POSITION, AXTreeIDUnknown(), 0, INVALID_INDEX,
                       INVALID_OFFSET, TextAffinity::kDownstream);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateTreePosition(const AXNodeType& anchor, int child_index) {
  if (!anchor.tree())
    return CreateNullPosition();
  AXPositionInstance position(new AXPositionType());
  position->Initialize(AXPositionKind::TREE_POSITION, anchor.tree()->GetAXTreeID(), anchor.id(),
                       child_index, INVALID_OFFSET, TextAffinity::kDownstream);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateTreePositionAtStartOfAnchor(const AXNodeType& anchor) {
  return CreateTreePosition(anchor, IsLeafNodeForTreePosition(anchor) ? BEFORE_TEXT : 0);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateTreePositionAtEndOfAnchor(const AXNodeType& anchor) {
  return CreateTreePosition(anchor, ChildCount(anchor));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateTextPosition(const AXNodeType& anchor, int text_offset,
                                            TextAffinity affinity) {
  if (!anchor.tree())
    return CreateNullPosition();
  AXPositionInstance position(new AXPositionType());
  position->Initialize(AXPositionKind::TEXT_POSITION, anchor.tree()->GetAXTreeID(), anchor.id(),
                       INVALID_INDEX, text_offset, affinity);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::Unserialize(const SerializedPosition& serialization) {
  AXPositionInstance position(new AXPositionType());
  const size_t length = strnlen(serialization.tree_id, sizeof(serialization.tree_id) - 1);
  const AXTreeID tree_id = AXTreeID::FromString(std::string(serialization.tree_id, length));
  const int32_t kind = static_cast<int32_t>(serialization.kind);
  if (kind < 0 || kind > 2)
    return CreateNullPosition();
  position->InitializeWithoutValidation(serialization.kind, tree_id, serialization.anchor_id,
                                        serialization.child_index, serialization.text_offset,
                                        serialization.affinity);
  return position;
}

AX_POSITION_TEMPLATE
typename AX_POSITION::SerializedPosition AX_POSITION::Serialize() const {
  SerializedPosition result;
  result.kind = kind_;
  result.anchor_id = anchor_id_;
  result.child_index = child_index_;
  result.text_offset = text_offset_;
  result.affinity = affinity_;
  const std::string tree_id = tree_id_.ToString();
  const size_t length = std::min(tree_id.size(), sizeof(result.tree_id) - 1);
  std::memset(result.tree_id, 0, sizeof(result.tree_id));
  std::memcpy(result.tree_id, tree_id.data(), length);
  return result;
}

// ---------------------------------------------------------------------------
// AXNodePosition.

AXNodePosition::AXNodePosition() = default;
AXNodePosition::~AXNodePosition() = default;
AXNodePosition::AXNodePosition(const AXNodePosition& other) = default;

AXNodePosition::AXPositionInstance AXNodePosition::Clone() const {
  return AXPositionInstance(new AXNodePosition(*this));
}

// static
bool AXNodePosition::IsTextPositionAnchor(const AXNode& node) {
  return node.IsLeaf() || IsLeafNodeForTreePosition(node) ||
         node.GetRole() == Role::kSpinButton || node.data().IsAtomicTextField();
}

// static
AXNodePosition::AXPositionInstance AXNodePosition::CreatePosition(const AXNode& node,
                                                                  int child_index_or_text_offset,
                                                                  TextAffinity affinity) {
  if (!node.tree())
    return CreateNullPosition();
  if (IsTextPositionAnchor(node)) {
    return CreateTextPosition(
        node, child_index_or_text_offset == INVALID_OFFSET ? 0 : child_index_or_text_offset,
        affinity);
  }
  return CreateTreePosition(node, child_index_or_text_offset);
}

// Instantiates the members defined in this file.
template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

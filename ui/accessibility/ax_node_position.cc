#include "ui/accessibility/ax_node_position.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "ax_base/ax_enum_util.h"
#include "ax_base/ax_role_properties.h"
#include "ax_base/ax_tree_data.h"
#include "base/check.h"
#include "base/functional/bind.h"
#include "base/i18n/break_iterator.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "gfx/utf16_indexing.h"
#include "ui/accessibility/ax_range.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::MoveDirection;
using ax::wirram::Role;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;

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
bool HostChainEnds(const AXNode& tree_root) {
  std::set<const AXTree*> seen;
  const AXNode* root = &tree_root;
  while (true) {
    if (!seen.insert(root->tree()).second)
      return false;
    AXNode* host = HostOfTreeOf(*root);
    if (!host)
      return true;
    if (seen.count(host->tree()))
      return false;
    root = host;
    while (root->GetParent())
      root = root->GetParent();
  }
}

// The root of the tree |host| hosts, when the link holds; null otherwise.
// |hosts| tells whether |host| names a child tree that has a manager.
AXNode* HostedRoot(const AXNode& host, bool* hosts) {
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

using AncestorStack = std::stack<AXNode*, base::circular_deque<AXNode*>>;

AncestorStack Ancestors(AXNode* node) {
  AncestorStack ancestors;
  for (; node; node = Parent(*node))
    ancestors.push(node);
  return ancestors;
}

const std::u16string& EmbeddedCharacterString() {
  static const std::u16string* const text = new std::u16string(1, u'\uFFFC');
  return *text;
}

const std::vector<int32_t>& EmptyOffsets() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>();
  return *offsets;
}

const std::vector<int32_t>& EmbeddedWordStarts() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>{0};
  return *offsets;
}

const std::vector<int32_t>& EmbeddedWordEnds() {
  static const std::vector<int32_t>* const offsets = new std::vector<int32_t>{1};
  return *offsets;
}

// a + b or a - b, saturated to the range of int: offsets of positions made
// by callers are not checked, and must not overflow.
int SaturatedAdd(int a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}
int SaturatedDifference(int a, int b) {
  return SaturatedAdd(a, -static_cast<int64_t>(b));
}

bool Contains(const std::vector<int32_t>& offsets, int offset) {
  return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

}  // namespace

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

#define AX_POSITION_TEMPLATE template <class AXPositionType, class AXNodeType>
#define AX_POSITION AXPosition<AXPositionType, AXNodeType>
#define AX_INSTANCE typename AX_POSITION::AXPositionInstance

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
      affinity_(other.affinity_) {}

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
// Queries.

AX_POSITION_TEMPLATE
AXTreeManager* AX_POSITION::GetManager() const {
  return AXTreeManager::FromID(tree_id_);
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetAnchor() const {
  if (tree_id_ == AXTreeIDUnknown() || anchor_id_ == 0)
    return nullptr;
  AXTreeManager* manager = GetManager();
  return manager ? manager->GetNode(anchor_id_) : nullptr;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsNullPosition() const {
  return kind_ == AXPositionKind::NULL_POSITION || !GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsTreePosition() const {
  return kind_ == AXPositionKind::TREE_POSITION && GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsTextPosition() const {
  return kind_ == AXPositionKind::TEXT_POSITION && GetAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeaf() const {
  if (IsNullPosition())
    return false;
  return IsLeafNodeForTreePosition(*GetAnchor());
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafTreePosition() const {
  return IsTreePosition() && IsLeaf();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafTextPosition() const {
  return IsTextPosition() && IsLeaf();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsValid() const {
  switch (kind_) {
    case AXPositionKind::NULL_POSITION:
      return tree_id_ == AXTreeIDUnknown() && anchor_id_ == 0 && child_index_ == INVALID_INDEX &&
             text_offset_ == INVALID_OFFSET && affinity_ == TextAffinity::kDownstream;
    case AXPositionKind::TREE_POSITION: {
      AXNodeType* anchor = GetAnchor();
      if (!anchor)
        return false;
      const int count = ChildCount(*anchor);
      if (IsLeafNodeForTreePosition(*anchor))
        return child_index_ == BEFORE_TEXT || child_index_ == count;
      return child_index_ >= 0 && child_index_ <= count;
    }
    case AXPositionKind::TEXT_POSITION:
      if (!GetAnchor())
        return false;
      return text_offset_ == 0 || (text_offset_ > 0 && text_offset_ <= MaxTextOffset());
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfAnchor() const {
  if (IsNullPosition())
    return false;
  if (kind_ == AXPositionKind::TEXT_POSITION)
    return text_offset_ == 0;
  return IsLeaf() ? child_index_ == BEFORE_TEXT : child_index_ == 0;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfAnchor() const {
  if (IsNullPosition())
    return false;
  if (kind_ == AXPositionKind::TEXT_POSITION)
    return text_offset_ == MaxTextOffset();
  return child_index_ == AnchorChildCount();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsEmptyObject(const AXNodeType& node) {
  if (node.IsCollapsedMenuListSelect())
    return true;
  if (!node.IsEmptyLeaf())
    return false;
  const Role role = node.GetRole();
  if ((role == Role::kEmbeddedObject || role == Role::kPluginObject) && ChildCount(node) > 0)
    return false;
  if (node.IsIgnoredForTextNavigation())
    return true;
  if (IsPlatformDocument(role) || IsIframe(role))
    return false;
  return !node.IsText();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsLeafNodeForTreePosition(const AXNodeType& node) {
  if (ChildCount(node) == 0)
    return true;
  if (node.GetRole() == Role::kListMarker && !node.IsIgnored() && UnignoredChildCount(node) == 0)
    return true;
  return IsEmptyObject(node);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInEmptyObject() const {
  return !IsNullPosition() && IsEmptyObject(*GetAnchor());
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInUnignoredEmptyObject() const {
  return IsInEmptyObject() && !GetAnchor()->IsIgnored();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInTextObject() const {
  return !IsNullPosition() && GetAnchor()->IsText();
}

AX_POSITION_TEMPLATE
int AX_POSITION::MaxTextOffset(AXEmbeddedObjectBehavior behavior) const {
  if (IsNullPosition())
    return INVALID_OFFSET;
  if (behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return GetAnchor()->GetTextContentLengthUTF16();
  if (IsInUnignoredEmptyObject())
    return 1;
  return static_cast<int>(GetAnchor()->GetHypertext().size());
}

AX_POSITION_TEMPLATE
std::u16string AX_POSITION::GetText(AXEmbeddedObjectBehavior behavior) const {
  if (IsNullPosition())
    return std::u16string();
  if (behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return GetAnchor()->GetTextContentUTF16();
  if (IsInUnignoredEmptyObject())
    return EmbeddedCharacterString();
  return GetAnchor()->GetHypertext();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsEmbeddedObjectInParent() const {
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter)
    return false;
  if (IsNullPosition())
    return false;
  AXNodeType* anchor = GetAnchor();
  if (anchor->IsIgnored() || anchor->IsText())
    return false;
  return !anchor->IsChildOfLeaf();
}

AX_POSITION_TEMPLATE
int AX_POSITION::MaxTextOffsetInParent() const {
  if (IsNullPosition())
    return 0;
  if (GetAnchor()->IsIgnored())
    return AnchorUnignoredChildCount() > 0 ? MaxTextOffset() : 0;
  if (IsEmbeddedObjectInParent())
    return 1;
  return MaxTextOffset();
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorTextOffsetInParent() const {
  if (IsNullPosition())
    return INVALID_OFFSET;
  AXPositionInstance parent =
      CreatePositionAtStartOfAnchor()->AsTreePosition()->CreateParentPosition(
          MoveDirection::kBackward);
  if (parent->IsNullPosition())
    return 0;
  int offset = 0;
  for (int i = 0; i < parent->child_index_; ++i)
    offset += parent->CreateChildPositionAt(i)->MaxTextOffsetInParent();
  return offset;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorChildCount() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? ChildCount(*anchor) : 0;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorUnignoredChildCount() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? UnignoredChildCount(*anchor) : 0;
}

AX_POSITION_TEMPLATE
int AX_POSITION::AnchorIndexInParent() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? IndexInParent(*anchor) : INVALID_INDEX;
}

AX_POSITION_TEMPLATE
int AX_POSITION::GetAnchorSiblingCount() const {
  if (IsNullPosition())
    return 0;
  AXPositionInstance parent = AsTreePosition()->CreateParentPosition(MoveDirection::kBackward);
  return parent->IsNullPosition() ? 0 : parent->AnchorChildCount();
}

AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetRole(const AXNodeType* node) {
  return node ? node->GetRole() : Role::kUnknown;
}

AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetRole() const {
  return GetRole(GetAnchor());
}

AX_POSITION_TEMPLATE
ax::wirram::Role AX_POSITION::GetAnchorRole() const {
  return GetRole(GetAnchor());
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetLowestUnignoredAncestor() const {
  AXNodeType* anchor = GetAnchor();
  return anchor ? anchor->GetLowestPlatformAncestor() : nullptr;
}

AX_POSITION_TEMPLATE
std::stack<AXNodeType*, base::circular_deque<AXNodeType*>> AX_POSITION::GetAncestorAnchors()
    const {
  return Ancestors(GetAnchor());
}

// ---------------------------------------------------------------------------
// Conversions.

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CloneWithDownstreamAffinity() const {
  if (!IsTextPosition())
    return CreateNullPosition();
  AXPositionInstance clone = Clone();
  clone->affinity_ = TextAffinity::kDownstream;
  return clone;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CloneWithUpstreamAffinity() const {
  if (!IsTextPosition())
    return CreateNullPosition();
  AXPositionInstance clone = Clone();
  clone->affinity_ = TextAffinity::kUpstream;
  return clone;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfAnchor() const {
  if (IsTextPosition())
    return CreateTextPosition(*GetAnchor(), 0, TextAffinity::kDownstream);
  if (IsTreePosition())
    return CreateTreePositionAtStartOfAnchor(*GetAnchor());
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfAnchor() const {
  if (IsTextPosition())
    return CreateTextPosition(*GetAnchor(), MaxTextOffset(), TextAffinity::kDownstream);
  if (IsTreePosition())
    return CreateTreePositionAtEndOfAnchor(*GetAnchor());
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsTextPosition() const {
  if (IsNullPosition() || IsTextPosition())
    return Clone();
  AXPositionInstance copy = Clone();
  copy->kind_ = AXPositionKind::TEXT_POSITION;
  if (child_index_ == BEFORE_TEXT) {
    copy->text_offset_ = 0;
  } else if (IsLeaf() || child_index_ == AnchorChildCount()) {
    copy->text_offset_ = MaxTextOffset();
  } else {
    int offset = 0;
    for (int i = 0; i < child_index_; ++i)
      offset += CreateChildPositionAt(i)->MaxTextOffsetInParent();
    copy->text_offset_ = offset;
  }
  return copy;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsTreePosition() const {
  if (IsNullPosition() || IsTreePosition())
    return Clone();
  AXPositionInstance copy = Clone();
  copy->kind_ = AXPositionKind::TREE_POSITION;
  if (IsLeaf()) {
    copy->child_index_ = (text_offset_ != 0 && text_offset_ == MaxTextOffset())
                             ? AnchorChildCount()
                             : BEFORE_TEXT;
    return copy;
  }
  const int count = AnchorChildCount();
  int start = 0;
  int chosen = count;
  for (int i = 0; i < count; ++i) {
    AXPositionInstance child = CreateChildPositionAt(i);
    const int length = child->MaxTextOffsetInParent();
    if (start <= text_offset_ && text_offset_ < start + length) {
      chosen = i;
      break;
    }
    if (text_offset_ == start + length &&
        (affinity_ == TextAffinity::kUpstream ||
         (length == 0 && !child->IsNullPosition() && !child->GetAnchor()->IsIgnored()))) {
      chosen = i;
      break;
    }
    start += length;
  }
  copy->child_index_ = chosen;
  return copy;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTreePosition() const {
  if (IsNullPosition() || IsLeaf())
    return AsTreePosition();
  if (text_offset_ > 0 || affinity_ == TextAffinity::kUpstream)
    return AsLeafTextPosition()->AsTreePosition();
  AXPositionInstance tree = AsTreePosition();
  while (!tree->IsNullPosition() && !tree->IsLeaf()) {
    if (tree->AtEndOfAnchor()) {
      tree = tree->CreateChildPositionAt(tree->AnchorChildCount() - 1)
                 ->CreatePositionAtEndOfAnchor();
    } else {
      tree = tree->CreateChildPositionAt(tree->child_index_);
    }
  }
  return tree;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPosition() const {
  if (IsNullPosition() || IsLeaf())
    return AsTextPosition();
  AXPositionInstance text;
  if (IsTreePosition()) {
    const int count = AnchorChildCount();
    AXPositionInstance child =
        (child_index_ >= 1 && child_index_ == count)
            ? CreateChildPositionAt(count - 1)->CreatePositionAtEndOfAnchor()
            : CreateChildPositionAt(child_index_);
    text = child->AsTextPosition();
  } else {
    text = Clone();
  }
  // Each step goes one level down, so the loop ends at a leaf or a null
  // position.
  while (!text->IsNullPosition() && !text->IsLeaf()) {
    int remaining = text->text_offset_;
    const int count = text->AnchorChildCount();
    int index = 0;
    AXPositionInstance child = text->CreateChildPositionAt(0);
    if (count > 1 && remaining >= 0) {
      while (true) {
        const int length = child->MaxTextOffsetInParent();
        if (length == 0 && remaining == 0 && !child->IsNullPosition() &&
            !child->GetAnchor()->IsIgnored()) {
          break;
        }
        if (remaining < length)
          break;
        if (affinity_ == TextAffinity::kUpstream && remaining == length)
          break;
        if (index + 1 >= count)
          break;
        remaining -= length;
        ++index;
        child = text->CreateChildPositionAt(index);
        if (remaining < 0)
          break;
      }
    }
    if (child->IsNullPosition())
      return CreateNullPosition();
    if (child->IsEmbeddedObjectInParent() && remaining == child->MaxTextOffsetInParent())
      remaining = child->MaxTextOffset();
    text = CreateTextPosition(*child->GetAnchor(), remaining, TextAffinity::kDownstream);
  }
  return text;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateChildPositionAt(int child_index) const {
  if (IsNullPosition() || IsLeaf())
    return CreateNullPosition();
  if (child_index < 0 || child_index >= AnchorChildCount())
    return CreateNullPosition();
  AXNodeType* child = ChildAt(*GetAnchor(), child_index);
  if (!child)
    return CreateNullPosition();
  if (IsTextPosition())
    return CreateTextPosition(*child, 0, TextAffinity::kDownstream);
  return CreateTreePositionAtStartOfAnchor(*child);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateParentPosition(MoveDirection move_direction) const {
  if (IsNullPosition())
    return CreateNullPosition();
  AXNodeType* parent = Parent(*GetAnchor());
  if (!parent)
    return CreateNullPosition();

  if (IsTreePosition()) {
    int index;
    if (IsLeafNodeForTreePosition(*parent)) {
      index = (move_direction == MoveDirection::kForward || AtEndOfAnchor()) ? ChildCount(*parent)
                                                                             : BEFORE_TEXT;
    } else {
      index = AnchorIndexInParent();
      if (AtEndOfAnchor()) {
        ++index;
      } else {
        switch (move_direction) {
          case MoveDirection::kForward:
            if (!AtStartOfAnchor() && IsEmbeddedObjectInParent())
              ++index;
            break;
          case MoveDirection::kBackward:
            break;
          case MoveDirection::kNone:
            return CreateNullPosition();
        }
      }
    }
    return CreateTreePosition(*parent, index);
  }

  const int max_offset = MaxTextOffset();
  const int length_in_parent = IsEmbeddedObjectInParent() ? 1 : max_offset;
  int parent_offset = AnchorTextOffsetInParent();
  TextAffinity parent_affinity = affinity_;
  if (max_offset > 0 && max_offset == length_in_parent) {
    parent_offset = SaturatedAdd(parent_offset, text_offset_);
  } else {
    parent_affinity = TextAffinity::kDownstream;
    if (text_offset_ == max_offset) {
      parent_offset += length_in_parent;
    } else if (text_offset_ <= 0 || text_offset_ > max_offset) {
      // Before the anchor's text (or beyond it): the anchor's start.
    } else {
      switch (move_direction) {
        case MoveDirection::kForward:
          parent_offset += length_in_parent;
          break;
        case MoveDirection::kBackward:
          break;
        case MoveDirection::kNone:
          return CreateNullPosition();
      }
    }
  }
  AXPositionInstance result = CreateTextPosition(*parent, parent_offset, parent_affinity);
  if (AtEndOfAnchor() && !result->AtStartOfAnchor() && !result->AtEndOfAnchor() &&
      result->AtStartOfLine()) {
    result->affinity_ = TextAffinity::kUpstream;
  } else if (!IsEmbeddedObjectInParent() && IsFollowedByGeneratedNewline()) {
    result->affinity_ = TextAffinity::kUpstream;
  }
  return result;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAncestorPosition(const AXNodeType* ancestor,
                                                MoveDirection move_direction) const {
  if (!ancestor)
    return CreateNullPosition();
  AXPositionInstance position = Clone();
  while (!position->IsNullPosition() && position->GetAnchor() != ancestor)
    position = position->CreateParentPosition(move_direction);
  return position;
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::LowestCommonAnchor(const AXPosition& other) const {
  if (IsNullPosition() || other.IsNullPosition())
    return nullptr;
  if (GetAnchor() == other.GetAnchor())
    return GetAnchor();
  AncestorStack ours = GetAncestorAnchors();
  AncestorStack theirs = other.GetAncestorAnchors();
  AXNodeType* common = nullptr;
  while (!ours.empty() && !theirs.empty() && ours.top() == theirs.top()) {
    common = ours.top();
    ours.pop();
    theirs.pop();
  }
  return common;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::LowestCommonAncestorPosition(const AXPosition& other,
                                                      MoveDirection move_direction) const {
  return CreateAncestorPosition(LowestCommonAnchor(other), move_direction);
}

AX_POSITION_TEMPLATE
void AX_POSITION::SnapToMaxTextOffsetIfBeyond() {
  if (!IsTextPosition())
    return;
  const int max_offset = MaxTextOffset();
  if (text_offset_ > max_offset)
    text_offset_ = max_offset;
}

// ---------------------------------------------------------------------------
// Printed forms.

AX_POSITION_TEMPLATE
std::string AX_POSITION::ToString() const {
  std::string result;
  switch (kind_) {
    case AXPositionKind::NULL_POSITION:
      return "NullPosition";
    case AXPositionKind::TREE_POSITION: {
      std::string index = child_index_ == INVALID_INDEX ? "invalid"
                          : child_index_ == BEFORE_TEXT ? "before_text"
                                                        : base::NumberToString(child_index_);
      result = "TreePosition tree_id=" + tree_id_.ToString() +
               " anchor_id=" + base::NumberToString(anchor_id_) + " child_index=" + index;
      break;
    }
    case AXPositionKind::TEXT_POSITION: {
      std::string offset = text_offset_ == INVALID_OFFSET ? "invalid"
                                                          : base::NumberToString(text_offset_);
      result = "TextPosition anchor_id=" + base::NumberToString(anchor_id_) +
               " text_offset=" + offset + " affinity=" + ui::ToString(affinity_);
      break;
    }
  }
  if (IsTextPosition() && text_offset_ >= 0 && text_offset_ <= MaxTextOffset()) {
    const std::u16string text = GetText();
    const size_t offset = static_cast<size_t>(text_offset_);
    std::u16string annotated;
    if (offset < text.size()) {
      size_t length = 1;
      if (offset + 1 < text.size() && (text[offset] & 0xFC00) == 0xD800 &&
          (text[offset + 1] & 0xFC00) == 0xDC00) {
        length = 2;
      }
      annotated = text.substr(0, offset) + u"<" + text.substr(offset, length) + u">" +
                  text.substr(offset + length);
    } else {
      annotated = text + u"<>";
    }
    result += " annotated_text=" + base::UTF16ToUTF8(annotated);
  }
  return result;
}

AX_POSITION_TEMPLATE
std::string AX_POSITION::ToDebugString() const {
  std::ostringstream out;
  out << "* Position: " << ToString();
  if (AXNodeType* anchor = GetAnchor()) {
    out << "\n* Anchor node: " << *anchor;
    if (kind_ == AXPositionKind::TREE_POSITION) {
      out << "\n* AnchorChildCount(): " << AnchorChildCount()
          << "\n* IsLeaf(): " << (IsLeaf() ? 1 : 0);
    } else {
      out << "\n* TextOffset: " << text_offset_ << "\n* MaxTextOffset: " << MaxTextOffset();
    }
  }
  if (AXTreeManager* manager = GetManager())
    out << "\n* Tree: " << manager->GetTreeData().ToString();
  return out.str();
}

// ---------------------------------------------------------------------------
// Tree walks.

AX_POSITION_TEMPLATE
bool AX_POSITION::DefaultAbortMovePredicate(const AXPosition&, const AXPosition&, AXMoveType,
                                            AXMoveDirection) {
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtRootBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                          AXMoveType type, AXMoveDirection) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  const Role from_role = move_from.GetAnchorRole();
  const Role to_role = move_to.GetAnchorRole();
  switch (type) {
    case AXMoveType::kSibling:
      return IsRootLike(from_role) && IsRootLike(to_role);
    case AXMoveType::kDescendant:
      return IsRootLike(to_role) && !IsIframe(from_role);
    case AXMoveType::kAncestor:
      return IsRootLike(from_role) && !IsIframe(to_role);
  }
  return false;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextAnchorPosition() const {
  return CreateNextAnchorPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousAnchorPosition() const {
  return CreatePreviousAnchorPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTreePosition() const {
  return CreateNextLeafTreePosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTreePosition() const {
  return CreatePreviousLeafTreePosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTextPosition() const {
  return CreateNextLeafTextPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTextPosition() const {
  return CreatePreviousLeafTextPosition(base::BindRepeating(&DefaultAbortMovePredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextAnchorPosition(const AbortMovePredicate& abort) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance current = AsTreePosition();
  if (!IsLeafNodeForTreePosition(*GetAnchor()) &&
      current->child_index_ < current->AnchorChildCount()) {
    AXPositionInstance child = current->CreateChildPositionAt(current->child_index_);
    if (child->IsNullPosition() ||
        abort.Run(*current, *child, AXMoveType::kDescendant, AXMoveDirection::kNextInTree)) {
      return CreateNullPosition();
    }
    return child;
  }
  // Climbs: each step goes one level up, so the loop ends at the root.
  AXPositionInstance parent = current->CreateParentPosition(MoveDirection::kForward);
  while (!parent->IsNullPosition()) {
    const int index = current->AnchorIndexInParent();
    if (index + 1 < parent->AnchorChildCount()) {
      AXPositionInstance sibling = parent->CreateChildPositionAt(index + 1);
      if (!sibling->IsNullPosition()) {
        if (abort.Run(*current, *sibling, AXMoveType::kSibling, AXMoveDirection::kNextInTree))
          return CreateNullPosition();
        return sibling;
      }
    }
    if (abort.Run(*current, *parent, AXMoveType::kAncestor, AXMoveDirection::kNextInTree))
      return CreateNullPosition();
    current = std::move(parent);
    parent = current->CreateParentPosition(MoveDirection::kForward);
  }
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousAnchorPosition(const AbortMovePredicate& abort) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance current = AsTreePosition();
  AXPositionInstance parent = current->CreateParentPosition(MoveDirection::kForward);
  if (parent->IsNullPosition())
    return parent;
  const int index = current->AnchorIndexInParent();
  if (index <= 0 || parent->IsLeaf()) {
    if (abort.Run(*current, *parent, AXMoveType::kAncestor, AXMoveDirection::kPreviousInTree))
      return CreateNullPosition();
    return parent;
  }
  AXPositionInstance leaf = parent->CreateChildPositionAt(index - 1);
  if (leaf->IsNullPosition() ||
      abort.Run(*current, *leaf, AXMoveType::kSibling, AXMoveDirection::kPreviousInTree)) {
    return CreateNullPosition();
  }
  // Descends one level per step, so the loop ends at a leaf. A child that
  // cannot be made (only trees that name each other inconsistently do that)
  // ends the walk.
  while (!leaf->IsLeaf()) {
    parent = std::move(leaf);
    leaf = parent->CreateChildPositionAt(parent->AnchorChildCount() - 1);
    if (leaf->IsNullPosition() ||
        abort.Run(*parent, *leaf, AXMoveType::kDescendant, AXMoveDirection::kPreviousInTree)) {
      return CreateNullPosition();
    }
  }
  return leaf->CreatePositionAtStartOfAnchor();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTreePosition(const AbortMovePredicate& abort) const {
  AXPositionInstance position = AsTreePosition()->CreateNextAnchorPosition(abort);
  while (!position->IsNullPosition() && !position->IsLeaf())
    position = position->CreateNextAnchorPosition(abort);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTreePosition(const AbortMovePredicate& abort) const {
  AXPositionInstance position = AsTreePosition()->CreatePreviousAnchorPosition(abort);
  while (!position->IsNullPosition() && !position->IsLeaf())
    position = position->CreatePreviousAnchorPosition(abort);
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextLeafTextPosition(const AbortMovePredicate& abort) const {
  if (IsTextPosition() && !IsLeaf())
    return AsLeafTextPosition();
  return CreateNextLeafTreePosition(abort)->AsLeafTextPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousLeafTextPosition(const AbortMovePredicate& abort) const {
  if (IsTextPosition() && !IsLeaf())
    return AsLeafTextPosition();
  return CreatePreviousLeafTreePosition(abort)->AsLeafTextPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextPositionAtAnchorWithText() const {
  return CreateAdjacentPositionAtAnchorWithText(MoveDirection::kForward);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousPositionAtAnchorWithText() const {
  return CreateAdjacentPositionAtAnchorWithText(MoveDirection::kBackward);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAdjacentPositionAtAnchorWithText(
    MoveDirection move_direction) const {
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  const bool forward = move_direction == MoveDirection::kForward;
  AXPositionInstance position = AsLeafTextPosition();
  do {
    position = forward ? position->CreateNextLeafTextPosition(abort)
                       : position->CreatePreviousLeafTextPosition(abort);
  } while (!position->IsNullPosition() &&
           (position->IsIgnored() || position->MaxTextOffset() == 0));
  // Lands next to the text that was passed over: the start of a following
  // leaf, the end of a preceding one.
  return forward ? std::move(position) : position->CreatePositionAtEndOfAnchor();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAdjacentLeafTextPosition(MoveDirection direction) const {
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  AXPositionInstance position = AsLeafTextPosition();
  switch (direction) {
    case MoveDirection::kNone:
      return CreateNullPosition();
    case MoveDirection::kBackward:
      while (!position->IsNullPosition() &&
             (position->AtStartOfAnchor() || position->IsIgnored())) {
        position = position->CreatePreviousLeafTextPosition(abort)->CreatePositionAtEndOfAnchor();
      }
      if (!position->IsNullPosition() && position->text_offset_ > 0)
        --position->text_offset_;
      break;
    case MoveDirection::kForward:
      while (!position->IsNullPosition() && (position->AtEndOfAnchor() || position->IsIgnored()))
        position = position->CreateNextLeafTextPosition(abort);
      if (!position->IsNullPosition() && position->text_offset_ < position->MaxTextOffset())
        ++position->text_offset_;
      break;
  }
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateAXTreeRootAncestorPosition(MoveDirection move_direction) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance position = Clone();
  while (!IsRootLike(position->GetAnchorRole())) {
    AXPositionInstance parent = position->CreateParentPosition(move_direction);
    if (parent->IsNullPosition())
      break;
    position = std::move(parent);
  }
  return position;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateRootAncestorPosition(MoveDirection move_direction) const {
  AXPositionInstance root = CreateAXTreeRootAncestorPosition(move_direction);
  AXPositionInstance remembered = CreateNullPosition();
  while (!root->IsNullPosition()) {
    if (root->GetAnchorRole() != Role::kRootWebArea)
      return remembered->IsNullPosition() ? std::move(root) : std::move(remembered);
    remembered = root->Clone();
    AXPositionInstance parent = root->CreateParentPosition(move_direction);
    if (parent->IsNullPosition())
      break;
    root = parent->CreateAXTreeRootAncestorPosition(move_direction);
  }
  return remembered;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfAXTree() const {
  AXPositionInstance start = AsTreePosition()
                                 ->CreateAXTreeRootAncestorPosition(MoveDirection::kBackward)
                                 ->CreatePositionAtStartOfAnchor();
  return IsTextPosition() ? start->AsTextPosition() : std::move(start);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfAXTree() const {
  AXPositionInstance end = AsTreePosition()
                               ->CreateAXTreeRootAncestorPosition(MoveDirection::kBackward)
                               ->CreatePositionAtEndOfAnchor()
                               ->AsLeafTreePosition();
  return IsTextPosition() ? end->AsTextPosition() : std::move(end);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtStartOfContent() const {
  AXPositionInstance start = AsTreePosition()
                                 ->CreateRootAncestorPosition(MoveDirection::kBackward)
                                 ->CreatePositionAtStartOfAnchor();
  return IsTextPosition() ? start->AsTextPosition() : std::move(start);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtEndOfContent() const {
  AXPositionInstance end = AsTreePosition()
                               ->CreateRootAncestorPosition(MoveDirection::kBackward)
                               ->CreatePositionAtEndOfAnchor()
                               ->AsLeafTreePosition();
  return IsTextPosition() ? end->AsTextPosition() : std::move(end);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfAXTree() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return false;
  AXPositionInstance previous = AsTreePosition()->CreatePreviousAnchorPosition();
  return previous->IsNullPosition() || previous->tree_id_ != tree_id_;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfAXTree() const {
  if (IsNullPosition() || !IsLeaf() || !AtEndOfAnchor())
    return false;
  std::optional<int> order = CreatePositionAtEndOfAXTree()->CompareTo(*this);
  return order && *order == 0;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfContent() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return false;
  std::optional<int> order = CreatePositionAtStartOfContent()->CompareTo(*this);
  return order && *order == 0;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfContent() const {
  if (IsNullPosition() || !AtEndOfAnchor())
    return false;
  std::optional<int> order = CreatePositionAtEndOfContent()->CompareTo(*this);
  return order && *order == 0;
}

// ---------------------------------------------------------------------------
// Normalization.

AX_POSITION_TEMPLATE
bool AX_POSITION::IsIgnored() const {
  if (IsNullPosition())
    return false;
  if (GetAnchor()->IsIgnored())
    return true;
  if (kind_ == AXPositionKind::TEXT_POSITION) {
    if (IsLeaf())
      return false;
    return AsLeafTreePosition()->IsIgnored();
  }
  if (child_index_ == BEFORE_TEXT || IsLeaf())
    return false;
  const int count = AnchorChildCount();
  AXPositionInstance child = CreateChildPositionAt(child_index_ == count ? count - 1 : child_index_);
  return child->IsNullPosition() || child->GetAnchor()->IsIgnored();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsUnignoredPosition(AXPositionAdjustmentBehavior adjustment) const {
  if (IsNullPosition() || !IsIgnored())
    return Clone();
  AXPositionInstance leaf = AsLeafTreePosition();
  if (IsTextPosition() && !IsLeafTextPosition() && !leaf->IsIgnored()) {
    AXPositionInstance parent = CreateParentPosition(MoveDirection::kForward);
    while (!parent->IsNullPosition() && parent->GetAnchor()->IsIgnored())
      parent = parent->CreateParentPosition(MoveDirection::kForward);
    if (!parent->IsNullPosition())
      return parent;
    return leaf->AsTextPosition();
  }
  // One leaf per step, so the loop ends at the edge of the content.
  while (!leaf->IsNullPosition() && leaf->IsIgnored()) {
    if (adjustment == AXPositionAdjustmentBehavior::kMoveBackward)
      leaf = leaf->CreatePreviousLeafTreePosition()->CreatePositionAtEndOfAnchor();
    else
      leaf = leaf->CreateNextLeafTreePosition();
  }
  return IsTextPosition() ? leaf->AsTextPosition() : std::move(leaf);
}

AX_POSITION_TEMPLATE
AXNodeType* AX_POSITION::GetEmptyObjectAncestorNode() const {
  AXNodeType* anchor = GetAnchor();
  if (!anchor)
    return nullptr;
  if (anchor->IsIgnored()) {
    AXNodeType* ancestor = GetLowestUnignoredAncestor();
    if (ancestor &&
        CreateTextPosition(*ancestor, 0, TextAffinity::kDownstream)->IsInUnignoredEmptyObject()) {
      return ancestor;
    }
    return nullptr;
  }
  if (AXNodeType* select = anchor->GetCollapsedMenuListSelectAncestor())
    return select;
  if (anchor->GetRole() == Role::kGenericContainer && UnignoredChildCount(*anchor) == 0)
    return anchor->GetTextFieldAncestor();
  return nullptr;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsValidPosition() const {
  if (IsNullPosition())
    return CreateNullPosition();
  AXNodeType* empty_ancestor = GetEmptyObjectAncestorNode();
  if (kind_ == AXPositionKind::TEXT_POSITION) {
    if (empty_ancestor) {
      AXPositionInstance start =
          CreateTextPosition(*empty_ancestor, 0, TextAffinity::kDownstream);
      return text_offset_ <= 0 ? std::move(start) : start->CreatePositionAtEndOfAnchor();
    }
    AXPositionInstance copy = Clone();
    const int max_offset = MaxTextOffset();
    if (text_offset_ <= 0) {
      copy->text_offset_ = 0;
      copy->affinity_ = TextAffinity::kDownstream;
    } else if (text_offset_ > max_offset) {
      copy->text_offset_ = max_offset;
      copy->affinity_ = TextAffinity::kDownstream;
    }
    return copy;
  }
  if (!empty_ancestor && IsLeaf())
    empty_ancestor = GetAnchor();
  if (empty_ancestor) {
    const int index = child_index_ == BEFORE_TEXT
                          ? (IsLeafNodeForTreePosition(*empty_ancestor) ? BEFORE_TEXT : 0)
                          : ChildCount(*empty_ancestor);
    return CreateTreePosition(*empty_ancestor, index);
  }
  AXPositionInstance copy = Clone();
  const int count = AnchorChildCount();
  if (child_index_ == BEFORE_TEXT)
    copy->child_index_ = 0;
  else if (child_index_ > count)
    copy->child_index_ = count;
  return copy;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsDomSelectionPosition() const {
  if (IsNullPosition() || GetAnchor()->data().IsAtomicTextField())
    return Clone();
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->GetAnchorRole() == Role::kInlineTextBox)
    return leaf->CreateParentPosition(MoveDirection::kForward);
  return leaf;
}

AX_POSITION_TEMPLATE
std::unique_ptr<base::i18n::BreakIterator> AX_POSITION::GetGraphemeIterator() const {
  if (!IsLeafTextPosition())
    return nullptr;
  name_ = GetText();
  auto iterator = std::make_unique<base::i18n::BreakIterator>(
      name_, base::i18n::BreakIterator::BREAK_CHARACTER);
  if (!iterator->Init())
    return nullptr;
  return iterator;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionBeforeCharacter() const {
  return AsLeafTextPositionNextToCharacter(/*after_character=*/false);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionAfterCharacter() const {
  return AsLeafTextPositionNextToCharacter(/*after_character=*/true);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::AsLeafTextPositionNextToCharacter(bool after_character) const {
  if (IsNullPosition())
    return Clone();
  AXPositionInstance leaf = AsLeafTextPosition();
  if (after_character ? leaf->IsPrecededByGeneratedNewline()
                      : leaf->IsFollowedByGeneratedNewline()) {
    return leaf;
  }
  const auto at_edge = [](const AXPositionInstance& position, bool end) {
    return end ? position->AtEndOfAnchor() : position->AtStartOfAnchor();
  };
  const MoveDirection towards_character =
      after_character ? MoveDirection::kBackward : MoveDirection::kForward;
  AXPositionInstance text = AsTextPosition();
  text->affinity_ = after_character ? TextAffinity::kUpstream : TextAffinity::kDownstream;
  text = text->AsLeafTextPosition();
  // No character on that side of this leaf: the adjacent leaf with text.
  if (text->IsIgnored() || at_edge(text, /*end=*/!after_character))
    return text->CreateAdjacentPositionAtAnchorWithText(towards_character);
  if (text->text_offset_ < 0 || text->text_offset_ > text->MaxTextOffset())
    return CreateNullPosition();
  // Snaps away from the character, onto the nearest grapheme boundary.
  std::unique_ptr<base::i18n::BreakIterator> iterator = text->GetGraphemeIterator();
  const std::u16string content = text->GetText();
  const int step = after_character ? 1 : -1;
  while (!at_edge(text, /*end=*/after_character) &&
         !(gfx::IsValidCodePointIndex(content, static_cast<size_t>(text->text_offset_)) &&
           (!iterator || iterator->IsGraphemeBoundary(static_cast<size_t>(text->text_offset_))))) {
    text->text_offset_ += step;
  }
  text->affinity_ = TextAffinity::kDownstream;
  return text;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsFollowedByGeneratedNewline() const {
  const bool suppress =
      g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter;
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  if (suppress && leaf->IsInUnignoredEmptyObject())
    return false;
  if (leaf->affinity_ != TextAffinity::kDownstream)
    return false;
  if (leaf->GetAnchor()->IsLineBreak() || !leaf->AtEndOfParagraph())
    return false;
  AXPositionInstance next = leaf->CreateNextPositionAtAnchorWithText();
  if (next->IsNullPosition() || next->GetAnchor()->IsLineBreak())
    return false;
  if (suppress && next->IsInUnignoredEmptyObject())
    return false;
  return next->AtStartOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsPrecededByGeneratedNewline() const {
  const bool suppress =
      g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kSuppressCharacter;
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  if (suppress && leaf->IsInUnignoredEmptyObject())
    return false;
  if (leaf->GetAnchor()->IsLineBreak() || !leaf->AtStartOfParagraph())
    return false;
  AXPositionInstance previous = leaf->CreatePreviousPositionAtAnchorWithText();
  if (!previous->IsNullPosition()) {
    if ((suppress && previous->IsInUnignoredEmptyObject()) ||
        previous->GetAnchor()->IsLineBreak()) {
      return false;
    }
    return previous->AtEndOfParagraph();
  }
  AXPositionInstance start = CreatePositionAtStartOfContent()->AsLeafTextPosition();
  std::optional<int> order = start->CompareTo(*this);
  return order && *order < 0 && start->IsFollowedByGeneratedNewline();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AllowsCharacterStopsOnGeneratedNewline() const {
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext)
    return true;
  return !IsInUnignoredEmptyObject();
}

// ---------------------------------------------------------------------------
// Comparison.

namespace {

int CompareAffinity(TextAffinity ours, TextAffinity theirs) {
  if (ours == TextAffinity::kUpstream && theirs == TextAffinity::kDownstream)
    return -1;
  if (ours == TextAffinity::kDownstream && theirs == TextAffinity::kUpstream)
    return 1;
  return 0;
}

}  // namespace

AX_POSITION_TEMPLATE
std::optional<int> AX_POSITION::CompareTo(const AXPosition& other) const {
  const bool null = IsNullPosition();
  const bool other_null = other.IsNullPosition();
  if (null && other_null)
    return 0;
  if (null || other_null)
    return std::nullopt;
  if (GetAnchor() == other.GetAnchor() || IsIgnored() || other.IsIgnored())
    return SlowCompareTo(other);

  AXPositionInstance ours =
      IsTextPosition() ? AsLeafTextPositionBeforeCharacter() : Clone();
  AXPositionInstance theirs =
      other.IsTextPosition() ? other.AsLeafTextPositionBeforeCharacter() : other.Clone();
  if (ours->IsNullPosition() && theirs->IsNullPosition())
    return 0;
  if (ours->IsNullPosition() || theirs->IsNullPosition())
    return SlowCompareTo(other);

  AncestorStack our_ancestors = ours->GetAncestorAnchors();
  AncestorStack their_ancestors = theirs->GetAncestorAnchors();
  bool shared = false;
  while (!our_ancestors.empty() && !their_ancestors.empty() &&
         our_ancestors.top() == their_ancestors.top()) {
    shared = true;
    our_ancestors.pop();
    their_ancestors.pop();
  }
  if (!shared)
    return std::nullopt;
  if (our_ancestors.empty() || their_ancestors.empty())
    return SlowCompareTo(other);
  AXNodeType* our_child = our_ancestors.top();
  AXNodeType* their_child = their_ancestors.top();
  const int difference = IndexInParent(*our_child) - IndexInParent(*their_child);
  if (difference == 1 || difference == -1) {
    auto embedded_inside = [](const AXPositionInstance& side, AXNodeType* child) {
      return side->IsTextPosition() && !side->AtStartOfAnchor() &&
             CreateTreePositionAtStartOfAnchor(*child)->IsEmbeddedObjectInParent();
    };
    if (embedded_inside(ours, our_child) || embedded_inside(theirs, their_child))
      return SlowCompareTo(other);
  }
  return difference;
}

AX_POSITION_TEMPLATE
std::optional<int> AX_POSITION::SlowCompareTo(const AXPosition& other) const {
  const bool null = IsNullPosition();
  const bool other_null = other.IsNullPosition();
  if (null && other_null)
    return 0;
  if (null || other_null)
    return std::nullopt;

  auto compare_text = [](const AXPositionInstance& a,
                         const AXPositionInstance& b) -> std::optional<int> {
    if (a->IsNullPosition() || b->IsNullPosition())
      return std::nullopt;
    if (a->text_offset_ != b->text_offset_)
      return SaturatedDifference(a->text_offset_, b->text_offset_);
    return CompareAffinity(a->affinity_, b->affinity_);
  };
  auto compare_tree = [](const AXPositionInstance& a,
                         const AXPositionInstance& b) -> std::optional<int> {
    if (a->IsNullPosition() || b->IsNullPosition())
      return std::nullopt;
    return SaturatedDifference(a->child_index_, b->child_index_);
  };

  if (GetAnchor() == other.GetAnchor()) {
    if (IsTreePosition() && other.IsTreePosition())
      return SaturatedDifference(child_index_, other.child_index_);
    return compare_text(AsTextPosition(), other.AsTextPosition());
  }

  AXNodeType* common = LowestCommonAnchor(other);
  if (!common)
    return std::nullopt;
  const bool either_text = IsTextPosition() || other.IsTextPosition();
  if (either_text) {
    if (common == GetAnchor()) {
      return compare_text(AsTextPosition(), other.AsTextPosition()->CreateAncestorPosition(
                                                common, MoveDirection::kForward));
    }
    if (common == other.GetAnchor()) {
      return compare_text(
          AsTextPosition()->CreateAncestorPosition(common, MoveDirection::kForward),
          other.AsTextPosition());
    }
    if (IsTextPosition() && other.IsTextPosition()) {
      return compare_text(CreateAncestorPosition(common, MoveDirection::kBackward),
                          other.CreateAncestorPosition(common, MoveDirection::kBackward));
    }
  }
  AXPositionInstance ours = AsTreePosition();
  AXPositionInstance theirs = other.AsTreePosition();
  if (common != GetAnchor() && common != other.GetAnchor()) {
    ours = ours->CreatePositionAtStartOfAnchor();
    theirs = theirs->CreatePositionAtStartOfAnchor();
  }
  return compare_tree(ours->CreateAncestorPosition(common, MoveDirection::kBackward),
                      theirs->CreateAncestorPosition(common, MoveDirection::kBackward));
}

// ---------------------------------------------------------------------------
// Boundaries at a position.

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordStartOffsets() const {
  if (IsNullPosition())
    return EmptyOffsets();
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext &&
      IsInUnignoredEmptyObject()) {
    return EmbeddedWordStarts();
  }
  return GetAnchor()->GetIntListAttribute(IntListAttribute::kWordStarts);
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordEndOffsets() const {
  if (IsNullPosition())
    return EmptyOffsets();
  if (g_ax_embedded_object_behavior == AXEmbeddedObjectBehavior::kExposeCharacterForHypertext &&
      IsInUnignoredEmptyObject()) {
    return EmbeddedWordEnds();
  }
  return GetAnchor()->GetIntListAttribute(IntListAttribute::kWordEnds);
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordStartOffsetsFunc(
    const AXPositionInstance& position) {
  return position->GetWordStartOffsets();
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetWordEndOffsetsFunc(
    const AXPositionInstance& position) {
  return position->GetWordEndOffsets();
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetSentenceStartOffsetsFunc(
    const AXPositionInstance& position) {
  if (position->IsNullPosition())
    return EmptyOffsets();
  return position->GetAnchor()->GetIntListAttribute(IntListAttribute::kSentenceStarts);
}

AX_POSITION_TEMPLATE
const std::vector<int32_t>& AX_POSITION::GetSentenceEndOffsetsFunc(
    const AXPositionInstance& position) {
  if (position->IsNullPosition())
    return EmptyOffsets();
  return position->GetAnchor()->GetIntListAttribute(IntListAttribute::kSentenceEnds);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfWord() const {
  AXPositionInstance text =
      AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  return text->IsTextPosition() && Contains(text->GetWordStartOffsets(), text->text_offset_);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfWord() const {
  AXPositionInstance text =
      AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  return text->IsTextPosition() && Contains(text->GetWordEndOffsets(), text->text_offset_);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfSentence() const {
  AXPositionInstance text =
      AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  return text->IsTextPosition() &&
         Contains(GetSentenceStartOffsetsFunc(text), text->text_offset_);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfSentence() const {
  AXPositionInstance text =
      AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  return text->IsTextPosition() && Contains(GetSentenceEndOffsetsFunc(text), text->text_offset_);
}

AX_POSITION_TEMPLATE
int32_t AX_POSITION::GetNextOnLineID() const {
  if (IsNullPosition())
    return 0;
  return GetAnchor()->GetIntAttribute(IntAttribute::kNextOnLineId);
}

AX_POSITION_TEMPLATE
int32_t AX_POSITION::GetPreviousOnLineID() const {
  if (IsNullPosition())
    return 0;
  return GetAnchor()->GetIntAttribute(IntAttribute::kPreviousOnLineId);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInWhiteSpace() const {
  if (IsNullPosition())
    return false;
  if (GetAnchor()->IsLineBreak())
    return true;
  const std::u16string text = GetText();
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
    return base::IsUnicodeWhitespace(static_cast<wchar_t>(c));
  });
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfTextSpan() const {
  if (GetAnchorRole() != Role::kInlineTextBox || !AtEndOfAnchor())
    return false;
  if (AnchorIndexInParent() + 1 != GetAnchorSiblingCount())
    return false;
  AXNodeType* parent = Parent(*GetAnchor());
  return parent && parent->GetRole() == Role::kStaticText;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfLine() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  if (text->AtEndOfAnchor() && !text->AtEndOfTextSpan() && text->IsInWhiteSpace() &&
      text->GetNextOnLineID() == 0) {
    return true;
  }
  if (text->GetPreviousOnLineID() != 0)
    return false;
  return text->AtStartOfAnchor();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfLine() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition() || text->MaxTextOffset() <= 0)
    return false;
  if (text->GetNextOnLineID() == 0) {
    if (text->IsInWhiteSpace() && text->GetPreviousOnLineID() != 0 && !text->AtEndOfTextSpan())
      return text->AtStartOfAnchor();
    return text->AtEndOfAnchor();
  }
  if (text->AtEndOfAnchor())
    return text->CreateNextLeafTextPosition()->AtEndOfLine();
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsInLineBreakingObject() const {
  if (IsNullPosition())
    return false;
  return GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsLineBreakingObject);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::IsPointingToLineBreak() const {
  if (IsNullPosition())
    return false;
  if (IsTreePosition())
    return GetAnchor()->IsLineBreak();
  AXPositionInstance leaf = AsLeafTextPosition();
  if (leaf->IsNullPosition())
    return false;
  if (leaf->GetAnchor()->IsLineBreak())
    return true;
  const std::u16string text = leaf->GetText();
  return leaf->text_offset_ >= 0 && static_cast<size_t>(leaf->text_offset_) < text.size() &&
         text[static_cast<size_t>(leaf->text_offset_)] == u'\n';
}

AX_POSITION_TEMPLATE
bool AX_POSITION::MoveCrossesLineBreakingObject(TextBoundary boundary,
                                                const AXPosition& move_from,
                                                const AXPosition& move_to, AXMoveType,
                                                AXMoveDirection direction) {
  const bool previous = direction == AXMoveDirection::kPreviousInTree;
  const AXPosition* tested = nullptr;
  if (boundary == TextBoundary::kParagraphStart)
    tested = previous ? &move_to : &move_from;
  else if (boundary == TextBoundary::kParagraphEnd)
    tested = previous ? &move_from : &move_to;
  else
    return false;
  return tested->IsInLineBreakingObject() || tested->IsPointingToLineBreak();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtParagraphBoundary(TextBoundary boundary, const AXPosition& move_from,
                                               const AXPosition& move_to, AXMoveType type,
                                               AXMoveDirection direction) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition() ||
      move_from.IsInUnignoredEmptyObject() || move_to.IsInUnignoredEmptyObject()) {
    return true;
  }
  return MoveCrossesLineBreakingObject(boundary, move_from, move_to, type, direction);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtLeafEdgeWhereMoveAborts(MoveDirection move_direction,
                                            const AbortMovePredicate& abort) const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  switch (move_direction) {
    case MoveDirection::kForward:
      return text->AtEndOfAnchor() && text->CreateNextLeafTextPosition(abort)->IsNullPosition();
    case MoveDirection::kBackward:
      return text->AtStartOfAnchor() &&
             text->CreatePreviousLeafTextPosition(abort)->IsNullPosition();
    case MoveDirection::kNone:
      break;
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraph() const {
  return AtLeafEdgeWhereMoveAborts(
      MoveDirection::kBackward,
      base::BindRepeating(&AbortMoveAtParagraphBoundary, TextBoundary::kParagraphStart));
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfParagraph() const {
  return AtLeafEdgeWhereMoveAborts(
      MoveDirection::kForward,
      base::BindRepeating(&AbortMoveAtParagraphBoundary, TextBoundary::kParagraphEnd));
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtPageBoundary(const AXPosition& move_from, const AXPosition& move_to,
                                          AXMoveType type, AXMoveDirection) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  const bool from_breaks =
      move_from.GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject);
  const bool to_breaks =
      move_to.GetAnchor()->GetBoolAttribute(ax::wirram::BoolAttribute::kIsPageBreakingObject);
  switch (type) {
    case AXMoveType::kAncestor:
      return from_breaks;
    case AXMoveType::kDescendant:
      return to_breaks;
    case AXMoveType::kSibling:
      return from_breaks && to_breaks;
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfPage() const {
  return AtLeafEdgeWhereMoveAborts(MoveDirection::kBackward,
                                   base::BindRepeating(&AbortMoveAtPageBoundary));
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfPage() const {
  return AtLeafEdgeWhereMoveAborts(MoveDirection::kForward,
                                   base::BindRepeating(&AbortMoveAtPageBoundary));
}

AX_POSITION_TEMPLATE
AXTextAttributes AX_POSITION::GetTextAttributes() const {
  if (IsNullPosition())
    return AXTextAttributes();
  AXTextAttributes attributes = GetAnchor()->data().GetTextAttributes();
  if (attributes.IsUnset()) {
    AXPositionInstance parent = AsTreePosition()->CreateParentPosition(MoveDirection::kBackward);
    if (!parent->IsNullPosition())
      return parent->GetAnchor()->data().GetTextAttributes();
  }
  return attributes;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtFormatBoundary(const AXPosition& move_from,
                                            const AXPosition& move_to, AXMoveType,
                                            AXMoveDirection) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition() ||
      move_from.IsInUnignoredEmptyObject() || move_to.IsInUnignoredEmptyObject()) {
    return true;
  }
  const Role from_role = move_from.GetAnchorRole();
  const Role to_role = move_to.GetAnchorRole();
  if (from_role != to_role && (IsFormatBoundary(from_role) || IsFormatBoundary(to_role)))
    return true;
  return !(move_from.AsLeafTreePosition()->GetTextAttributes() ==
           move_to.AsLeafTreePosition()->GetTextAttributes());
}

AX_POSITION_TEMPLATE
AXBoundaryType AX_POSITION::GetFormatStartBoundaryType() const {
  if (IsNullPosition() || !AtStartOfAnchor())
    return AXBoundaryType::kNone;
  if (CreatePreviousLeafTreePosition(base::BindRepeating(&AbortMoveAtRootBoundary))
          ->IsNullPosition()) {
    return AXBoundaryType::kContentStart;
  }
  if (IsIgnored())
    return AXBoundaryType::kNone;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtFormatBoundary);
  AXPositionInstance position = Clone();
  do {
    position = position->CreatePreviousLeafTreePosition(abort);
  } while (!position->IsNullPosition() && position->IsIgnored());
  return position->IsNullPosition() ? AXBoundaryType::kUnitBoundary : AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
AXBoundaryType AX_POSITION::GetFormatEndBoundaryType() const {
  if (IsNullPosition() || !AtEndOfAnchor())
    return AXBoundaryType::kNone;
  if (CreateNextLeafTreePosition(base::BindRepeating(&AbortMoveAtRootBoundary))
          ->IsNullPosition()) {
    return AXBoundaryType::kContentEnd;
  }
  if (IsIgnored())
    return AXBoundaryType::kNone;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtFormatBoundary);
  AXPositionInstance position = Clone();
  do {
    position = position->CreateNextLeafTreePosition(abort);
  } while (!position->IsNullPosition() && position->IsIgnored());
  return position->IsNullPosition() ? AXBoundaryType::kUnitBoundary : AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfFormat() const {
  return GetFormatStartBoundaryType() != AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfFormat() const {
  return GetFormatEndBoundaryType() != AXBoundaryType::kNone;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AbortMoveAtStartOfInlineBlock(const AXPosition& move_from,
                                                const AXPosition& move_to, AXMoveType type,
                                                AXMoveDirection direction) {
  if (move_from.IsNullPosition() || move_to.IsNullPosition())
    return true;
  auto inline_block = [](const AXPosition& position) {
    return position.GetAnchor()->GetStringAttribute(ax::wirram::StringAttribute::kDisplay) ==
           "inline-block";
  };
  if (direction == AXMoveDirection::kPreviousInTree) {
    return inline_block(move_from) &&
           (type == AXMoveType::kAncestor || type == AXMoveType::kSibling);
  }
  return inline_block(move_to) &&
         (type == AXMoveType::kDescendant || type == AXMoveType::kSibling);
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfInlineBlock() const {
  AXPositionInstance text = AsLeafTextPosition();
  if (!text->IsTextPosition())
    return false;
  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtStartOfInlineBlock);
  if (text->AtStartOfAnchor() && !text->CreatePreviousLeafTreePosition()->IsNullPosition() &&
      text->CreatePreviousLeafTreePosition(abort)->IsNullPosition()) {
    return true;
  }
  if (text->AtEndOfAnchor() && !text->CreateNextLeafTreePosition()->IsNullPosition() &&
      text->CreateNextLeafTreePosition(abort)->IsNullPosition()) {
    return true;
  }
  return false;
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfWordPredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfWord();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfWordPredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfWord();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfSentencePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfSentence();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfSentencePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfSentence();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfLinePredicate(const AXPositionInstance& position) {
  return position->AtStartOfLine();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfLinePredicate(const AXPositionInstance& position) {
  return position->AtEndOfLine();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraphPredicate(const AXPositionInstance& position) {
  return position->AtStartOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfParagraphPredicate(const AXPositionInstance& position) {
  return position->AtEndOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfParagraphExcludingEmptyParagraphsPredicate(
    const AXPositionInstance& position) {
  if (position->IsPointingToLineBreak())
    return false;
  if (position->IsInLineBreakingObject() &&
      (position->GetAnchor()->IsEmptyLeaf() || position->GetText().empty())) {
    return false;
  }
  return position->AtStartOfParagraph();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfPagePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtStartOfPage();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfPagePredicate(const AXPositionInstance& position) {
  return !position->IsIgnored() && position->AtEndOfPage();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtStartOfFormatPredicate(const AXPositionInstance& position) {
  return position->AtStartOfFormat();
}

AX_POSITION_TEMPLATE
bool AX_POSITION::AtEndOfFormatPredicate(const AXPositionInstance& position) {
  return position->AtEndOfFormat();
}

// ---------------------------------------------------------------------------
// Moves by text boundaries.

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtNextOffsetBoundary(
    MoveDirection move_direction, const BoundaryTextOffsetsFunc& get_offsets) const {
  if (IsNullPosition() || get_offsets.is_null())
    return Clone();
  AXPositionInstance text = AsTextPosition();
  const std::vector<int32_t> offsets = get_offsets.Run(text);
  if (offsets.empty())
    return text;
  if (move_direction == MoveDirection::kNone)
    return CreateNullPosition();
  std::optional<int32_t> found;
  if (move_direction == MoveDirection::kForward) {
    auto it = std::upper_bound(offsets.begin(), offsets.end(), text->text_offset_);
    if (it != offsets.end())
      found = *it;
  } else {
    auto it = std::lower_bound(offsets.begin(), offsets.end(), text->text_offset_);
    if (it != offsets.begin())
      found = *(it - 1);
  }
  if (found) {
    text->text_offset_ = *found;
    text->affinity_ = TextAffinity::kDownstream;
  }
  return text;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtFirstOffsetBoundary(
    MoveDirection move_direction, const BoundaryTextOffsetsFunc& get_offsets) const {
  if (IsNullPosition() || get_offsets.is_null())
    return Clone();
  AXPositionInstance text = AsTextPosition();
  const std::vector<int32_t> offsets = get_offsets.Run(text);
  switch (move_direction) {
    case MoveDirection::kNone:
      return CreateNullPosition();
    case MoveDirection::kForward:
      text->text_offset_ = offsets.empty() ? text->MaxTextOffset() : offsets.front();
      break;
    case MoveDirection::kBackward:
      text->text_offset_ = offsets.empty() ? 0 : offsets.back();
      break;
  }
  return text;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::ClampToAnchorEdge(MoveDirection move_direction) const {
  switch (move_direction) {
    case MoveDirection::kForward:
      return CreatePositionAtEndOfAnchor()->AsUnignoredPosition(
          AXPositionAdjustmentBehavior::kMoveForward);
    case MoveDirection::kBackward:
      return CreatePositionAtStartOfAnchor()->AsUnignoredPosition(
          AXPositionAdjustmentBehavior::kMoveBackward);
    case MoveDirection::kNone:
      break;
  }
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryStartPosition(AXMovementOptions options,
                                                     MoveDirection move_direction,
                                                     BoundaryConditionPredicate at_start_condition,
                                                     BoundaryConditionPredicate,
                                                     BoundaryTextOffsetsFunc get_offsets) const {
  return CreateBoundaryPosition(options, move_direction, at_start_condition, get_offsets,
                                /*end_edge=*/false);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryEndPosition(AXMovementOptions options,
                                                   MoveDirection move_direction,
                                                   BoundaryConditionPredicate,
                                                   BoundaryConditionPredicate at_end_condition,
                                                   BoundaryTextOffsetsFunc get_offsets) const {
  return CreateBoundaryPosition(options, move_direction, at_end_condition, get_offsets,
                                /*end_edge=*/true);
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateBoundaryPosition(AXMovementOptions options,
                                                MoveDirection move_direction,
                                                const BoundaryConditionPredicate& at_boundary,
                                                const BoundaryTextOffsetsFunc& get_offsets,
                                                bool end_edge) const {
  const auto at_edge = [end_edge](const AXPositionInstance& position) {
    return end_edge ? position->AtEndOfAnchor() : position->AtStartOfAnchor();
  };
  const auto to_edge = [end_edge](const AXPositionInstance& position) {
    return end_edge ? position->CreatePositionAtEndOfAnchor()
                    : position->CreatePositionAtStartOfAnchor();
  };
  // A boundary sits on this edge of a leaf, so only a move towards it can stop
  // there before leaving the leaf.
  const MoveDirection edge_direction =
      end_edge ? MoveDirection::kForward : MoveDirection::kBackward;

  const AbortMovePredicate abort = base::BindRepeating(&AbortMoveAtRootBoundary);
  AXPositionInstance text;
  if (end_edge)
    text = AtStartOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionAfterCharacter();
  else
    text = AtEndOfAnchor() ? AsLeafTextPosition() : AsLeafTextPositionBeforeCharacter();
  if (text->IsNullPosition())
    return text;
  if (options.boundary_detection == AXBoundaryDetection::kDontCheckInitialPosition) {
    text = text->CreateAdjacentLeafTextPosition(move_direction);
    if (text->IsNullPosition()) {
      return options.boundary_behavior == AXBoundaryBehavior::kCrossBoundary
                 ? CreateNullPosition()
                 : Clone();
    }
  }
  bool found = at_boundary.Run(text);
  if (!found) {
    text = text->CreatePositionAtNextOffsetBoundary(move_direction, get_offsets);
    found = at_boundary.Run(text);
  }
  if (!found && move_direction == MoveDirection::kNone)
    return CreateNullPosition();
  // Each round moves to the boundary's edge of the leaf or on to another leaf,
  // so the loop ends at the edge of the content.
  while (!found) {
    if (move_direction == edge_direction && !at_edge(text)) {
      text = to_edge(text);
      found = at_boundary.Run(text);
      continue;
    }
    AXPositionInstance candidate;
    if (move_direction == MoveDirection::kForward) {
      candidate = text->CreateNextLeafTextPosition(abort);
    } else {
      candidate = text->CreatePreviousLeafTextPosition(abort);
      if (end_edge)
        candidate = candidate->CreatePositionAtEndOfAnchor();
    }
    if (candidate->IsNullPosition()) {
      switch (options.boundary_behavior) {
        case AXBoundaryBehavior::kStopAtLastAnchorBoundary:
          text = move_direction == MoveDirection::kForward ? text->CreatePositionAtEndOfAnchor()
                                                           : text->CreatePositionAtStartOfAnchor();
          found = true;
          continue;
        case AXBoundaryBehavior::kStopAtAnchorBoundary:
          return ClampToAnchorEdge(move_direction);
        case AXBoundaryBehavior::kCrossBoundary:
          return CreateNullPosition();
      }
    }
    text = candidate->CreatePositionAtFirstOffsetBoundary(move_direction, get_offsets);
    found = at_boundary.Run(text);
  }

  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor()) {
    text = text->CreateAncestorPosition(common, move_direction);
  } else if (options.boundary_behavior == AXBoundaryBehavior::kStopAtAnchorBoundary) {
    return ClampToAnchorEdge(move_direction);
  }
  if (!end_edge) {
    text->affinity_ = TextAffinity::kDownstream;
  } else if (text->affinity_ == TextAffinity::kUpstream) {
    // An end keeps its upstream affinity only where it ends a wrapped line.
    AXPositionInstance downstream = text->CloneWithDownstreamAffinity();
    if (downstream->AtStartOfAnchor() || downstream->AtEndOfAnchor() ||
        !downstream->AtStartOfLine()) {
      text->affinity_ = TextAffinity::kDownstream;
    }
  }
  if (IsTreePosition())
    text = text->AsTreePosition();
  // Unignored towards the inside of the unit first, outwards as a last resort.
  const AXPositionAdjustmentBehavior inwards = end_edge
                                                   ? AXPositionAdjustmentBehavior::kMoveBackward
                                                   : AXPositionAdjustmentBehavior::kMoveForward;
  AXPositionInstance result = text->AsUnignoredPosition(inwards);
  if (result->IsNullPosition() &&
      options.boundary_behavior == AXBoundaryBehavior::kStopAtLastAnchorBoundary) {
    result = text->AsUnignoredPosition(end_edge ? AXPositionAdjustmentBehavior::kMoveForward
                                                : AXPositionAdjustmentBehavior::kMoveBackward);
  }
  return result;
}

#define AX_BOUNDARY_MOVES(Unit, StartPredicate, EndPredicate, StartOffsets, EndOffsets)      \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreateNext##Unit##StartPosition(AXMovementOptions options) const { \
    return CreateBoundaryStartPosition(options, MoveDirection::kForward,                     \
                                       base::BindRepeating(&StartPredicate),                 \
                                       base::BindRepeating(&EndPredicate), StartOffsets);    \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreatePrevious##Unit##StartPosition(AXMovementOptions options)     \
      const {                                                                                \
    return CreateBoundaryStartPosition(options, MoveDirection::kBackward,                    \
                                       base::BindRepeating(&StartPredicate),                 \
                                       base::BindRepeating(&EndPredicate), StartOffsets);    \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreateNext##Unit##EndPosition(AXMovementOptions options) const {   \
    return CreateBoundaryEndPosition(options, MoveDirection::kForward,                       \
                                     base::BindRepeating(&StartPredicate),                   \
                                     base::BindRepeating(&EndPredicate), EndOffsets);        \
  }                                                                                          \
  AX_POSITION_TEMPLATE                                                                       \
  AX_INSTANCE AX_POSITION::CreatePrevious##Unit##EndPosition(AXMovementOptions options)       \
      const {                                                                                \
    return CreateBoundaryEndPosition(options, MoveDirection::kBackward,                      \
                                     base::BindRepeating(&StartPredicate),                   \
                                     base::BindRepeating(&EndPredicate), EndOffsets);        \
  }

AX_BOUNDARY_MOVES(Word, AtStartOfWordPredicate, AtEndOfWordPredicate,
                  base::BindRepeating(&GetWordStartOffsetsFunc),
                  base::BindRepeating(&GetWordEndOffsetsFunc))
AX_BOUNDARY_MOVES(Sentence, AtStartOfSentencePredicate, AtEndOfSentencePredicate,
                  base::BindRepeating(&GetSentenceStartOffsetsFunc),
                  base::BindRepeating(&GetSentenceEndOffsetsFunc))
AX_BOUNDARY_MOVES(Line, AtStartOfLinePredicate, AtEndOfLinePredicate, BoundaryTextOffsetsFunc(),
                  BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Format, AtStartOfFormatPredicate, AtEndOfFormatPredicate,
                  BoundaryTextOffsetsFunc(), BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Paragraph, AtStartOfParagraphPredicate, AtEndOfParagraphPredicate,
                  BoundaryTextOffsetsFunc(), BoundaryTextOffsetsFunc())
AX_BOUNDARY_MOVES(Page, AtStartOfPagePredicate, AtEndOfPagePredicate, BoundaryTextOffsetsFunc(),
                  BoundaryTextOffsetsFunc())

#undef AX_BOUNDARY_MOVES

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextParagraphStartPositionSkippingEmptyParagraphs(
    AXMovementOptions options) const {
  return CreateBoundaryStartPosition(
      options, MoveDirection::kForward,
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate),
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousParagraphStartPositionSkippingEmptyParagraphs(
    AXMovementOptions options) const {
  return CreateBoundaryStartPosition(
      options, MoveDirection::kBackward,
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate),
      base::BindRepeating(&AtStartOfParagraphExcludingEmptyParagraphsPredicate));
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreateNextCharacterPosition(AXMovementOptions options) const {
  const AXBoundaryBehavior stop = options.boundary_behavior;
  if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary && AtEndOfAnchor())
    return Clone();
  AXPositionInstance text = AsLeafTextPositionBeforeCharacter();
  if (text->IsNullPosition())
    return stop == AXBoundaryBehavior::kCrossBoundary ? CreateNullPosition() : Clone();
  if (text->IsFollowedByGeneratedNewline())
    return CreateNextPositionAtAnchorWithText();
  if (options.boundary_detection == AXBoundaryDetection::kCheckInitialPosition &&
      stop == AXBoundaryBehavior::kStopAtAnchorBoundary && !AtEndOfAnchor()) {
    std::optional<int> order = text->CompareTo(*CloneWithDownstreamAffinity());
    if (order && *order == 0)
      return Clone();
  }
  std::unique_ptr<base::i18n::BreakIterator> iterator = text->GetGraphemeIterator();
  const int max_offset = text->MaxTextOffset();
  while (text->text_offset_ < max_offset) {
    ++text->text_offset_;
    if (!iterator || iterator->IsGraphemeBoundary(static_cast<size_t>(text->text_offset_)))
      break;
  }
  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor())
    text = text->CreateAncestorPosition(common, MoveDirection::kForward);
  else if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary)
    return CreatePositionAtEndOfAnchor();
  text->affinity_ = TextAffinity::kDownstream;
  if (IsTreePosition())
    text = text->AsTreePosition();
  return text;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePreviousCharacterPosition(AXMovementOptions options) const {
  const AXBoundaryBehavior stop = options.boundary_behavior;
  if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary && AtStartOfAnchor())
    return Clone();
  AXPositionInstance text = AsLeafTextPositionAfterCharacter();
  if (text->IsNullPosition())
    return stop == AXBoundaryBehavior::kCrossBoundary ? CreateNullPosition() : Clone();
  if (text->IsPrecededByGeneratedNewline()) {
    text = CreatePreviousPositionAtAnchorWithText();
  } else {
    if (options.boundary_detection == AXBoundaryDetection::kCheckInitialPosition &&
        stop == AXBoundaryBehavior::kStopAtAnchorBoundary && !AtStartOfAnchor()) {
      std::optional<int> upstream = text->CompareTo(*CloneWithUpstreamAffinity());
      std::optional<int> downstream = text->CompareTo(*CloneWithDownstreamAffinity());
      if ((upstream && *upstream == 0) || (downstream && *downstream == 0))
        return Clone();
    }
    std::unique_ptr<base::i18n::BreakIterator> iterator = text->GetGraphemeIterator();
    while (text->text_offset_ > 0) {
      --text->text_offset_;
      if (!iterator || iterator->IsGraphemeBoundary(static_cast<size_t>(text->text_offset_)))
        break;
    }
  }
  AXNodeType* common = text->LowestCommonAnchor(*this);
  if (common && common == GetAnchor())
    text = text->CreateAncestorPosition(common, MoveDirection::kBackward);
  else if (stop == AXBoundaryBehavior::kStopAtAnchorBoundary)
    return CreatePositionAtStartOfAnchor();
  text->affinity_ = TextAffinity::kDownstream;
  if (IsTreePosition())
    text = text->AsTreePosition();
  return text;
}

AX_POSITION_TEMPLATE
AX_INSTANCE AX_POSITION::CreatePositionAtTextBoundary(TextBoundary boundary,
                                                      MoveDirection direction,
                                                      AXMovementOptions options) const {
  if (direction == MoveDirection::kNone)
    return CreateNullPosition();
  const bool forward = direction == MoveDirection::kForward;
  switch (boundary) {
    case TextBoundary::kCharacter:
      return forward ? CreateNextCharacterPosition(options)
                     : CreatePreviousCharacterPosition(options);
    case TextBoundary::kFormatEnd:
      return forward ? CreateNextFormatEndPosition(options)
                     : CreatePreviousFormatEndPosition(options);
    case TextBoundary::kFormatStart:
      return forward ? CreateNextFormatStartPosition(options)
                     : CreatePreviousFormatStartPosition(options);
    case TextBoundary::kFormatStartOrEnd:
      return forward ? CreateNextFormatEndPosition(options)
                     : CreatePreviousFormatStartPosition(options);
    case TextBoundary::kLineEnd:
      return forward ? CreateNextLineEndPosition(options) : CreatePreviousLineEndPosition(options);
    case TextBoundary::kLineStart:
      return forward ? CreateNextLineStartPosition(options)
                     : CreatePreviousLineStartPosition(options);
    case TextBoundary::kLineStartOrEnd:
      return forward ? CreateNextLineEndPosition(options)
                     : CreatePreviousLineStartPosition(options);
    case TextBoundary::kObject:
      return forward ? CreatePositionAtEndOfAnchor() : CreatePositionAtStartOfAnchor();
    case TextBoundary::kPageEnd:
      return forward ? CreateNextPageEndPosition(options) : CreatePreviousPageEndPosition(options);
    case TextBoundary::kPageStart:
      return forward ? CreateNextPageStartPosition(options)
                     : CreatePreviousPageStartPosition(options);
    case TextBoundary::kPageStartOrEnd:
      return forward ? CreateNextPageEndPosition(options)
                     : CreatePreviousPageStartPosition(options);
    case TextBoundary::kParagraphEnd:
      return forward ? CreateNextParagraphEndPosition(options)
                     : CreatePreviousParagraphEndPosition(options);
    case TextBoundary::kParagraphStart:
      return forward ? CreateNextParagraphStartPosition(options)
                     : CreatePreviousParagraphStartPosition(options);
    case TextBoundary::kParagraphStartOrEnd:
      return forward ? CreateNextParagraphEndPosition(options)
                     : CreatePreviousParagraphStartPosition(options);
    case TextBoundary::kParagraphStartSkippingEmptyParagraphs:
      return forward ? CreateNextParagraphStartPositionSkippingEmptyParagraphs(options)
                     : CreatePreviousParagraphStartPositionSkippingEmptyParagraphs(options);
    case TextBoundary::kSentenceEnd:
      return forward ? CreateNextSentenceEndPosition(options)
                     : CreatePreviousSentenceEndPosition(options);
    case TextBoundary::kSentenceStart:
      return forward ? CreateNextSentenceStartPosition(options)
                     : CreatePreviousSentenceStartPosition(options);
    case TextBoundary::kSentenceStartOrEnd:
      return forward ? CreateNextSentenceEndPosition(options)
                     : CreatePreviousSentenceStartPosition(options);
    case TextBoundary::kWebPage:
      return forward ? CreatePositionAtEndOfContent() : CreatePositionAtStartOfContent();
    case TextBoundary::kWordEnd:
      return forward ? CreateNextWordEndPosition(options) : CreatePreviousWordEndPosition(options);
    case TextBoundary::kWordStart:
      return forward ? CreateNextWordStartPosition(options)
                     : CreatePreviousWordStartPosition(options);
    case TextBoundary::kWordStartOrEnd:
      return forward ? CreateNextWordEndPosition(options)
                     : CreatePreviousWordStartPosition(options);
    case TextBoundary::kNone:
      break;
  }
  return CreateNullPosition();
}

AX_POSITION_TEMPLATE
typename AX_POSITION::AXRangeType AX_POSITION::ExpandToEnclosingTextBoundary(
    TextBoundary boundary, AXRangeExpandBehavior expand_behavior) const {
  const bool web_page = boundary == TextBoundary::kWebPage;
  const AXMovementOptions first_options =
      web_page ? AXMovementOptions(AXBoundaryBehavior::kCrossBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition)
               : AXMovementOptions(AXBoundaryBehavior::kStopAtAnchorBoundary,
                                   AXBoundaryDetection::kCheckInitialPosition);
  const AXMovementOptions second_options =
      web_page ? AXMovementOptions(AXBoundaryBehavior::kCrossBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition)
               : AXMovementOptions(AXBoundaryBehavior::kStopAtAnchorBoundary,
                                   AXBoundaryDetection::kDontCheckInitialPosition);
  const bool left_first = expand_behavior == AXRangeExpandBehavior::kLeftFirst;
  AXPositionInstance first = CreatePositionAtTextBoundary(
      boundary, left_first ? MoveDirection::kBackward : MoveDirection::kForward, first_options);
  AXPositionInstance second = first->CreatePositionAtTextBoundary(
      boundary, left_first ? MoveDirection::kForward : MoveDirection::kBackward, second_options);
  if (left_first)
    return AXRangeType(std::move(first), std::move(second));
  return AXRangeType(std::move(second), std::move(first));
}

#undef AX_INSTANCE
#undef AX_POSITION
#undef AX_POSITION_TEMPLATE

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

template class AXPosition<AXNodePosition, AXNode>;

}  // namespace ui

#include "ui/accessibility/ax_node.h"

#include <utility>

#include "ui/accessibility/ax_language_detection.h"
#include "ui/accessibility/ax_tree.h"

namespace ui {

AXNode::AXNode(AXTree* tree, AXNode* parent, int32_t id, size_t index_in_parent,
               size_t unignored_index_in_parent)
    : tree_(tree),
      index_in_parent_(index_in_parent),
      unignored_index_in_parent_(unignored_index_in_parent),
      parent_(parent),
      id_(id) {
  data_.id = id;
}

AXNode::~AXNode() = default;

AXNode* AXNode::GetChildAtIndex(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

bool AXNode::IsIgnored() const {
  return AXTree::ComputeNodeIsIgnored(tree_ ? &tree_->data() : nullptr, data_);
}

void AXNode::SetData(const AXNodeData& src) { data_ = src; }

void AXNode::UpdateUnignoredCachedValues() {
  if (IsIgnored())
    return;
  // Walks down through ignored children with an explicit stack, so a long
  // chain of ignored nodes cannot exhaust the call stack.
  struct Frame {
    AXNode* node;
    size_t next_child;
    size_t start;
    size_t count;
  };
  std::vector<Frame> stack;
  stack.push_back({this, 0, 0, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next_child == frame.node->children_.size()) {
      const size_t count = frame.count;
      frame.node->unignored_child_count_ = count;
      stack.pop_back();
      if (!stack.empty())
        stack.back().count += count;
      continue;
    }
    AXNode* child = frame.node->children_[frame.next_child++];
    const size_t index = frame.start + frame.count;
    if (child->IsIgnored()) {
      child->unignored_index_in_parent_ = 0;
      stack.push_back({child, 0, index, 0});
    } else {
      child->unignored_index_in_parent_ = index;
      ++frame.count;
    }
  }
}

void AXNode::SetLanguageInfo(std::unique_ptr<AXLanguageInfo> language_info) {
  language_info_ = std::move(language_info);
}

void AXNode::ClearLanguageInfo() { language_info_.reset(); }

std::string AXNode::GetLanguage() const {
  return language_info_ ? language_info_->language : std::string();
}

std::string AXNode::ToString() const { return data_.ToString(); }

std::ostream& operator<<(std::ostream& stream, const AXNode& node) {
  return stream << node.ToString();
}

}  // namespace ui

#ifndef UI_ACCESSIBILITY_AX_COMPUTED_NODE_DATA_H_
#define UI_ACCESSIBILITY_AX_COMPUTED_NODE_DATA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ax_base/ax_enums.h"
#include "ui/accessibility/ax_export.h"

namespace ui {

class AXNode;

// Values of one node that cost a traversal to find, computed on first use.
// The node owns it, and the tree drops it whole whenever the node, its
// descendants or its unignored structure change; nothing is updated in place.
// Only node ids and strings are kept, never pointers to other nodes.
class AX_EXPORT AXComputedNodeData {
 public:
  explicit AXComputedNodeData(const AXNode& node);
  AXComputedNodeData(const AXComputedNodeData&) = delete;
  AXComputedNodeData& operator=(const AXComputedNodeData&) = delete;
  virtual ~AXComputedNodeData();

  // Unignored structure, as the platforms see it: ignored nodes are skipped
  // and their unignored children counted as children of the nearest
  // unignored ancestor. An ignored node with an unignored ancestor reports
  // index 0.
  int GetOrComputeUnignoredIndexInParent() const;
  int32_t GetOrComputeUnignoredParentID() const;
  AXNode* GetOrComputeUnignoredParent() const;
  int GetOrComputeUnignoredChildCount() const;
  const std::vector<int32_t>& GetOrComputeUnignoredChildIDs() const;

  // Whether an unignored ancestor is a leaf of the platform tree.
  bool GetOrComputeIsDescendantOfPlatformLeaf() const;

  // Attributes the record has, or that can be computed: the value of a
  // non-atomic text field and the line, sentence and word offsets.
  bool HasOrCanComputeAttribute(ax::wirram::StringAttribute attribute) const;
  bool HasOrCanComputeAttribute(ax::wirram::IntListAttribute attribute) const;
  const std::string& GetOrComputeAttributeUTF8(ax::wirram::StringAttribute attribute) const;
  std::u16string GetOrComputeAttributeUTF16(ax::wirram::StringAttribute attribute) const;
  const std::vector<int32_t>& GetOrComputeAttribute(ax::wirram::IntListAttribute attribute) const;

  const std::string& GetOrComputeTextContentWithParagraphBreaksUTF8() const;
  const std::u16string& GetOrComputeTextContentWithParagraphBreaksUTF16() const;
  const std::string& GetOrComputeTextContentUTF8() const;
  const std::u16string& GetOrComputeTextContentUTF16() const;
  int GetOrComputeTextContentLengthUTF8() const;
  int GetOrComputeTextContentLengthUTF16() const;

  // Whether the text content is cached in the given encoding; lets a walk
  // over descendants reuse what is already known.
  const std::optional<std::string>& cached_text_content_utf8() const {
    return text_content_utf8_;
  }

 private:
  AXNode* SlowGetUnignoredParent() const;
  // Fills the unignored values of the owner and of every child reached
  // through ignored children.
  void ComputeUnignoredValues(int32_t unignored_parent_id = 0, int starting_index = 0) const;
  void ComputeIsDescendantOfPlatformLeaf() const;
  void ComputeLineOffsetsIfNeeded() const;
  void ComputeSentenceOffsetsIfNeeded() const;
  void ComputeWordOffsetsIfNeeded() const;
  std::string ComputeTextContentUTF8() const;
  std::u16string ComputeTextContentUTF16() const;

  const AXNode& owner_;

  mutable std::optional<int> unignored_index_in_parent_;
  mutable std::optional<int32_t> unignored_parent_id_;
  mutable std::optional<int> unignored_child_count_;
  mutable std::optional<std::vector<int32_t>> unignored_child_ids_;
  mutable std::optional<bool> is_descendant_of_leaf_;
  mutable std::optional<std::vector<int32_t>> line_starts_;
  mutable std::optional<std::vector<int32_t>> line_ends_;
  mutable std::optional<std::vector<int32_t>> sentence_starts_;
  mutable std::optional<std::vector<int32_t>> sentence_ends_;
  mutable std::optional<std::vector<int32_t>> word_starts_;
  mutable std::optional<std::vector<int32_t>> word_ends_;
  mutable std::optional<std::string> text_content_with_paragraph_breaks_utf8_;
  mutable std::optional<std::u16string> text_content_with_paragraph_breaks_utf16_;
  mutable std::optional<std::string> text_content_utf8_;
  mutable std::optional<std::u16string> text_content_utf16_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_COMPUTED_NODE_DATA_H_

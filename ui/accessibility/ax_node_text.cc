// AXNode: attributes (with the computed ones), text content, hypertext,
// name, values, colours and text range bounds.

#include <algorithm>
#include <cstdint>
#include <string>

#include "ax_base/ax_role_properties.h"
#include "base/no_destructor.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "gfx/color_utils.h"
#include "ui/accessibility/ax_computed_node_data.h"
#include "ui/accessibility/ax_node.h"
#include "ui/accessibility/ax_tree.h"
#include "ui/accessibility/ax_tree_manager.h"

namespace ui {

using ax::wirram::IntAttribute;
using ax::wirram::IntListAttribute;
using ax::wirram::Role;
using ax::wirram::StringAttribute;
using ax::wirram::WritingDirection;

namespace {

// Lets getters that return a reference answer "nothing" without binding to a temporary. The string
// is made on first use and not destroyed, so the reference stays valid even during shutdown.
const std::string& EmptyString() {
  static const base::NoDestructor<std::string> empty;
  return *empty;
}

}  // namespace

// String and integer-list attributes.

bool AXNode::HasStringAttribute(StringAttribute attribute) const {
  // True also for an attribute that is not stored but can be computed, which is why the getters
  // below test with this and not with the raw data.
  return GetComputedNodeData().HasOrCanComputeAttribute(attribute);
}

const std::string& AXNode::GetStringAttribute(StringAttribute attribute) const {
  return GetComputedNodeData().GetOrComputeAttributeUTF8(attribute);
}

// On false |value| keeps what it held, so a caller may preset a default.
bool AXNode::GetStringAttribute(StringAttribute attribute, std::string* value) const {
  if (!HasStringAttribute(attribute))
    return false;
  *value = GetStringAttribute(attribute);
  return true;
}

std::u16string AXNode::GetString16Attribute(StringAttribute attribute) const {
  return GetComputedNodeData().GetOrComputeAttributeUTF16(attribute);
}

bool AXNode::GetString16Attribute(StringAttribute attribute, std::u16string* value) const {
  if (!HasStringAttribute(attribute))
    return false;
  *value = GetString16Attribute(attribute);
  return true;
}

// The node itself counts too. The walk uses the raw parent, so ignored ancestors also pass their
// attributes down.
bool AXNode::HasInheritedStringAttribute(StringAttribute attribute) const {
  for (const AXNode* node = this; node; node = node->parent_) {
    if (node->HasStringAttribute(attribute))
      return true;
  }
  return false;
}

// The nearest node that has the attribute wins, and having it is what counts, not whether its text
// is non-empty. An empty result can therefore mean "found but empty" or "not found";
// HasInheritedStringAttribute() tells them apart.
const std::string& AXNode::GetInheritedStringAttribute(StringAttribute attribute) const {
  for (const AXNode* node = this; node; node = node->parent_) {
    if (node->HasStringAttribute(attribute))
      return node->GetStringAttribute(attribute);
  }
  return EmptyString();
}

std::u16string AXNode::GetInheritedString16Attribute(StringAttribute attribute) const {
  return base::UTF8ToUTF16(GetInheritedStringAttribute(attribute));
}

bool AXNode::HasIntListAttribute(IntListAttribute attribute) const {
  return GetComputedNodeData().HasOrCanComputeAttribute(attribute);
}

const std::vector<int32_t>& AXNode::GetIntListAttribute(IntListAttribute attribute) const {
  return GetComputedNodeData().GetOrComputeAttribute(attribute);
}

bool AXNode::GetIntListAttribute(IntListAttribute attribute, std::vector<int32_t>* value) const {
  if (!HasIntListAttribute(attribute))
    return false;
  *value = GetIntListAttribute(attribute);
  return true;
}

// Text content.

const std::string& AXNode::GetTextContentUTF8() const {
  return GetComputedNodeData().GetOrComputeTextContentUTF8();
}

const std::u16string& AXNode::GetTextContentUTF16() const {
  return GetComputedNodeData().GetOrComputeTextContentUTF16();
}

// Counts bytes, while the UTF-16 form counts code units: "é" is 2 here and 1 there. Offsets must
// be measured in the form of the method they are passed to.
int AXNode::GetTextContentLengthUTF8() const {
  return GetComputedNodeData().GetOrComputeTextContentLengthUTF8();
}

int AXNode::GetTextContentLengthUTF16() const {
  return GetComputedNodeData().GetOrComputeTextContentLengthUTF16();
}

// The offsets bound a half-open range of UTF-16 units. With character ends 10, 20, 30, 40 and the
// range 1 to 3, the start is at 10 and the end at 30, so left-to-right text gives x 10 and width
// 20.
gfx::RectF AXNode::GetTextContentRangeBoundsUTF16(int start_offset, int end_offset) const {
  if (end_offset > GetTextContentLengthUTF16())
    return gfx::RectF();
  // Per character, where it ends along the text direction. The list comes
  // from the author and may be shorter than the text; both offsets are kept
  // inside it, also a start past the end.
  const std::vector<int32_t>& offsets = GetIntListAttribute(IntListAttribute::kCharacterOffsets);
  const int size = base::saturated_cast<int>(offsets.size());
  // With only the ends 10 and 20 known, the range 1 to 4 becomes 1 to 2 and covers 10 to 20.
  // Without the clamp the subscripts below would run outside the list.
  start_offset = std::clamp(start_offset, 0, size);
  end_offset = std::clamp(end_offset, 0, size);
  // An offset lies where the character before it ends, hence the minus one; offset 0 has no such
  // character and lies at pixel 0.
  const float start_pixel = start_offset > 0 ? static_cast<float>(offsets[start_offset - 1]) : 0;
  const float end_pixel = end_offset > 0 ? static_cast<float>(offsets[end_offset - 1]) : 0;
  // The last end is the extent of the whole run. The two reversed directions subtract from it to
  // mirror the range.
  const float max_pixel = offsets.empty() ? 0 : static_cast<float>(offsets.back());
  const gfx::RectF& bounds = data_.relative_bounds.bounds;
  // The rectangle is relative to the node's own box, so the cross axis starts at 0 and takes the
  // full height or width. An unset direction is laid out left to right.
  switch (GetIntAttribute(IntAttribute::kTextDirection)) {
    case static_cast<int32_t>(WritingDirection::kNone):
    case static_cast<int32_t>(WritingDirection::kLtr):
      return gfx::RectF(start_pixel, 0, end_pixel - start_pixel, bounds.height());
    case static_cast<int32_t>(WritingDirection::kRtl):
      // Characters run from the right edge: in a run of 40 the range 0 to 1 with ends at 0 and 10
      // begins at x 30 and is 10 wide.
      return gfx::RectF(max_pixel - end_pixel, 0, end_pixel - start_pixel, bounds.height());
    case static_cast<int32_t>(WritingDirection::kTtb):
      return gfx::RectF(0, start_pixel, bounds.width(), end_pixel - start_pixel);
    case static_cast<int32_t>(WritingDirection::kBtt):
      return gfx::RectF(0, max_pixel - end_pixel, bounds.width(), end_pixel - start_pixel);
    default:
      return gfx::RectF();
  }
}

// Byte offsets are turned into UTF-16 offsets by converting the text before each one and measuring
// it. In "aéb" the bytes 1 to 3 become the units 1 to 2.
gfx::RectF AXNode::GetTextContentRangeBoundsUTF8(int start_offset, int end_offset) const {
  const std::string& text = GetTextContentUTF8();
  // A negative length or a start past the end names no prefix of the text.
  if (end_offset > GetTextContentLengthUTF8() || start_offset < 0 || end_offset < 0 ||
      start_offset > end_offset) {
    return gfx::RectF();
  }
  std::u16string start_prefix;
  std::u16string end_prefix;
  // Conversion fails when an offset cuts a multi-byte character in two; the whole request then
  // yields an empty rectangle.
  if (!base::UTF8ToUTF16(text.data(), static_cast<size_t>(start_offset), &start_prefix) ||
      !base::UTF8ToUTF16(text.data(), static_cast<size_t>(end_offset), &end_prefix)) {
    return gfx::RectF();
  }
  return GetTextContentRangeBoundsUTF16(base::saturated_cast<int>(start_prefix.length()),
                                        base::saturated_cast<int>(end_prefix.length()));
}

// Hypertext.

void AXNode::UpdateHypertext() const {
  // The text is rebuilt from scratch on each call, whatever needs_update says. Starting from a
  // fresh AXHypertext also drops the old offset map, whose entries would otherwise mix with the
  // new ones.
  AXHypertext& hypertext = hypertexts().current;
  hypertext = AXHypertext();
  if (IsLeaf() || IsChildOfLeaf()) {
    hypertext.hypertext = GetTextContentUTF16();
  } else {
    // Counts the text children too, so the map holds positions among all unignored children, not
    // among the links only.
    int32_t child_index = 0;
    for (auto it = UnignoredChildrenCrossingTreeBoundaryBegin();
         it != UnignoredChildrenCrossingTreeBoundaryEnd(); ++it, ++child_index) {
      if (it->IsText()) {
        hypertext.hypertext += it->GetTextContentUTF16();
        continue;
      }
      // Taken before the placeholder is appended, so it is the placeholder's own position. "Hi", a
      // link, "there" and an image give placeholders at 2 and 8, mapped to children 1 and 3.
      const int32_t offset = base::saturated_cast<int32_t>(hypertext.hypertext.length());
      hypertext.hypertext_offset_to_hyperlink_child_index.emplace(offset, child_index);
      hypertext.hypertext += kEmbeddedObjectCharacterUTF16;
    }
  }
  hypertext.needs_update = false;
}

// The reference is into storage that the next update rewrites; copy the string to compare it
// later.
const std::u16string& AXNode::GetHypertext() const {
  UpdateHypertext();
  return hypertexts().current.hypertext;
}

void AXNode::SetNeedsToUpdateHypertext() {
  Hypertexts& texts = hypertexts();
  // The copy must come before the rebuild. It keeps whatever the last update left, so "old" is
  // only meaningful if the hypertext was built before the tree changed.
  texts.old = texts.current;
  texts.current.needs_update = true;
  UpdateHypertext();
}

const std::map<int32_t, int32_t>& AXNode::GetHypertextOffsetToHyperlinkChildIndex() const {
  UpdateHypertext();
  return hypertexts().current.hypertext_offset_to_hyperlink_child_index;
}

const AXHypertext& AXNode::GetOldHypertext() const {
  // Refreshes the current text only; the old one changes solely in SetNeedsToUpdateHypertext().
  UpdateHypertext();
  return hypertexts().old;
}

// Name and values.

std::string AXNode::GetNameUTF8() const {
  // A portal that declares no name source borrows the name of its child tree's root. Without a
  // manager or a root it falls through to its own name.
  if (GetRole() == Role::kPortal && data_.GetNameFrom() == ax::wirram::NameFrom::kNone) {
    if (AXTreeManager* manager = AXTreeManager::ForChildTree(*this)) {
      if (const AXNode* root = manager->GetRoot())
        return root->GetStringAttribute(StringAttribute::kName);
    }
  }
  return GetStringAttribute(StringAttribute::kName);
}

std::u16string AXNode::GetNameUTF16() const { return base::UTF8ToUTF16(GetNameUTF8()); }

// The order decides: text fields and range controls are handled before the general control test. A
// node that is none of these gives an empty string even when it stores a value.
std::string AXNode::GetValueForControl() const {
  if (data_.IsTextField())
    return GetStringAttribute(StringAttribute::kValue);
  if (data_.IsRangeValueSupported())
    return GetTextForRangeValue();
  if (GetRole() == Role::kColorWell)
    return GetValueForColorWell();
  if (!IsControl(GetRole()))
    return std::string();
  return GetStringAttribute(StringAttribute::kValue);
}

std::string AXNode::GetTextForRangeValue() const {
  std::string value = GetStringAttribute(StringAttribute::kValue);
  float value_for_range;
  // A stored text value wins over the number. The float is read only after GetFloatAttribute() has
  // succeeded, so it is never used unset.
  if (value.empty() &&
      data_.GetFloatAttribute(ax::wirram::FloatAttribute::kValueForRange, &value_for_range)) {
    value = base::StringPrintf("%g", value_for_range);
  }
  return value;
}

std::string AXNode::GetValueForColorWell() const {
  const uint32_t color = static_cast<uint32_t>(GetIntAttribute(IntAttribute::kColorValue));
  const unsigned red = (color >> 16) & 0xFF;
  const unsigned green = (color >> 8) & 0xFF;
  const unsigned blue = color & 0xFF;
  // The integer division rounds down: 128 * 100 / 255 gives 50. The top byte, the alpha, is left
  // out.
  return base::StringPrintf("%d%% red %d%% green %d%% blue", static_cast<int>(red * 100 / 255),
                            static_cast<int>(green * 100 / 255),
                            static_cast<int>(blue * 100 / 255));
}

uint32_t AXNode::ComputeColor() const { return ComputeColorAttribute(IntAttribute::kColor); }

uint32_t AXNode::ComputeBackgroundColor() const {
  return ComputeColorAttribute(IntAttribute::kBackgroundColor);
}

uint32_t AXNode::ComputeColorAttribute(IntAttribute attribute) const {
  uint32_t color = static_cast<uint32_t>(GetIntAttribute(attribute));
  // Blends the colour over each ancestor's own colour, nearest first, and stops once it is opaque,
  // as nothing behind can then show. If the ancestors run out first, the result keeps some
  // transparency.
  for (const AXNode* ancestor = parent_; ancestor && (color >> 24) < 0xFF;
       ancestor = ancestor->parent_) {
    color = gfx::color_utils::GetResultingPaintColor(
        color, static_cast<uint32_t>(ancestor->GetIntAttribute(attribute)));
  }
  return color;
}

bool AXNode::HasVisibleCaretOrSelection() const {
  if (!tree_)
    return false;
  // The selection of the tree, as its data holds it.
  const AXTreeData& data = tree_->data();
  const AXNode* focus = tree_->GetFromId(data.sel_focus_object_id);
  // Only the focus end decides whether the selection belongs to this node; the anchor may lie
  // elsewhere.
  if (!focus || !focus->IsDescendantOf(this))
    return false;
  // Inside a text field a collapsed selection is a visible caret, so it counts. Elsewhere only a
  // selection whose two ends differ does.
  if (GetTextFieldAncestor())
    return true;
  return !(data.sel_anchor_object_id != 0 &&
           data.sel_anchor_object_id == data.sel_focus_object_id &&
           data.sel_anchor_offset == data.sel_focus_offset);
}

AXSelection AXNode::GetSelection() const {
  return tree_ ? tree_->GetSelection() : AXSelection();
}

AXSelection AXNode::GetUnignoredSelection() const {
  if (!tree_)
    return AXSelection();
  AXSelection selection = tree_->GetUnignoredSelection();
  // An end on a node with children names a child over all children; clients
  // see only the unignored ones.
  auto adjust = [this](int32_t id, int32_t& offset) {
    const AXNode* node = tree_->GetFromId(id);
    // In a leaf the offset counts text, not children, and stays as it is, as does the offset of an
    // id that finds no node.
    if (!node || node->IsLeaf())
      return;
    // With children A, ignored B and C, offset 2 names C, which is unignored child 1. An offset
    // that names no child, such as 7, becomes the unignored child count, here 2.
    if (offset >= 0 && static_cast<size_t>(offset) < node->GetChildCount()) {
      offset = base::saturated_cast<int32_t>(
          node->GetChildAtIndex(static_cast<size_t>(offset))->GetUnignoredIndexInParent());
    } else {
      offset = base::saturated_cast<int32_t>(node->GetUnignoredChildCount());
    }
  };
  adjust(selection.anchor_object_id, selection.anchor_offset);
  adjust(selection.focus_object_id, selection.focus_offset);
  return selection;
}

}  // namespace ui

/*
 * Holds a pair of positions in an accessibility tree and turns the stretch between them into text.
 * The range owns both positions, and its constructors put a null position in place of a missing
 * pointer, so the other methods dereference them without a check. GetText orders the two ends,
 * converts them to leaf text positions and steps from leaf to leaf, cutting the first and last
 * leaf at the ends' offsets. Along the way it can add line feeds at paragraph starts and stop at a
 * length limit.
 */
#ifndef UI_ACCESSIBILITY_AX_RANGE_H_
#define UI_ACCESSIBILITY_AX_RANGE_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ui/accessibility/ax_position.h"

namespace ui {

// Whether the text of a range shows a line feed where a paragraph begins.
enum class AXTextConcatenationBehavior : int32_t {
  kWithParagraphBreaks = 0,
  kWithoutParagraphBreaks = 1,
};

// Two owned positions, anchor and focus; a missing one becomes a null
// position. Null when either end is.
template <class AXPositionType>
class AXRange {
 public:
  using AXPositionInstance = std::unique_ptr<AXPositionType>;

  AXRange()
      : anchor_(AXPositionType::CreateNullPosition()),
        focus_(AXPositionType::CreateNullPosition()) {}
  AXRange(AXPositionInstance anchor, AXPositionInstance focus)
      : anchor_(anchor ? std::move(anchor) : AXPositionType::CreateNullPosition()),
        focus_(focus ? std::move(focus) : AXPositionType::CreateNullPosition()) {}
  AXRange(const AXRange& other)
      : anchor_(other.anchor_->Clone()), focus_(other.focus_->Clone()) {}
  // Starts from null positions and swaps, so the moved-from range is left with null positions, not
  // empty pointers, and can still be queried or copied.
  AXRange(AXRange&& other) : AXRange() { swap(other); }
  // Takes its argument by value, so one operator serves both copy and move, and copying a range
  // onto itself works on a separate copy.
  AXRange& operator=(AXRange other) {
    swap(other);
    return *this;
  }
  ~AXRange() = default;

  void swap(AXRange& other) {
    anchor_.swap(other.anchor_);
    focus_.swap(other.focus_);
  }

  AXPositionType* anchor() const { return anchor_.get(); }
  AXPositionType* focus() const { return focus_.get(); }
  bool IsNull() const { return anchor_->IsNullPosition() || focus_->IsNullPosition(); }

  std::string ToString() const {
    return "Range\nAnchor:" + anchor_->ToString() + "\nFocus:" + focus_->ToString();
  }

  // The text between the two ends, in document order, leaf by leaf. A
  // negative |max_count| means no limit, 0 gives the empty string.
  std::u16string GetText(
      AXTextConcatenationBehavior concatenation = AXTextConcatenationBehavior::kWithoutParagraphBreaks,
      AXEmbeddedObjectBehavior embedded_object_behavior = g_ax_embedded_object_behavior,
      int max_count = -1, bool include_ignored = false,
      size_t* appended_newlines_count = nullptr) const {
    // Written before the early returns, so the caller reads 0 when there is no text.
    if (appended_newlines_count)
      *appended_newlines_count = 0;
    if (max_count == 0 || IsNull())
      return std::u16string();
    // Either end may come first in the document. A tie between the tree positions is settled by
    // comparing the positions themselves, and ends that cannot be ordered give the empty string.
    std::optional<int> order = anchor_->AsTreePosition()->CompareTo(*focus_->AsTreePosition());
    if (order && *order == 0)
      order = anchor_->CompareTo(*focus_);
    if (!order)
      return std::u16string();
    const bool anchor_first = *order < 0;
    AXPositionInstance start =
        (anchor_first ? anchor_.get() : focus_.get())->AsLeafTextPosition();
    AXPositionInstance end = (anchor_first ? focus_.get() : anchor_.get())->AsLeafTextPosition();
    const bool with_breaks =
        concatenation == AXTextConcatenationBehavior::kWithParagraphBreaks;
    std::u16string text;
    size_t newlines = 0;
    if (start->IsNullPosition())
      return text;
    bool first_non_whitespace_leaf = true;
    bool first_included_leaf = true;
    bool crossed_paragraph_boundary = false;
    bool trailing_newline = false;
    while (true) {
      const bool unignored = !start->IsIgnored();
      const bool white = start->IsInWhiteSpace();
      if (unignored || include_ignored) {
        // A break is held back until a non-whitespace leaf arrives: whitespace leaves in between
        // keep crossed_paragraph_boundary set, and no break is written before the first included
        // leaf. trailing_newline drops the break when a line break leaf has already ended the
        // line.
        if (with_breaks && !white) {
          if (first_non_whitespace_leaf && !first_included_leaf)
            crossed_paragraph_boundary = unignored && start->AtStartOfParagraph();
          if (crossed_paragraph_boundary && !trailing_newline) {
            text += u'\n';
            ++newlines;
          }
          crossed_paragraph_boundary = false;
          first_non_whitespace_leaf = false;
        }
        // In the last leaf the text stops at the end's offset, elsewhere at the leaf's full
        // length.
        const int end_offset = start->GetAnchor() == end->GetAnchor()
                                   ? end->text_offset()
                                   : start->MaxTextOffset(embedded_object_behavior);
        if (end_offset > start->text_offset()) {
          size_t count = static_cast<size_t>(static_cast<int64_t>(end_offset) -
                                             static_cast<int64_t>(start->text_offset()));
          if (max_count > 0) {
            // Line feeds added above count towards the limit too: with max_count 5 and 3
            // characters so far, at most 2 more are taken from this leaf.
            const size_t room =
                text.size() < static_cast<size_t>(max_count) ? max_count - text.size() : 0;
            count = std::min(count, room);
          }
          const std::u16string leaf_text = start->GetText(embedded_object_behavior);
          const int offset = start->text_offset();
          if (offset >= 0 && static_cast<size_t>(offset) < leaf_text.size())
            text += leaf_text.substr(offset, count);
        }
        trailing_newline =
            start->GetAnchor()->IsLineBreak() || (trailing_newline && white);
        first_included_leaf = false;
      }
      if (start->GetAnchor() == end->GetAnchor() ||
          (max_count > 0 && text.size() >= static_cast<size_t>(max_count))) {
        break;
      }
      start = start->CreateNextLeafTextPosition();
      if (with_breaks && !crossed_paragraph_boundary && !first_non_whitespace_leaf)
        crossed_paragraph_boundary = start->AtStartOfParagraph();
      if (start->IsNullPosition())
        break;
    }
    if (appended_newlines_count)
      *appended_newlines_count = newlines;
    return text;
  }

 private:
  AXPositionInstance anchor_;
  AXPositionInstance focus_;
};

}  // namespace ui

#endif  // UI_ACCESSIBILITY_AX_RANGE_H_

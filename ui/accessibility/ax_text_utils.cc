/*
 * Searches UTF-16 text for accessibility boundaries and lists word and sentence offsets. A search
 * clamps its start offset, then either scans the caller's line breaks or steps through the text
 * one code unit at a time, asking an ICU-backed BreakIterator about each offset or looking for
 * line feeds. The list functions instead walk the iterator from segment to segment through one
 * shared helper. Nothing is kept between calls.
 */
#include "ui/accessibility/ax_text_utils.h"

#include <algorithm>
#include <string_view>

#include "base/i18n/break_iterator.h"
#include "base/numerics/safe_conversions.h"
#include "base/strings/string_util.h"

namespace ui {

namespace {

using ax::wirram::MoveDirection;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;
using base::i18n::BreakIterator;

BreakIterator::BreakType BreakTypeFor(TextBoundary boundary) {
  switch (boundary) {
    case TextBoundary::kCharacter:
      return BreakIterator::BREAK_CHARACTER;
    case TextBoundary::kSentenceStart:
      return BreakIterator::BREAK_SENTENCE;
    case TextBoundary::kWordStart:
    case TextBoundary::kWordStartOrEnd:
      return BreakIterator::BREAK_WORD;
    // Paragraph, line and the remaining boundaries never query the iterator, which is not even
    // initialized for them, so this value only completes its construction.
    default:
      return BreakIterator::BREAK_NEWLINE;
  }
}

bool IsWhitespace(char16_t c) {
  return std::u16string_view(base::kWhitespaceUTF16).find(c) != std::u16string_view::npos;
}

// Returns the first break that qualifies in walking order, so the breaks must ascend. Affinity
// decides whether a break exactly at the start counts. With breaks 0, 5, 12 and start 5,
// downstream gives 12 forward and 5 backward; upstream gives 5 forward and 0 backward. An affinity
// that is neither matches no break and falls through to the text's edge.
size_t FindLineStart(size_t text_length, const std::vector<int>& line_breaks, size_t start_offset,
                     MoveDirection direction, TextAffinity affinity) {
  const bool downstream = affinity == TextAffinity::kDownstream;
  const bool upstream = affinity == TextAffinity::kUpstream;
  // Breaks beyond the text, which the caller may supply, end at its end.
  auto offset_of = [text_length](int line_break) {
    // Negative values are raised to 0 before the cast; cast first, -4 would become a huge size_t
    // and clamp to the text's end instead.
    return std::min(static_cast<size_t>(std::max(line_break, 0)), text_length);
  };
  if (direction == MoveDirection::kBackward) {
    for (auto it = line_breaks.rbegin(); it != line_breaks.rend(); ++it) {
      const size_t offset = offset_of(*it);
      if ((downstream && offset <= start_offset) || (upstream && offset < start_offset))
        return offset;
    }
    return 0;
  }
  for (int line_break : line_breaks) {
    const size_t offset = offset_of(line_break);
    if ((downstream && offset > start_offset) || (upstream && offset >= start_offset))
      return offset;
  }
  return text_length;
}

// Each Advance() yields one segment from prev() to pos(). Word segmentation also yields spaces and
// punctuation as segments, which words_only drops. The checked cast terminates the process rather
// than wrap an offset too large for int.
std::vector<int> CollectOffsets(const std::u16string& text, BreakIterator::BreakType type,
                                bool starts, bool words_only) {
  std::vector<int> result;
  BreakIterator iter(text, type);
  if (!iter.Init())
    return result;
  while (iter.Advance()) {
    if (words_only && !iter.IsWord())
      continue;
    result.push_back(base::checked_cast<int>(starts ? iter.prev() : iter.pos()));
  }
  return result;
}

}  // namespace

size_t FindAccessibleTextBoundary(const std::u16string& text, const std::vector<int>& line_breaks,
                                  TextBoundary boundary, size_t start_offset,
                                  MoveDirection direction, TextAffinity affinity) {
  const size_t text_length = text.size();
  start_offset = std::min(start_offset, text_length);
  const bool backward = direction == MoveDirection::kBackward;
  const bool forward = direction == MoveDirection::kForward;

  BreakIterator iter(text, BreakTypeFor(boundary));
  if (boundary == TextBoundary::kCharacter || boundary == TextBoundary::kSentenceStart ||
      boundary == TextBoundary::kWordStart || boundary == TextBoundary::kWordStartOrEnd) {
    if (!iter.Init())
      return start_offset;
  }

  if (boundary == TextBoundary::kLineStart)
    return FindLineStart(text_length, line_breaks, start_offset, direction, affinity);

  size_t offset = start_offset;
  while (true) {
    // Checked before any character is read, so text[offset - 1] and text[offset] stay in range and
    // the step below cannot go under 0.
    if (backward ? offset == 0 : offset >= text_length)
      return backward ? 0 : text_length;
    const char16_t looked_at = backward ? text[offset - 1] : text[offset];
    const bool at_start = offset == start_offset;

    switch (boundary) {
      case TextBoundary::kCharacter:
        // Backward may answer with the start offset itself; forward must move on, or repeated
        // calls would stay in place.
        if (iter.IsGraphemeBoundary(offset) && (backward || !at_start))
          return offset;
        break;
      case TextBoundary::kParagraphStart:
        // A paragraph starts just after a line feed.
        if (looked_at == u'\n')
          return backward ? offset : offset + 1;
        break;
      case TextBoundary::kSentenceStart:
        if (iter.IsSentenceBoundary(offset) && (backward || !at_start)) {
          while (offset < text_length && IsWhitespace(text[offset]))
            ++offset;
          return offset;
        }
        break;
      case TextBoundary::kWordStart:
        if (iter.IsStartOfWord(offset) && (backward || !at_start))
          return offset;
        break;
      case TextBoundary::kWordStartOrEnd:
        if (iter.IsStartOfWord(offset) && (backward || (forward && !at_start)))
          return offset;
        // Unlike a start, an end at the start offset counts going forward and is skipped going
        // backward. In "Hello, wide world", forward from 5 stays at 5, while backward from 11 goes
        // on to 7.
        if (iter.IsEndOfWord(offset) && !(at_start && !forward))
          return offset;
        break;
      default:
        break;
    }
    offset = backward ? offset - 1 : offset + 1;
  }
}

std::vector<int> GetWordStartOffsets(const std::u16string& text) {
  return CollectOffsets(text, BreakIterator::BREAK_WORD, /*starts=*/true, /*words_only=*/true);
}

std::vector<int> GetWordEndOffsets(const std::u16string& text) {
  return CollectOffsets(text, BreakIterator::BREAK_WORD, /*starts=*/false, /*words_only=*/true);
}

std::vector<int> GetSentenceStartOffsets(const std::u16string& text) {
  return CollectOffsets(text, BreakIterator::BREAK_SENTENCE, /*starts=*/true,
                        /*words_only=*/false);
}

std::vector<int> GetSentenceEndOffsets(const std::u16string& text) {
  return CollectOffsets(text, BreakIterator::BREAK_SENTENCE, /*starts=*/false,
                        /*words_only=*/false);
}

}  // namespace ui

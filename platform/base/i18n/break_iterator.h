#ifndef BASE_I18N_BREAK_ITERATOR_H_
#define BASE_I18N_BREAK_ITERATOR_H_

// Segmentation of UTF-16 text into characters (grapheme clusters), words,
// line-break opportunities, lines and sentences.
//
//   BreakIterator iter(text, BreakIterator::BREAK_WORD);
//   if (!iter.Init()) return;
//   while (iter.Advance()) {
//     if (iter.IsWord()) Use(iter.prev(), iter.pos(), iter.GetString());
//   }
//
// The iterator keeps its own copy of the text. Offsets are UTF-16 code
// units. Segments cover the whole text: after Init, each successful Advance
// yields the segment [prev(), pos()), starting at 0 and ending at the text
// length.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "base/base_export.h"

namespace base::i18n {

class BASE_EXPORT BreakIterator {
 public:
  enum BreakType {
    // Unicode word boundaries; IsWord() tells words from the runs of spaces
    // and punctuation between them.
    BREAK_WORD,
    // Line-break opportunities (where a line may wrap).
    BREAK_LINE,
    BREAK_SPACE = BREAK_LINE,
    // Hard line ends: a segment ends after LF, after CR not followed by LF,
    // and after U+000B, U+000C, U+0085, U+2028 and U+2029.
    BREAK_NEWLINE,
    // Extended grapheme clusters (user-perceived characters).
    BREAK_CHARACTER,
    // Unicode sentence boundaries.
    BREAK_SENTENCE,
  };

  static constexpr size_t npos = static_cast<size_t>(-1);

  BreakIterator(std::u16string_view text, BreakType break_type);
  BreakIterator(const BreakIterator&) = delete;
  BreakIterator& operator=(const BreakIterator&) = delete;
  ~BreakIterator();

  // Prepares the iteration; false when the rules cannot be loaded or the
  // text is too long for the segmentation engine. May be called again to
  // restart from the beginning.
  [[nodiscard]] bool Init();

  // Moves to the next segment; false at the end of the text (and before a
  // successful Init).
  bool Advance();

  // After an Advance with BREAK_WORD: whether the segment is a word (letters,
  // digits, ideographs, kana). False for every other break type.
  bool IsWord() const;

  // Word boundaries at an arbitrary offset (BREAK_WORD only, false
  // otherwise): a start of word is a boundary followed by a word segment, an
  // end of word a boundary preceded by one.
  bool IsStartOfWord(size_t position) const;
  bool IsEndOfWord(size_t position) const;

  // Boundary tests at an arbitrary offset, each for its own break type
  // (false for the others). 0 and the text length are boundaries.
  bool IsGraphemeBoundary(size_t position) const;
  bool IsSentenceBoundary(size_t position) const;

  // The current segment.
  std::u16string GetString() const;
  std::u16string_view GetStringView() const;

  // Start of the current segment (npos before the first Advance) and its
  // end (0 before the first Advance).
  size_t prev() const { return prev_; }
  size_t pos() const { return pos_; }

  BreakType break_type() const { return break_type_; }

 private:
  bool AdvanceNewline();
  bool IsBoundaryOf(BreakType type, size_t position) const;
  bool IsWordStatusAt(size_t position, bool following) const;

  const std::u16string text_;
  const BreakType break_type_;
  // The segmentation engine over text_; null for BREAK_NEWLINE and before
  // a successful Init.
  class Engine;
  std::unique_ptr<Engine> engine_;
  bool initialized_ = false;
  bool is_word_ = false;
  size_t prev_ = npos;
  size_t pos_ = 0;
};

}  // namespace base::i18n

#endif  // BASE_I18N_BREAK_ITERATOR_H_

/*
 * Checks the boundary search and the offset lists against hand-counted UTF-16 offsets. The search
 * is driven by a table in which each row names one situation and its expected result, followed by
 * a loop over empty text. The lists are checked on one mixed sentence, on empty text and on text
 * without words. Expected values are code unit offsets, so characters outside the basic plane take
 * two.
 */
#include "ui/accessibility/ax_text_utils.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ui {
namespace {

using ax::wirram::MoveDirection;
using ax::wirram::TextAffinity;
using ax::wirram::TextBoundary;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr MoveDirection kBack = MoveDirection::kBackward;
constexpr MoveDirection kFwd = MoveDirection::kForward;
constexpr TextAffinity kDown = TextAffinity::kDownstream;
constexpr TextAffinity kUp = TextAffinity::kUpstream;

// In the grapheme text the accented letter covers 0 to 2, the emoji 2 to 4, the flag 4 to 8 and
// "x" 8 to 9. Start 3 therefore lies inside a surrogate pair, and the search must leave it for 4
// forward or 2 backward.
TEST(AXTextUtils, FindAccessibleTextBoundary) {
  struct Case {
    const char* name;
    std::u16string text;
    TextBoundary boundary;
    size_t start;
    MoveDirection direction;
    size_t expected;
    // Rows are filled by position, so these two defaulted fields come last and only the line start
    // rows need to spell them out.
    TextAffinity affinity = kDown;
    std::vector<int> line_breaks = {};
  };
  // "e" + combining acute, a surrogate pair, a flag (two pairs), "x".
  const std::u16string graphemes = u"e\u0301\U0001F600\U0001F1EB\U0001F1F7x";
  // Words cover 0 to 5, 7 to 11 and 12 to 17. Offset 6, the space after the comma, is neither a
  // start nor an end.
  const std::u16string words = u"Hello, wide world";
  // The sentences begin at 0, 11 and 23, and the text ends at 27. Three spaces follow the first
  // full stop at 8 to 10, so a result of 8 would mean the gap was not skipped.
  const std::u16string sentences = u"One two.   Three four? Five";
  // Line feeds sit at 2, 5 and 6, which puts paragraph starts at 3, 6 and 7. The one at 6 is an
  // empty paragraph, and the text ends at 9.
  const std::u16string paragraphs = u"ab\ncd\n\nef";
  // Sixteen units with no line feed: line starts can come only from the breaks passed in, here
  // cutting the text into 0 to 5, 5 to 12 and 12 to 16.
  const std::u16string lines = u"0123456789abcdef";
  const std::vector<int> breaks = {0, 5, 12};
  const std::vector<Case> cases = {
      {"character: a combining mark stays with its base", graphemes, TextBoundary::kCharacter,
       0, kFwd, 2},
      {"character: a surrogate pair is one character", graphemes, TextBoundary::kCharacter, 2,
       kFwd, 4},
      {"character: from inside a pair, forward", graphemes, TextBoundary::kCharacter, 3, kFwd,
       4},
      {"character: from inside a pair, backward", graphemes, TextBoundary::kCharacter, 3, kBack,
       2},
      {"character: a flag of two pairs", graphemes, TextBoundary::kCharacter, 4, kFwd, 8},
      {"character: backward from a boundary stays", graphemes, TextBoundary::kCharacter, 8,
       kBack, 8},
      {"character: at the end", graphemes, TextBoundary::kCharacter, 9, kFwd, 9},
      {"word start forward from a word start", words, TextBoundary::kWordStart, 0, kFwd, 7},
      {"word start forward from inside a word", words, TextBoundary::kWordStart, 8, kFwd, 12},
      {"word start forward from the last word", words, TextBoundary::kWordStart, 12, kFwd, 17},
      {"word start backward from a word start stays", words, TextBoundary::kWordStart, 7, kBack,
       7},
      {"word start backward from inside a word", words, TextBoundary::kWordStart, 9, kBack, 7},
      {"word start backward past punctuation", words, TextBoundary::kWordStart, 6, kBack, 0},
      {"word start or end: forward to the end", words, TextBoundary::kWordStartOrEnd, 1, kFwd,
       5},
      {"word start or end: forward from an end stays there", words,
       TextBoundary::kWordStartOrEnd, 5, kFwd, 5},
      {"word start or end: forward from between words", words, TextBoundary::kWordStartOrEnd,
       6, kFwd, 7},
      {"word start or end: backward from inside", words, TextBoundary::kWordStartOrEnd, 10,
       kBack, 7},
      {"word start or end: backward from an end skips it", words,
       TextBoundary::kWordStartOrEnd, 11, kBack, 7},
      {"sentence start forward skips the spaces", sentences, TextBoundary::kSentenceStart, 0,
       kFwd, 11},
      {"sentence start forward from the middle", sentences, TextBoundary::kSentenceStart, 13,
       kFwd, 23},
      {"sentence start backward", sentences, TextBoundary::kSentenceStart, 15, kBack, 11},
      {"paragraph start forward from mid-line", paragraphs, TextBoundary::kParagraphStart, 1,
       kFwd, 3},
      {"paragraph start forward from a start", paragraphs, TextBoundary::kParagraphStart, 3,
       kFwd, 6},
      {"paragraph start forward over an empty paragraph", paragraphs,
       TextBoundary::kParagraphStart, 6, kFwd, 7},
      {"paragraph start forward in the last paragraph", paragraphs,
       TextBoundary::kParagraphStart, 8, kFwd, 9},
      {"paragraph start backward", paragraphs, TextBoundary::kParagraphStart, 5, kBack, 3},
      {"paragraph start backward in the first", paragraphs, TextBoundary::kParagraphStart, 2,
       kBack, 0},
      {"line start forward, downstream", lines, TextBoundary::kLineStart, 5, kFwd, 12, kDown,
       breaks},
      {"line start forward, upstream", lines, TextBoundary::kLineStart, 5, kFwd, 5, kUp, breaks},
      {"line start backward, downstream", lines, TextBoundary::kLineStart, 5, kBack, 5, kDown,
       breaks},
      {"line start backward, upstream", lines, TextBoundary::kLineStart, 5, kBack, 0, kUp,
       breaks},
      {"line start forward past the last break", lines, TextBoundary::kLineStart, 13, kFwd, 16,
       kDown, breaks},
      {"line start: negative breaks count as 0", lines, TextBoundary::kLineStart, 3, kBack, 0,
       kDown, {-4, 9}},
      {"line start: a break beyond the text ends at its end", lines, TextBoundary::kLineStart,
       3, kFwd, 16, kDown, {1000}},
      {"line start: no affinity finds nothing", lines, TextBoundary::kLineStart, 5, kFwd, 16,
       TextAffinity::kNone, breaks},
      {"other boundaries run to the end", words, TextBoundary::kPageStart, 3, kFwd, 17},
      {"other boundaries run to the start", words, TextBoundary::kFormatStart, 3, kBack, 0},
      {"a start offset beyond the text counts as its end", words, TextBoundary::kWordStart, 99,
       kBack, 12},
  };
  for (const Case& test : cases) {
    // The expectation below does not stop the loop, so the row's name is needed to tell which of
    // several failures is which.
    SCOPED_TRACE(test.name);
    EXPECT_EQ(FindAccessibleTextBoundary(test.text, test.line_breaks, test.boundary, test.start,
                                         test.direction, test.affinity),
              test.expected);
  }

  for (TextBoundary boundary :
       {TextBoundary::kCharacter, TextBoundary::kWordStart, TextBoundary::kWordStartOrEnd,
        TextBoundary::kSentenceStart, TextBoundary::kParagraphStart, TextBoundary::kLineStart}) {
    SCOPED_TRACE(static_cast<int>(boundary));
    // Offset 0 is both the start and the end of empty text, so the answer is 0 in both directions,
    // whether the iterator initializes or the clamped start offset is returned.
    EXPECT_EQ(FindAccessibleTextBoundary(u"", {}, boundary, 0, kFwd, kDown), 0u);
    EXPECT_EQ(FindAccessibleTextBoundary(u"", {}, boundary, 0, kBack, kDown), 0u);
  }
}

// Starts and ends correspond by index: the third word runs from 13 to 17, four units for three
// letters and a combining mark. The emoji at 10 to 12 appears in neither word list.
TEST(AXTextUtils, WordAndSentenceOffsets) {
  const std::u16string text = u"Hi, you.  \U0001F600 Two\u0301 words? End";
  // The emoji is two code units and not a word; the combining mark stays in
  // its word.
  EXPECT_THAT(GetWordStartOffsets(text), ElementsAre(0, 4, 13, 18, 25));
  // Ends are exclusive, one past the last unit: "Hi" occupies 0 and 1 and ends at 2, before the
  // comma.
  EXPECT_THAT(GetWordEndOffsets(text), ElementsAre(2, 7, 17, 23, 28));
  EXPECT_THAT(GetSentenceStartOffsets(text), ElementsAre(0, 10, 25));
  // Spaces after a sentence belong to it, so each end equals the next start: the first sentence
  // stops at 10, past its two spaces, not at 8. The last ends at the text length, 28.
  EXPECT_THAT(GetSentenceEndOffsets(text), ElementsAre(10, 25, 28));

  EXPECT_THAT(GetWordStartOffsets(u""), IsEmpty());
  EXPECT_THAT(GetWordEndOffsets(u""), IsEmpty());
  EXPECT_THAT(GetSentenceStartOffsets(u""), IsEmpty());
  EXPECT_THAT(GetSentenceEndOffsets(u""), IsEmpty());
  // This text does have segments, but none is a word, so the filter leaves nothing.
  EXPECT_THAT(GetWordStartOffsets(u" ,;"), IsEmpty());
}

}  // namespace
}  // namespace ui

/*
 * Exercises segmentation for every break type, the boundary queries, and the state around Init.
 * The Segments helper drives a whole iteration, checks that the pieces join up without gaps, and
 * returns them for comparison with a table. The other tests use iterators directly to probe
 * offsets, to mix queries with Advance, and to restart. Offsets count UTF-16 code units, so an
 * emoji outside the basic plane takes two.
 */
#include "base/i18n/break_iterator.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/strings/utf_string_conversions.h"

namespace base::i18n {
namespace {

struct Segment {
  std::u16string text;
  bool is_word;
  // Compares both the text and the word flag, which lets whole vectors of segments be compared.
  friend bool operator==(const Segment&, const Segment&) = default;
};

// Used by gtest when a comparison fails; an asterisk after the closing quote marks a word.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << "\"" << UTF16ToUTF8(s.text) << "\"" << (s.is_word ? "*" : "");
}

// Runs a full iteration and returns its segments, checking on the way the guarantees that hold for
// every break type.
std::vector<Segment> Segments(const std::u16string& text,
                              BreakIterator::BreakType type) {
  BreakIterator iter(text, type);
  EXPECT_TRUE(iter.Init());
  std::vector<Segment> result;
  // Where the next segment must begin, namely the end of the previous one; 0 for the first.
  size_t expected_start = 0;
  while (iter.Advance()) {
    // Segments are contiguous and match their offsets.
    EXPECT_EQ(iter.prev(), expected_start);
    EXPECT_EQ(iter.GetString(), text.substr(iter.prev(), iter.pos() - iter.prev()));
    expected_start = iter.pos();
    result.push_back({iter.GetString(), iter.IsWord()});
  }
  // Reaching the text length shows that no tail was dropped. For empty text the loop never runs
  // and both sides are 0.
  EXPECT_EQ(expected_start, text.size());
  // Advance must keep returning false once the end has been reached.
  EXPECT_FALSE(iter.Advance());
  return result;
}

struct Case {
  const char* name;
  BreakIterator::BreakType type;
  std::u16string text;
  std::vector<Segment> segments;
};

TEST(BreakIteratorTest, SegmentsAcrossScripts) {
  // The word flag is expected only in BREAK_WORD cases; for the other types it is false even when
  // the segment is made of letters. Empty text still initialises and yields no segments.
  const Case cases[] = {
      {"ascii words", BreakIterator::BREAK_WORD, u"Hello, world!",
       {{u"Hello", true}, {u",", false}, {u" ", false}, {u"world", true},
        {u"!", false}}},
      {"numbers and apostrophes", BreakIterator::BREAK_WORD, u"it's 3.5 km",
       {{u"it's", true}, {u" ", false}, {u"3.5", true}, {u" ", false},
        {u"km", true}}},
      {"accented and cyrillic", BreakIterator::BREAK_WORD,
       u"cafe\u0301 \u043c\u0438\u0440",
       {{u"cafe\u0301", true}, {u" ", false}, {u"\u043c\u0438\u0440", true}}},
      {"kana run", BreakIterator::BREAK_WORD, u"\u30ab\u30bf\u30ab\u30ca!",
       {{u"\u30ab\u30bf\u30ab\u30ca", true}, {u"!", false}}},
      {"emoji is no word", BreakIterator::BREAK_WORD, u"a \U0001F600 b",
       {{u"a", true}, {u" ", false}, {u"\U0001F600", false}, {u" ", false},
        {u"b", true}}},
      {"graphemes", BreakIterator::BREAK_CHARACTER,
       u"e\u0301\U0001F44D\U0001F3FD\U0001F1EF\U0001F1F5a\r\nb",
       {{u"e\u0301", false}, {u"\U0001F44D\U0001F3FD", false},
        {u"\U0001F1EF\U0001F1F5", false}, {u"a", false}, {u"\r\n", false},
        {u"b", false}}},
      {"zwj sequence", BreakIterator::BREAK_CHARACTER,
       u"\U0001F469\u200D\U0001F469\u200D\U0001F467x",
       {{u"\U0001F469\u200D\U0001F469\u200D\U0001F467", false}, {u"x", false}}},
      {"sentences", BreakIterator::BREAK_SENTENCE,
       u"Hi there. How are you?  Fine.",
       {{u"Hi there. ", false}, {u"How are you?  ", false}, {u"Fine.", false}}},
      {"cjk sentences", BreakIterator::BREAK_SENTENCE,
       u"\u4f60\u597d\u3002\u518d\u89c1\u3002",
       {{u"\u4f60\u597d\u3002", false}, {u"\u518d\u89c1\u3002", false}}},
      {"line opportunities", BreakIterator::BREAK_LINE, u"hello world\nnext",
       {{u"hello ", false}, {u"world\n", false}, {u"next", false}}},
      {"hard line ends", BreakIterator::BREAK_NEWLINE,
       u"a\nb\r\nc\rd\u2028e\n",
       {{u"a\n", false}, {u"b\r\n", false}, {u"c\r", false},
        {u"d\u2028", false}, {u"e\n", false}}},
      {"newline without terminator", BreakIterator::BREAK_NEWLINE, u"abc",
       {{u"abc", false}}},
      {"empty", BreakIterator::BREAK_WORD, u"", {}},
      {"empty lines", BreakIterator::BREAK_NEWLINE, u"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Segments(c.text, c.type), c.segments) << c.name;
}

TEST(BreakIteratorTest, CjkWordsCoverTheText) {
  // Dictionary segmentation decides where the words split; every piece of
  // an ideographic run is a word.
  const std::u16string text = u"\u6211\u7231\u5317\u4eac\u5929\u5b89\u95e8";
  // Only the word flags and the coverage checked by Segments are tested, so the result does not
  // depend on which splits the dictionary chooses.
  const std::vector<Segment> segments =
      Segments(text, BreakIterator::BREAK_WORD);
  ASSERT_FALSE(segments.empty());
  for (const Segment& s : segments)
    EXPECT_TRUE(s.is_word) << s;
}

TEST(BreakIteratorTest, WordStartsAndEnds) {
  // The text is 10 code units long: "ab" at 0 and 1, the comma at 2, a space at 3, the accented
  // word at 4 to 6, a space at 7 and the emoji at 8 and 9.
  const std::u16string text = u"ab, \u00e9t\u00e9 \U0001F600";
  BreakIterator iter(text, BreakIterator::BREAK_WORD);
  ASSERT_TRUE(iter.Init());
  const struct {
    size_t position;
    bool start;
    bool end;
  } cases[] = {
      {0, true, false},   // before "ab"
      {1, false, false},  // inside a word
      {2, false, true},   // after "ab"
      {3, false, false},  // between "," and " "
      {4, true, false},   // before "été"
      {7, false, true},   // after "été"
      {8, false, false},  // before the emoji
      {10, false, false}, // text end after the emoji
      {11, false, false}, // past the end
  };
  // Both queries run on the same iterator, and each may move the ICU position, so the results must
  // not depend on the order of calls.
  for (const auto& c : cases) {
    EXPECT_EQ(iter.IsStartOfWord(c.position), c.start) << c.position;
    EXPECT_EQ(iter.IsEndOfWord(c.position), c.end) << c.position;
  }
  // The queries do not disturb the iteration.
  ASSERT_TRUE(iter.Advance());
  // The first segment is still returned although the last queries were at the end of the text,
  // because Advance searches from its own offset.
  EXPECT_EQ(iter.GetString(), u"ab");
  EXPECT_TRUE(iter.IsWord());
  ASSERT_TRUE(iter.Advance());
  EXPECT_EQ(iter.GetString(), u",");
}

TEST(BreakIteratorTest, BoundaryQueriesPerType) {
  // Code units: "a" at 0, the emoji at 1 and 2, "e" with its combining accent at 3 and 4, the full
  // stop at 5, a space at 6 and "B" at 7, giving a length of 8.
  const std::u16string text = u"a\U0001F600e\u0301. B";
  BreakIterator chars(text, BreakIterator::BREAK_CHARACTER);
  ASSERT_TRUE(chars.Init());
  // Nine entries cover offsets 0 to 8, including the text end. Offset 2 is false because it splits
  // the surrogate pair, and 4 because it separates the accent from its base letter.
  const bool grapheme[] = {true, true, false, true, false, true,
                           true, true, true};
  for (size_t i = 0; i < std::size(grapheme); ++i)
    EXPECT_EQ(chars.IsGraphemeBoundary(i), grapheme[i]) << i;
  // An offset past the end gives false instead of reaching ICU.
  EXPECT_FALSE(chars.IsGraphemeBoundary(text.size() + 1));
  EXPECT_FALSE(chars.IsSentenceBoundary(0));  // not a sentence iterator

  BreakIterator sentences(text, BreakIterator::BREAK_SENTENCE);
  ASSERT_TRUE(sentences.Init());
  EXPECT_TRUE(sentences.IsSentenceBoundary(0));
  // Offset 3 is a character boundary but lies inside the first sentence.
  EXPECT_FALSE(sentences.IsSentenceBoundary(3));
  EXPECT_TRUE(sentences.IsSentenceBoundary(7));  // after ". "
  EXPECT_TRUE(sentences.IsSentenceBoundary(text.size()));
  EXPECT_FALSE(sentences.IsGraphemeBoundary(1));

  BreakIterator words(text, BreakIterator::BREAK_WORD);
  ASSERT_TRUE(words.Init());
  // Offset 0 is a boundary for every type, so false here comes from the type check alone.
  EXPECT_FALSE(words.IsGraphemeBoundary(0));
}

TEST(BreakIteratorTest, StateBeforeInitAndAdvance) {
  std::u16string text = u"one two";
  BreakIterator iter(text, BreakIterator::BREAK_WORD);
  EXPECT_FALSE(iter.Advance());  // not initialised
  // Offset 0 does start a word, but without Init there is no engine to ask, so the answer is
  // false.
  EXPECT_FALSE(iter.IsStartOfWord(0));
  ASSERT_TRUE(iter.Init());
  EXPECT_EQ(iter.prev(), BreakIterator::npos);
  EXPECT_EQ(iter.pos(), 0u);
  // While prev() is npos there is no current segment, and the getter returns an empty string.
  EXPECT_EQ(iter.GetString(), u"");
  EXPECT_FALSE(iter.IsWord());

  // The iterator owns its text: changing the caller's string is harmless.
  text.assign(100, u'x');
  ASSERT_TRUE(iter.Advance());
  EXPECT_EQ(iter.GetString(), u"one");

  // Init restarts from the beginning.
  ASSERT_TRUE(iter.Advance());
  // Called in the middle of the iteration, after "one" and the space; without the rewind the next
  // segment would be "two".
  ASSERT_TRUE(iter.Init());
  ASSERT_TRUE(iter.Advance());
  EXPECT_EQ(iter.GetString(), u"one");
}

}  // namespace
}  // namespace base::i18n

/*
 * Exercises the script span scanner and its free helpers with fixed inputs and with pseudo-random
 * text built from small pieces. The fixed cases pin exact span text, script codes, cut sizes and
 * offsets. The random ones compare two ways to the same answer: the in-place squeeze against a
 * plain reference written here, the letter count against the table scan, and a scanner that maps
 * offsets against one that does not. Seeds are constants, so a failure repeats on the next run.
 * The helpers that edit in place are given mutable strings, so tests that need the input
 * afterwards keep a copy.
 */
#include "langid/lexor_3/script_span.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "langid/lexor_3/utf8_tables.h"

namespace ostrel_lang_id {
namespace {

// Holds its own copy of the text, because the scanner overwrites its buffer on the next call and
// these outlive the scanner.
struct Span {
  std::string text;
  int script;
  bool truncated;
};

// Drains a scanner through NextSpanLowered and returns the spans in input order. Plain text is the
// default; pass false to have tags and character references interpreted.
std::vector<Span> Spans(const std::string& input, bool plain_text = true) {
  ScriptSpanScanner scanner(input.data(), static_cast<int>(input.size()), plain_text);
  std::vector<Span> spans;
  ScriptSpan span;
  while (scanner.NextSpanLowered(&span))
    spans.push_back({std::string(span.text, span.text_bytes), span.script, span.truncated});
  // The call that returns false must also clear the span, so a caller that reads it after the loop
  // sees no stale length or script.
  EXPECT_EQ(span.text_bytes, 0);
  EXPECT_EQ(span.script, 0);
  return spans;
}

TEST(ScriptSpanTest, CutsTextIntoLoweredScriptRuns) {
  struct Case {
    const char* input;
    std::vector<std::pair<std::string, int>> spans;
  };
  // Each expected text carries the added space at both ends. Digits inside "abc123def" become one
  // space without ending the span. A lone Latin "c" directly after Cyrillic letters stays in the
  // Cyrillic span, while a leading combining accent gives script 40 to the "a" that follows it.
  const Case cases[] = {
      {"", {}},
      {"123 ,.;  42", {}},
      {"Hello World", {{" hello world ", 1}}},
      {"abc123def", {{" abc def ", 1}}},
      {"Hello \xD0\xBC\xD0\xB8\xD1\x80", {{" hello ", 1}, {" \xD0\xBC\xD0\xB8\xD1\x80 ", 3}}},
      {"ab\xD0\xB4\xD0\xB2" "c", {{" ab ", 1}, {" \xD0\xB4\xD0\xB2" "c ", 3}}},
      // Han, kana and Hangul together.
      {"\xE4\xB8\x80\xE3\x81\x82\xEA\xB0\x80", {{" \xE4\xB8\x80\xE3\x81\x82\xEA\xB0\x80 ", 24}}},
      {"\xCC\x81" "a", {{" \xCC\x81" "a ", 40}}},
      {"\xC3\x80" "B", {{" \xC3\xA0" "b ", 1}}},
  };
  for (const Case& c : cases) {
    std::vector<Span> spans = Spans(c.input);
    ASSERT_EQ(spans.size(), c.spans.size()) << c.input;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.spans[i].first) << c.input;
      EXPECT_EQ(spans[i].script, c.spans[i].second) << c.input;
    }
  }
}

TEST(ScriptSpanTest, LongTextIsCutAtBufferLimits) {
  std::string words;
  while (words.size() < 100000) words += "abcdefg ";
  std::vector<Span> spans = Spans(words);
  ASSERT_GE(spans.size(), 2u);
  EXPECT_TRUE(spans[0].truncated);
  // The cut falls at the first word end past the soft limit. That limit is 40960 - 32 - 32 =
  // 40896; the text is one space plus 8 bytes a word, so 5112 words give 40897 bytes. The upper
  // bound leaves room for one more word.
  EXPECT_GE(static_cast<int>(spans[0].text.size()), kSoftSpanLimit);
  EXPECT_LT(static_cast<int>(spans[0].text.size()), kSoftSpanLimit + 9);

  std::string medium;
  while (medium.size() < 60000) medium += "abcdefg ";
  spans = Spans(medium);
  ASSERT_EQ(spans.size(), 2u);
  // When what is left exceeds one span but not two, it is split near the middle, about 30000 and
  // 30000, instead of a full span followed by a short remainder.
  EXPECT_NEAR(static_cast<double>(spans[0].text.size()), 30000, 10);

  spans = Spans(std::string(50000, 'x'));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_TRUE(spans[0].truncated);
  // A word with no space to cut at runs up to the hard limit: the leading space and 40927 letters
  // make kMaxSpanBytes, 40928, and the closing space comes on top.
  EXPECT_EQ(spans[0].text.size(), 1u + 40927u + 1u);
  // No letter is lost or repeated at the cut: the 50000 letters come back, plus two added spaces
  // for each of the two spans.
  EXPECT_EQ(spans[0].text.size() + spans[1].text.size(), 50000u + 4u);
}

TEST(ScriptSpanTest, MapsOffsetsBackToTheInput) {
  struct Case {
    const char* input;
    int begin;
  };
  // Offset 0 is the space that opens the span and offset 1 is the "h". With one input space before
  // the word, offset 0 maps to that space; with two, both offsets map to 2, where the word starts;
  // with none, both map to 0.
  for (const Case& c : {Case{"  Hello", 2}, Case{" Hello", 0}, Case{"Hello", 0}}) {
    ScriptSpanScanner scanner(c.input, static_cast<int>(strlen(c.input)), true);
    ScriptSpan span;
    ASSERT_TRUE(scanner.NextSpanLowered(&span));
    EXPECT_EQ(scanner.MapToInputOffset(0), c.begin) << c.input;
    EXPECT_EQ(scanner.MapToInputOffset(1), c.input[0] == ' ' ? static_cast<int>(strlen(c.input)) - 5 : 0);
  }
  // Lower-casing İ (2 bytes) to i (1 byte) shifts the later offsets back.
  const std::string text = "x \xC4\xB0stanbul, \xD0\x9C\xD0\xB8\xD1\x80!";
  ScriptSpanScanner scanner(text.data(), static_cast<int>(text.size()), true);
  ScriptSpan span;
  ASSERT_TRUE(scanner.NextSpanLowered(&span));
  EXPECT_EQ(std::string(span.text, span.text_bytes), " x istanbul ");
  // The two shifts cancel here: the added leading space moves the s one byte right and the
  // shortened letter moves it one byte left, so it is at 4 on both sides.
  EXPECT_EQ(scanner.MapToInputOffset(4), 4);  // the s
  ASSERT_TRUE(scanner.NextSpanLowered(&span));
  // The map now describes the second span, yet its results still count from the start of the whole
  // input: the first Cyrillic letter is at byte 13.
  EXPECT_EQ(scanner.MapToInputOffset(1), static_cast<int>(text.find("\xD0\x9C")));
}

TEST(ScriptSpanTest, HtmlModeDecodesReferencesAndSkipsTags) {
  std::vector<Span> spans = Spans("&eacute;t&eacute;", false);
  // A reference that decodes to a letter joins the word around it, so no space appears beside the
  // t. One that decodes to a non-letter, as below, is part of a gap and yields no span by itself.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, " \xC3\xA9t\xC3\xA9 ");
  EXPECT_EQ(spans[0].script, 1);
  EXPECT_TRUE(Spans("&amp;", false).empty());
  // Tags separate words even with no space in the input, and the script element goes with its
  // whole body, including the quoted tag inside it.
  spans = Spans("<p class=\"x\">one<br>two <script>var a = '<b>';</script>three", false);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, " one two three ");
  // A tag that never closes takes the rest of the input with it.
  spans = Spans("open <b unclosed", false);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, " open ");
  // Plain-text mode keeps tag names as words.
  EXPECT_EQ(Spans("<b>x", true)[0].text, " b x ");
}

TEST(ScriptSpanTest, AnyTextModeCollapsesWhitespace) {
  const std::string html = "a  b\r\nc<br>d&amp;e<p>f<i>g";
  ScriptSpanScanner scanner(html.data(), static_cast<int>(html.size()), /*plain_text=*/false,
                            /*any_text=*/true, /*any_script=*/false);
  ScriptSpan span;
  ASSERT_TRUE(scanner.NextSpan(&span));
  // Two spaces become one, and the CR LF pair becomes a single newline. The br and p tags give a
  // newline, the i tag a space. Unlike in letters mode, text_bytes here counts no closing space.
  EXPECT_EQ(std::string(span.text, span.text_bytes), " a b\nc\nd&e\nf g");
  EXPECT_EQ(span.script, 0);
  EXPECT_FALSE(scanner.NextSpan(&span));
}

TEST(ScriptSpanTest, SkipTag) {
  struct Case {
    const char* text;
    int exit_state;
    int skip;
  };
  // Exit state 1 counts the closing '>' and state 2 stops just before it, hence 3 and 2 for the
  // same tag. A second '<' ends the skip at once, a '>' inside a comment does not end it, and an
  // unfinished tag is skipped to the end of the text.
  const Case cases[] = {
      {"<b>x", 1, 3},
      {"<b>x", 2, 2},
      {"<<x", 1, 1},
      {"<!-- a > b -->x", 2, 13},
      {"<script>s = \"<b>\";</script>x", 1, 27},
      {"<style>p{}</STYLE> x", 1, 19},
      {"<b", 1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SkipTag(c.text, static_cast<int>(strlen(c.text)), c.exit_state), c.skip) << c.text;
}

TEST(ScriptSpanTest, ValidPrefixAndTrimming) {
  // The prefix stops before a stray continuation byte, a character cut by the length, or a control
  // character; the last case cuts a four-byte character after three bytes.
  EXPECT_EQ(ValidUtf8PrefixLength("abc\x80" "def", 7), 3);
  EXPECT_EQ(ValidUtf8PrefixLength("ab\xC3", 3), 2);
  EXPECT_EQ(ValidUtf8PrefixLength("a\x01" "b", 3), 1);
  EXPECT_EQ(ValidUtf8PrefixLength("a\xF0\x9F\x98\x80", 4), 1);

  struct Case {
    const char* text;
    std::string result;
  };
  for (const Case& c : {Case{"ab\xC3", "ab"}, Case{"\xA9" "a", "a"}, Case{"\x80\x80", ""},
                        Case{"ab", "ab"}, Case{"a\xC3\xA9", "a\xC3\xA9"}}) {
    const char* p = c.text;
    int length = static_cast<int>(strlen(c.text));
    TrimToWholeCharacters(&p, &length);
    EXPECT_EQ(std::string(p, length), c.result);
  }
  char out[32];
  EXPECT_STREQ(EscapeForHtml("<a&b>\"'xyz", 10, out), "&lt;a&amp;b&gt;&quot;&apos;");
}

TEST(ScriptSpanTest, SqueezeRepeats) {
  // Every whole chunk of one repeated letter is predicted; a short last
  // chunk is held to the same limits and survives.
  std::string repeated(240, 'a');
  EXPECT_EQ(SqueezeRepeats(repeated.data(), 240, 0), 1);
  // The result is the single space that stands for dropped text, followed by three padding spaces
  // and a NUL.
  EXPECT_EQ(repeated.substr(0, 5), std::string("    ") + '\0');
  repeated.assign(200, 'a');
  // Four whole chunks of 48 are dropped, leaving one space. The last 8 bytes have at most 8
  // predicted, below the limit of 19, so they are kept: 1 + 8 = 9.
  EXPECT_EQ(SqueezeRepeats(repeated.data(), 200, 0), 9);
  EXPECT_EQ(repeated.substr(0, 13), std::string(" aaaaaaaa   ") + '\0');

  std::string spaced = "a b c d e f g h i j k l m n o p q r s t u v w x ";  // 48 bytes, 24 spaces
  ASSERT_EQ(spaced.size(), 48u);
  // Dropped for its spaces alone: 24 is over the limit of 48 * 30 / 100 = 14.
  EXPECT_EQ(SqueezeRepeats(spaced.data(), 48, 0), 1);

  std::string prose =
      " the quick brown fox jumps over the lazy dog while seven wizards quietly hex "
      "jovial gnomes beside murky fjords ";
  const std::string copy = prose;
  EXPECT_EQ(SqueezeRepeats(prose.data(), static_cast<int>(prose.size()), 0),
            static_cast<int>(copy.size()));
  EXPECT_EQ(prose, copy);

  // A repetitive middle is removed with the partial words at its edges.
  std::string mixed = prose + std::string(480, 'z') + prose;
  const int squeezed = SqueezeRepeats(mixed.data(), static_cast<int>(mixed.size()), 0);
  EXPECT_LT(squeezed, static_cast<int>(2 * prose.size()));
  EXPECT_EQ(std::string(mixed.data(), squeezed).find("zzzzzz"), std::string::npos);
}

// The squeeze one character at a time: each chunk's characters predicted
// from a hash chained through every character before them.
std::string NaiveSqueeze(const std::string& input, int chunk_size, int* length) {
  if (chunk_size <= 0) chunk_size = 48;
  // For each 12-bit hash of the preceding characters, the character that last followed it. The
  // size must match the 0xFFF mask below.
  std::vector<int32_t> table(4096, 0);
  uint32_t hash = 0;
  std::string text = input;
  const int size = static_cast<int>(text.size());
  const auto cont = [&text](int i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  int src = 0, dst = 0;
  bool skipping = false;
  while (src < size) {
    int chunk = std::min(chunk_size, size - src);
    while (src + chunk < size && cont(src + chunk)) ++chunk;
    // Spaces are counted in whole groups of four bytes, so up to three bytes at the end of a chunk
    // are not looked at.
    const int spaces =
        static_cast<int>(std::count(text.begin() + src, text.begin() + src + (chunk & ~3), ' '));
    int predicted = 0;
    for (int i = 0; i < chunk;) {
      const int n = std::min(Utf8LeadLength(static_cast<unsigned char>(text[src + i])), chunk - i);
      uint32_t key = 0;
      for (int k = 0; k < n; ++k) key = (key << 8) | static_cast<unsigned char>(text[src + i + k]);
      // Predictions are weighed in bytes, not characters, to compare with a limit that is a share
      // of the chunk size.
      if (table[hash] == static_cast<int32_t>(key)) predicted += n;
      table[hash] = static_cast<int32_t>(key);
      // Each step shifts older characters up by 4 of 12 bits, so just the last three matter. A run
      // of 'a' gives 0x061, 0x671, 0x771 and then stays there, which makes the fifth 'a' the first
      // one predicted.
      hash = ((hash << 4) ^ key) & 0xFFF;
      i += n;
    }
    // Limits come from the nominal size, not the actual chunk. They round down: for sizes 2 and 3
    // the space limit is 0, so every chunk is dropped and non-empty text shrinks to one space.
    if (spaces < chunk_size * 30 / 100 && predicted < chunk_size * 40 / 100) {
      int keep = src;
      // The first chunk kept after a drop starts past its first space, if there is one in the
      // first 32 bytes, so that no partial word follows the gap. Failing that, leading
      // continuation bytes are passed.
      if (skipping) {
        const int window = std::min(chunk, 32);
        int drop = 0;
        const size_t space = text.find(' ', src);
        if (space != std::string::npos && static_cast<int>(space) < src + window) {
          drop = static_cast<int>(space) - src + 1;
        } else {
          while (drop < window && cont(src + drop)) ++drop;
          if (drop == window) drop = 0;
        }
        keep += drop;
        skipping = false;
      }
      // Source and target have equal length, so the string keeps its size and the positions still
      // to be read stay valid.
      text.replace(dst, src + chunk - keep, text, keep, src + chunk - keep);
      dst += src + chunk - keep;
    } else if (!skipping) {
      // At the start of a drop, output is cut back to just after its last space within 32 bytes,
      // removing the partial word. Without such a space it is cut back to a character boundary, or
      // left alone if the window holds none.
      const int window = std::min(dst, 32);
      int cut = -1;
      for (int i = 1; i <= window && cut < 0; ++i) {
        if (text[dst - i] == ' ') cut = i - 1;
      }
      if (cut < 0) {
        cut = 0;
        while (cut < window && cont(dst - cut)) ++cut;
        if (cut == window) cut = 0;
      }
      dst -= cut;
      // With nothing kept, one space stands in for the dropped text.
      if (dst == 0) {
        text[0] = ' ';
        dst = 1;
      }
      skipping = true;
    }
    src += chunk;
  }
  *length = dst;
  return text.substr(0, dst);
}

// Chunks of ASCII, of other characters and mixed, of sizes around the
// hashes worked out ahead, in short texts and long.
TEST(ScriptSpanTest, SqueezeRepeatsAsOneCharacterAtATime) {
  static const char* const kPieces[] = {"a", "b", " ", "the ", "abcabc", "zzzz", "\xC3\xA9",
                                        "\xD0\x96\xD0\xB0", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                        "q", "xyz ", "\x80"};
  uint32_t seed = 9;
  for (const int target : {10, 200, 1000, 5000}) {
    for (int round = 0; round < 20; ++round) {
      std::string text;
      const bool ascii = round % 2 == 0;
      while (static_cast<int>(text.size()) < target) {
        seed = seed * 1103515245u + 12345u;
        // The first six pieces must stay ASCII, since the even rounds draw from those alone.
        const size_t pick = (seed >> 16) % (ascii ? 6 : sizeof(kPieces) / sizeof(kPieces[0]));
        text += (seed >> 8) % 3 == 0 ? std::string(1, static_cast<char>('a' + (seed >> 20) % 26))
                                     : std::string(kPieces[pick]);
      }
      for (const int chunk_size : {0, 2, 3, 5, 48, 64, 67, 131, 200}) {
        int want_length;
        const std::string want = NaiveSqueeze(text, chunk_size, &want_length);
        std::string got = text + '\0';
        const int length = SqueezeRepeats(got.data(), static_cast<int>(text.size()), chunk_size);
        ASSERT_EQ(length, want_length) << target << " " << round << " " << chunk_size;
        // Just the returned length is compared; bytes beyond it are not part of the result.
        EXPECT_EQ(got.substr(0, length), want) << target << " " << round << " " << chunk_size;
      }
    }
  }
}

TEST(ScriptSpanTest, SqueezeRepeatsKeepsNothingFromAnEarlierCall) {
  // Text that a call has seen would be predicted by a table that it left
  // behind, and so dropped by the next call. A short text leaves a few
  // entries; the long one, with many distinct characters, most of them.
  std::string varied;
  uint32_t state = 7;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245 + 12345;
    // The second byte ranges from 0x90 to 0xBF, so each pair is a complete two-byte character.
    varied += "\xD0" + std::string(1, static_cast<char>(0x90 + (state >> 16) % 48));
  }
  for (const std::string& text :
       {std::string(" the quick brown fox jumps over the lazy dog beside murky fjords "), varied}) {
    std::string first = text;
    const int length = SqueezeRepeats(first.data(), static_cast<int>(first.size()), 0);
    for (int repeat = 0; repeat < 2; ++repeat) {
      std::string again = text;
      EXPECT_EQ(SqueezeRepeats(again.data(), static_cast<int>(again.size()), 0), length);
      EXPECT_EQ(again, first);
    }
  }
}

// The gaps between words are passed by looking characters up; the letter
// scan's table decides every other one.
TEST(ScriptSpanTest, NonLettersAreThoseTheLetterScanPasses) {
  static const char* const kPieces[] = {
      ", ", " ", "7", "a", "Z", "&", "<", ">", "\x7F", "\x00", "\t", "\xC2\xA0", "\xC2\xAB",
      "\xD0\x96", "\xCC\x81", "\xE2\x80\x94", "\xE4\xB8\xAD", "\xE3\x82\x9B",
      "\xED\xA0\x80", "\xEF\xBC\x81", "\xF0\x9F\x98\x80", "\xF0\x9D\x90\x80", "\xC0\xAF",
      "\x80", "\xE2\x80", "\xFF"};
  uint32_t seed = 3;
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    for (int i = 0; i < 1 + round % 7; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += kPieces[(seed >> 16) % (sizeof(kPieces) / sizeof(kPieces[0]))];
    }
    // Trying each shorter length, down to zero, ends the text inside every multi-byte character at
    // each of its bytes.
    for (int cut = static_cast<int>(text.size()); cut >= 0; --cut) {
      int consumed;
      Utf8Scan(kLetterScanTable, text.data(), cut, &consumed);
      ASSERT_EQ(CountLeadingNonLetters(text.data(), cut), consumed) << round << " " << cut;
    }
  }
}

// Without offsets to map, words and the single spaces between them are
// copied in runs (sixteen bytes at a time for Latin) and lowered as they
// are copied; the spans are those of the scan that takes each gap on its
// own and lowers each span after, as it does when it maps, for malformed
// bytes too.
TEST(ScriptSpanTest, RunsOfWordsGiveTheSpansOfTheGapByGapScan) {
  static const char* const kPieces[] = {
      "a", "Q", " ", "  ", "word ", "LETTERS and more words of Latin ", "\xC3\xA9", "\xD0\xB6",
      "\xD0\x96\xD0\xB8 ", " \xD0\xB6\xD0\xB8", "\xC4\xB0", "\xE4\xB8\xAD", "\xE0\xB8\x81 ",
      "\xCC\x81", "7", ", ", "\xC2\x85", "\xCE\xA3 ", "\xF0\x9D\x90\x80", "&amp;", "<b>", "\n",
      "\xE0\xA4\x95\xE0\xA4\xBE ", "\xD2\x82", "\xC1\x81", "\xED\xA0\x80", "\x80",
      // Letters that lower-casing rewrites into as many bytes without a
      // look-up table of their own: three and four bytes, a reference.
      "\xE1\xBA\xA0", "\xE1\x82\xA0", "\xEF\xBC\xA1", "\xF0\x90\x90\x80", "&Eacute;"};
  uint32_t seed = 5;
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const int count = 1 + round % 150;
    for (int i = 0; i < count; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += kPieces[(seed >> 16) % (sizeof(kPieces) / sizeof(kPieces[0]))];
    }
    for (const bool plain_text : {true, false}) {
      ScriptSpanScanner mapping(text.data(), static_cast<int>(text.size()), plain_text);
      ScriptSpanScanner runs(text.data(), static_cast<int>(text.size()), plain_text);
      runs.set_map_offsets(false);
      ScriptSpan a, b;
      for (;;) {
        const bool more = mapping.NextSpanLowered(&a);
        // Both scanners must run out on the same call; otherwise one has produced an extra span.
        ASSERT_EQ(runs.NextSpanLowered(&b), more) << text;
        if (!more) break;
        ASSERT_GE(a.text_bytes, 0) << text;
        // Reads three bytes past text_bytes to check that the padding spaces are present in the
        // mapping scanner's buffer. Each scanner has its own buffers, so both spans are still
        // valid here.
        ASSERT_EQ(std::string(a.text, a.text_bytes + 3),
                  std::string(b.text, b.text_bytes) + "   ") << text;
        ASSERT_EQ(a.script, b.script);
        ASSERT_EQ(a.offset, b.offset);
        ASSERT_EQ(a.truncated, b.truncated);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel_lang_id

/*
 * Checks language identification from the raw bytes to the final answer. A text is cut to its
 * usable window, split into lowered script spans, joined, squeezed of repeats, sampled and then
 * scored; the tests look at these steps one by one and through the two entry points, the whole
 * text and the top languages by span. The fixture tests mostly pass in a model that answers by
 * script alone, so expected probabilities can be worked out by hand. The later tests use the
 * built-in model for real sentences, for storage reused between calls and for random bytes.
 */
#include "langid/lexor_3/language_identifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "langid/lexor_3/script_span.h"
#include "langid/lexor_3/testing/test_model.h"

namespace ostrel_lang_id {
namespace {

// Latin text is "en", Cyrillic "ru", Greek "el" with strength 10, so every
// identification is reliable (p = e^10 / (e^10 + 108)).
class LanguageIdentifierTest : public ::testing::Test {
 protected:
  // Each pair ties a script number to the language that script votes for. A language without a
  // vote counts as e^0 = 1, so a vote of 10 stands as 22026 against 108 others, which gives about
  // 0.9951.
  LanguageIdentifierTest() : model_(ScriptVoteModel({{1, "en"}, {3, "ru"}, {2, "el"}}, 10.0f)) {}

  // Identifiers get the address of this model. As a fixture member it is destroyed after the
  // locals of a test body, so it outlives the identifiers built there.
  TestModel model_;
};

// Appends whole words with a space after each, so the result can run past the requested size:
// "short" with 100 gives 17 times 6 bytes, 102 in all. A size of 0 or less gives an empty string.
std::string Words(const char* word, int bytes) {
  std::string out;
  while (static_cast<int>(out.size()) < bytes) out += std::string(word) + " ";
  return out;
}

TEST_F(LanguageIdentifierTest, ConstructionLimits) {
  struct Case {
    int min, max, snippets, size;
  };
  // Up to a maximum of 5 bytes there is a single snippet as long as the maximum; above that the
  // maximum is divided by five and rounded down. So 5 gives one snippet of 5, 6 gives five of 1,
  // and 700 gives five of 140.
  for (const Case& c : {Case{0, 5, 1, 5}, Case{0, 6, 5, 1}, Case{1, 1000, 5, 200},
                        Case{140, 700, 5, 140}}) {
    NNetLanguageIdentifier id(c.min, c.max, &model_);
    EXPECT_EQ(id.num_snippets(), c.snippets);
    EXPECT_EQ(id.snippet_size(), c.size);
  }
  EXPECT_EQ(NNetLanguageIdentifier(0, 5, &model_).num_languages(), 109);
  // The minimum must not be negative and must be less than the maximum; the constructor ends the
  // process otherwise. Equal values are refused too, 0 and 0 included.
  EXPECT_DEATH(NNetLanguageIdentifier(5, 5, &model_), "");
  EXPECT_DEATH(NNetLanguageIdentifier(-1, 5, &model_), "");
  EXPECT_DEATH(NNetLanguageIdentifier(0, 0, &model_), "");
}

TEST_F(LanguageIdentifierTest, IdentifiesOrGivesUndetermined) {
  NNetLanguageIdentifier id(1, 1000, &model_);
  NNetLanguageIdentifier::Result r = id.IdentifyLanguage("Hello there, world");
  EXPECT_EQ(r.language, "en");
  EXPECT_TRUE(r.reliable);
  EXPECT_NEAR(r.probability, 0.99513, 1e-4);
  EXPECT_EQ(r.proportion, 1.0f);
  EXPECT_EQ(id.IdentifyLanguage("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82").language, "ru");
  // Nothing here is a letter: the empty text, digits with punctuation, and two bytes that can't
  // occur in UTF-8.
  for (const char* text : {"", "12345 ... !!", "\xFF\xFE"}) {
    r = id.IdentifyLanguage(text);
    EXPECT_EQ(r.language, "und") << text;
    EXPECT_EQ(r.probability, 0.0f);
    EXPECT_FALSE(r.reliable);
  }
  // Below the page minimum of 140 usable bytes.
  NNetLanguageIdentifier page(140, 700, &model_);
  EXPECT_EQ(page.IdentifyLanguage(Words("short", 100)).language, "und");
  // This sentence is 144 bytes, just over the minimum, and is worded with little repetition
  // because bytes that are squeezed out don't count. Shortening it or repeating words in it could
  // turn the answer into "und".
  EXPECT_EQ(page.IdentifyLanguage("The quick brown fox jumps over the lazy dog while seven "
                                   "wizards quietly hex jovial gnomes beside murky fjords, and "
                                   "nobody minds the weather much").language,
            "en");
  // Repetition is squeezed out before the minimum is applied.
  EXPECT_EQ(page.IdentifyLanguage(Words("again", 300)).language, "und");
}

// A text with no letters leaves no span: with a minimum of 1 or more both
// entry points give the undetermined result; with minimum 0 the whole text
// (nothing but spaces, or nothing) still goes through the network, while
// the top languages, found span by span, have no span to count.
TEST_F(LanguageIdentifierTest, TextWithoutLetters) {
  const NNetLanguageIdentifier zero(0, 100, &model_);
  const NNetLanguageIdentifier one(1, 1000, &model_);
  const NNetLanguageIdentifier page(140, 700, &model_);
  // Built without a model argument, so these two score with the trained network. The rules below
  // have to hold whatever the model would answer.
  const NNetLanguageIdentifier built_in_zero(0, 1000);
  const NNetLanguageIdentifier built_in_one(1, 1000);
  const std::string digits_and_punctuation = "0123456789 +-*/=()[]{}.,;:!? 42 % 3.14";
  // The NUL is added as a separate character because a C string literal would end the text there.
  // The 12000 digits reach past the 10000-byte window, so the rule is also tried on a text that
  // gets cut.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"digits and punctuation", digits_and_punctuation},
      {"spaces and controls", std::string(" \t\n\r  \x01\x7F ") + '\0' + "  "},
      {"symbols", "\xE2\x82\xAC \xC2\xA9 \xE2\x84\xA2 \xE2\x86\x92 \xE2\x88\x9E $ # @ ~"},
      {"emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"},
      {"invalid UTF-8", "\xFF\xFE\xC0\x80\xED\xA0\x80\x80\xBF"},
      {"long letterless text", std::string(12000, '7')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const NNetLanguageIdentifier* id : {&one, &page, &built_in_one, &zero, &built_in_zero}) {
      const NNetLanguageIdentifier::Result r = id->IdentifyLanguage(c.text);
      // With minimum 0 the winner on blank text depends on the model, so the test asks only for a
      // language of the table, a full share and a flag that agrees with the probability.
      if (id->min_bytes() == 0) {
        EXPECT_GE(GetLanguageIndex(r.language), 0) << r.language;
        EXPECT_EQ(r.proportion, 1.0f);
        EXPECT_EQ(r.reliable, IsReliableResult(r.language, r.probability));
      } else {
        EXPECT_EQ(r.language, "und");
        EXPECT_EQ(r.probability, 0.0f);
        EXPECT_FALSE(r.reliable);
        EXPECT_EQ(r.proportion, 0.0f);
        EXPECT_TRUE(r.spans.empty());
      }
      // The list has the requested length even when nothing was found, so callers can index it up
      // to that length; the unused places hold the undetermined result.
      const std::vector<NNetLanguageIdentifier::Result> top = id->IdentifyTopLanguages(c.text, 2);
      ASSERT_EQ(top.size(), 2u);
      for (const NNetLanguageIdentifier::Result& t : top) {
        EXPECT_EQ(t.language, "und");
        EXPECT_EQ(t.probability, 0.0f);
        EXPECT_FALSE(t.reliable);
        EXPECT_TRUE(t.spans.empty());
      }
    }
  }
  // One letter is enough for minimum 1, and a page still needs its minimum.
  EXPECT_EQ(one.IdentifyLanguage(digits_and_punctuation + " a").language, "en");
  EXPECT_EQ(page.IdentifyLanguage(digits_and_punctuation + " a").language, "und");
}

TEST_F(LanguageIdentifierTest, StrayControlsDoNotHideTheRestOfTheText) {
  NNetLanguageIdentifier id(1, 1000, &model_);
  EXPECT_EQ(id.IdentifyLanguage(std::string("\x0B") + "hello").language, "en");
  EXPECT_EQ(id.IdentifyLanguage("\xEF\xBF\xBE\xD0\xBC\xD0\xB8\xD1\x80").language, "ru");
  // A character cut by the 10000-byte window is dropped, not misread.
  std::string text = std::string(9999, ' ') + "\xD0\xBC";
  // The text is 10001 bytes, so the window ends between the two bytes of the last letter. Keeping
  // the first byte alone would leave invalid UTF-8, hence 9999 and not 10000.
  EXPECT_EQ(NNetLanguageIdentifier::UsableText(text).size(), 9999u);
  EXPECT_EQ(NNetLanguageIdentifier::UsableText(std::string(12000, 'a')).size(), 10000u);
}

TEST_F(LanguageIdentifierTest, SnippetsSampleLongText) {
  // A maximum of 100 gives five snippets of 20 bytes.
  NNetLanguageIdentifier id(0, 100, &model_);
  const std::string text(1000, 'x');
  const std::string s = id.SelectSnippets(text.data(), 1000);
  // One space follows each snippet, the last one included: 5 * 20 + 5 = 105 bytes. The prepared
  // text can therefore be slightly longer than the maximum.
  EXPECT_EQ(s.size(), 5u * 20u + 5u);
  EXPECT_EQ(s.substr(0, 21), std::string(20, 'x') + " ");
  // A text of exactly the maximum length is returned whole, with no spaces added.
  EXPECT_EQ(id.SelectSnippets(text.data(), 100), std::string(100, 'x'));
  // Snippets never cut a character.
  std::string cyrillic;
  // Two-byte letters only, 1200 bytes in all, so a snippet edge at the wrong byte would split a
  // letter and shorten the valid prefix measured below.
  for (int i = 0; i < 600; ++i) cyrillic += "\xD0\xB4";
  for (char c : id.SelectSnippets(cyrillic.data(), 1200)) EXPECT_NE(c, '\0');
  const std::string sampled = id.SelectSnippets(cyrillic.data(), 1200);
  EXPECT_EQ(ValidUtf8PrefixLength(sampled.data(), static_cast<int>(sampled.size())),
            static_cast<int>(sampled.size()));
}

// The prepared text is the usable text's lowered spans, joined, squeezed
// and sampled with the snippets cut where the validity scan would cut them
// (the join is valid for interchange, so no scan of the skipped text).
TEST_F(LanguageIdentifierTest, PreparedTextIsTheScannedSnippetsOfTheSqueezedSpans) {
  // The pieces mix scripts and characters of one to four bytes with a control, a noncharacter, a
  // capital whose lower case can differ in length, and a run of one letter that gives the
  // squeezing something to remove.
  static const char* const kPieces[] = {
      "Word ", "\xD0\x96\xD0\xB8\xD0\xB2 ", "\xE4\xB8\xAD\xE6\x96\x87", "caf\xC3\xA9 ", "\xC2\x85",
      "\xEF\xBF\xBE", "\xF0\x9D\x90\x80 ", "12, ", "\xC4\xB0", "aaaaaaaaaaaaaaaaaaaa",
      "\xE0\xB8\x81\xE0\xB8\xB2 "};
  const NNetLanguageIdentifier id(0, 1000, &model_);
  // A fixed seed yields the same texts on each run, so a failure can be repeated from the size and
  // round it prints. The index is taken from the high bits because the low bits of such a
  // generator repeat after a short period.
  uint32_t seed = 3;
  // The longest piece is 20 bytes, so a target of 9990 gives texts of 9990 to 10009 bytes, on
  // either side of the 10000-byte window, and 12000 goes well past it.
  for (int bytes : {900, 1500, 4000, 9990, 12000}) {
    for (int round = 0; round < 4; ++round) {
      std::string text;
      while (static_cast<int>(text.size()) < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += kPieces[(seed >> 16) % (sizeof(kPieces) / sizeof(kPieces[0]))];
      }
      const std::string usable = NNetLanguageIdentifier::UsableText(text);
      // From here the steps of PrepareText are done by hand, in the same order: usable text,
      // lowered spans, join, squeeze, sample. A change to that order has to be made in both
      // places.
      ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), true);
      std::string joined;
      ScriptSpan span;
      while (scanner.NextSpanLowered(&span)) joined.append(span.text, span.text_bytes);
      // The length is taken before the NUL is added, so the terminator is there for the squeeze
      // but isn't counted as text.
      const int length = static_cast<int>(joined.size());
      joined.push_back('\0');
      // Works in place: the front of joined now holds the squeezed text, and only the returned
      // number of bytes is valid.
      const int squeezed = SqueezeRepeats(joined.data(), length, 0);
      std::string prepared;
      ASSERT_TRUE(id.PrepareText(text, &prepared)) << bytes << " " << round;
      EXPECT_EQ(prepared, id.SelectSnippets(joined.data(), squeezed)) << bytes << " " << round;
      // A minimum above the squeezed length leaves nothing to identify.
      const NNetLanguageIdentifier longer(squeezed + 1, squeezed + 1000, &model_);
      // One byte more than the squeezed length is the smallest minimum that must fail, which shows
      // that the limit applies after squeezing and not to the input size.
      EXPECT_FALSE(longer.PrepareText(text, &prepared)) << bytes << " " << round;
      EXPECT_EQ(longer.IdentifyLanguage(text).language, "und");
    }
  }
}

TEST_F(LanguageIdentifierTest, Reliability) {
  // "hr" and "bs" are reliable from 0.5, the other codes tried here from 0.7. Codes are compared
  // with case, so "HR" falls under the higher limit and fails at 0.6.
  EXPECT_TRUE(IsReliableResult("hr", 0.6f));
  EXPECT_TRUE(IsReliableResult("bs", 0.5f));
  EXPECT_FALSE(IsReliableResult("sr", 0.6f));
  EXPECT_TRUE(IsReliableResult("sr", 0.7f));
  EXPECT_FALSE(IsReliableResult("en", 0.69f));
  EXPECT_FALSE(IsReliableResult("hr", 0.49f));
  EXPECT_FALSE(IsReliableResult("HR", 0.6f));
  EXPECT_EQ(GetLanguageName(0), "eo");
  EXPECT_EQ(GetLanguageName(108), "ku");
  // Valid indices run from 0 to 108, one for each of the 109 languages; the first one beyond ends
  // the process.
  EXPECT_DEATH(GetLanguageName(109), "");
}

// The flag depends on the language and the probability only, however short
// the text, in both entry points.
TEST_F(LanguageIdentifierTest, FlagOfBothEntryPoints) {
  const struct {
    const char* language;
    float probability;
    bool reliable;
  } cases[] = {
      {"en", 0.6f, false}, {"en", 0.8f, true}, {"hr", 0.6f, true},
      {"bs", 0.6f, true},  {"sr", 0.6f, false}, {"sr", 0.8f, true},
  };
  // The vote s is chosen so that e^s / (e^s + 108) gives the wanted probability. For 0.8, e^s =
  // 108 * 0.8 / 0.2 = 432, and 432 / (432 + 108) = 0.8.
  for (const auto& c : cases) {
    // Latin text answers c.language with probability c.probability.
    const TestModel model = ScriptVoteModel(
        {{1, c.language}}, std::log(108.0f * c.probability / (1 - c.probability)));
    // The model is declared first in the loop body, so it is destroyed after the identifier that
    // was given its address.
    const NNetLanguageIdentifier id(1, 1000, &model);
    for (const std::string text : {"ab", "Quite a few more letters in this text"}) {
      SCOPED_TRACE(std::string(c.language) + " " + text);
      const NNetLanguageIdentifier::Result r = id.IdentifyLanguage(text);
      EXPECT_EQ(r.language, c.language);
      EXPECT_NEAR(r.probability, c.probability, 1e-4);
      EXPECT_EQ(r.reliable, c.reliable);
      // The text is a single Latin span, so the list's first entry must agree with the whole-text
      // answer. Asking for one language makes index 0 valid.
      const NNetLanguageIdentifier::Result top = id.IdentifyTopLanguages(text, 1)[0];
      EXPECT_EQ(top.language, c.language);
      EXPECT_EQ(top.reliable, c.reliable);
    }
  }
}

TEST_F(LanguageIdentifierTest, TopLanguagesBySpan) {
  NNetLanguageIdentifier id(1, 1000, &model_);
  // Asking for no languages gives an empty list, even for text that could be identified.
  EXPECT_TRUE(id.IdentifyTopLanguages("anything", 0).empty());
  std::vector<NNetLanguageIdentifier::Result> r = id.IdentifyTopLanguages("", 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].language, "und");

  r = id.IdentifyTopLanguages("just one script", 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].language, "en");
  EXPECT_EQ(r[0].proportion, 1.0f);
  EXPECT_EQ(r[1].language, "und");
  EXPECT_EQ(r[2].language, "und");

  // Latin, Cyrillic, Latin: spans map back to the input bytes.
  const std::string text = "Hello friends. \xD0\x9C\xD0\xB8\xD1\x80 \xD0\xB2\xD0\xB0\xD0\xBC! Bye";
  // By bytes, Latin covers [0, 15), Cyrillic [15, 30) and Latin again [30, 33). The space and
  // punctuation after a word stay with the span before them, so each span ends where the next
  // begins.
  r = id.IdentifyTopLanguages(text, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].language, "en");
  EXPECT_EQ(r[1].language, "ru");
  EXPECT_EQ(r[2].language, "und");
  // Both Latin spans belong to one "en" entry: a language is listed once and its spans are
  // gathered in text order.
  ASSERT_EQ(r[0].spans.size(), 2u);
  ASSERT_EQ(r[1].spans.size(), 1u);
  EXPECT_EQ(r[0].spans[0].begin, 0);
  EXPECT_EQ(r[1].spans[0].begin, static_cast<int>(text.find("\xD0\x9C")));
  EXPECT_EQ(r[0].spans[0].end, r[1].spans[0].begin);
  EXPECT_EQ(r[1].spans[0].end, static_cast<int>(text.find("Bye")));
  EXPECT_EQ(r[0].spans[1].begin, static_cast<int>(text.find("Bye")));
  EXPECT_EQ(r[0].spans[1].end, static_cast<int>(text.size()));
  // Shares are taken of the bytes counted, so they add up to 1 when each language found is in the
  // list.
  EXPECT_NEAR(r[0].proportion + r[1].proportion, 1.0f, 1e-6);

  // Equal byte counts: ascending code order.
  r = id.IdentifyTopLanguages("abcd \xCE\xB1\xCE\xB2", 2);
  ASSERT_EQ(r.size(), 2u);
  // Four one-byte Latin letters stand against two Greek letters of two bytes each. "el" comes
  // first by its code although "en" comes first in the text.
  EXPECT_EQ(r[0].language, "el");
  EXPECT_EQ(r[1].language, "en");
}

TEST_F(LanguageIdentifierTest, SqueezedSpansStillCoverTheirInput) {
  NNetLanguageIdentifier id(1, 1000, &model_);
  // The run of 500 letters is there to be squeezed, which makes the scored text shorter than the
  // input. The span must still be reported in input bytes, or its end would fall short of the real
  // end.
  std::string text = "A line starts with plain words, " + std::string(500, 'z') +
                     " and after the run it goes on to its end";
  std::vector<NNetLanguageIdentifier::Result> r = id.IdentifyTopLanguages(text, 1);
  ASSERT_EQ(r[0].spans.size(), 1u);
  EXPECT_EQ(r[0].spans[0].begin, 0);
  EXPECT_EQ(r[0].spans[0].end, static_cast<int>(text.size()));
}

TEST_F(LanguageIdentifierTest, ShortSpansAreNotCounted) {
  NNetLanguageIdentifier id(10, 1000, &model_);
  std::vector<NNetLanguageIdentifier::Result> r =
      id.IdentifyTopLanguages("a long latin sentence here \xD0\xB4\xD0\xB0", 2);
  EXPECT_EQ(r[0].language, "en");
  // The Cyrillic word has 4 bytes, under the minimum of 10. It is left out of the total as well as
  // the list, so "en" gets the full share and not a little less.
  EXPECT_EQ(r[0].proportion, 1.0f);
  EXPECT_EQ(r[1].language, "und");
}


namespace ostrel_lang_id {
namespace {

TEST(LanguageIdentifierReuseTest, ResultsDoNotDependOnEarlierCalls) {
  // Calls reuse their thread's working storage: a short text after a long
  // one and after a text of another script must be identified as on a
  // thread that has identified nothing yet.
  const NNetLanguageIdentifier identifier(1, 1000);
  const std::string short_text = "Die Datei wurde nicht gefunden";
  NNetLanguageIdentifier::Result fresh;
  // A new thread starts with its own unused storage, which makes this the reference answer. It is
  // joined before fresh is read, so there is no race on it.
  std::thread([&] { fresh = identifier.IdentifyLanguage(short_text); }).join();
  std::string long_text;
  while (long_text.size() < 12000)
    long_text += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\x97\xA5\xE6\x9C\xAC "
                 "bonjour tout le monde ";
  for (const std::string& before : {long_text, std::string("\xCE\xB1\xCE\xB2\xCE\xB3")}) {
    // The results are dropped on purpose: these calls are made only for what they leave in this
    // thread's storage.
    identifier.IdentifyLanguage(before);
    identifier.IdentifyTopLanguages(before, 3);
    const NNetLanguageIdentifier::Result again = identifier.IdentifyLanguage(short_text);
    EXPECT_EQ(again.language, fresh.language);
    // Compared exactly, without a tolerance: the same text and weights must give the same bits,
    // and even a tiny difference would point to leftover data.
    EXPECT_EQ(again.probability, fresh.probability);
    EXPECT_EQ(again.reliable, fresh.reliable);
  }
}

TEST(LanguageIdentifierBadInputTest, ArbitraryBytesOfAnySize) {
  uint32_t state = 12345;
  // Returns bits 16 to 23 of the state as the next byte. The state carries on from one buffer to
  // the next, so the HTML below is built from different bytes than the noise.
  auto next = [&state] {
    state = state * 1103515245 + 12345;
    return static_cast<char>(state >> 16);
  };
  std::string noise(10 * 1024 * 1024, '\0');
  for (char& c : noise) c = next();
  const NNetLanguageIdentifier identifier(1, 1000);
  // Called only to see that it returns; no particular language is expected of noise.
  identifier.IdentifyLanguage(noise);
  for (const auto& r : identifier.IdentifyTopLanguages(noise, 3)) {
    for (const auto& span : r.spans) {
      EXPECT_GE(span.begin, 0);
      // The input is 10 MiB, but reported spans must stay within the window that is read.
      EXPECT_LE(span.end, kMaxInputBytes);
    }
  }
  // The HTML-mode scanner over a megabyte of noise with many '<' and '&'.
  std::string html(1 << 20, '\0');
  for (char& c : html) {
    c = next();
    // One byte in eight is replaced on average, and bit 3 picks which character, so each of the
    // two makes up at least about a sixteenth of the text.
    if ((c & 7) == 0) c = (c & 8) ? '<' : '&';
  }
  ScriptSpanScanner scanner(html.data(), static_cast<int>(html.size()), /*plain_text=*/false);
  ScriptSpan span;
  int spans = 0;
  while (scanner.NextSpanLowered(&span)) {
    // Maps the end of the lowered span back to the input. ASSERT stops at the first bad offset,
    // where EXPECT would go on to report one for every later span.
    ASSERT_LE(scanner.MapToInputOffset(span.text_bytes), static_cast<int>(html.size()));
    ++spans;
  }
  // Without this the loop above would also pass if the scanner returned nothing.
  EXPECT_GT(spans, 0);
}

}  // namespace
}  // namespace ostrel_lang_id

// Short text of languages with a close neighbour is flagged as any other:
// by its probability alone. A run of one letter is text like any other, and
// gets an answer.
TEST(BuiltInModelTest, ShortTextOfCloseNeighbours) {
  const NNetLanguageIdentifier id(1, 1000);
  // The literal is split before its last "a" because a hex escape takes in as many hex digits as
  // follow, and that "a" would be read as one of them.
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"hr", "Ovo je moja ku\xC4\x87""a."},
      {"cs", "Dobr\xC3\xBD den, jak se m\xC3\xA1te?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Runs the same checks on the answers of both entry points.
    for (const NNetLanguageIdentifier::Result& r :
         {id.IdentifyLanguage(c.text), id.IdentifyTopLanguages(c.text, 1)[0]}) {
      EXPECT_EQ(r.language, c.code);
      EXPECT_TRUE(r.reliable) << r.probability;
    }
  }
  for (const char* run : {"aaaa", "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD"}) {
    SCOPED_TRACE(run);
    const NNetLanguageIdentifier::Result r = id.IdentifyLanguage(run);
    EXPECT_NE(r.language, "und");
    EXPECT_EQ(r.reliable, IsReliableResult(r.language, r.probability));
    // With a single span the two entry points have to name the same language, even where the test
    // doesn't say which.
    EXPECT_EQ(id.IdentifyTopLanguages(run, 1)[0].language, r.language);
  }
}

// Short real text gets a reliable answer, whatever its script.
TEST(BuiltInModelTest, ShortRealTextStaysReliable) {
  // Adjacent literals are joined at compile time, so a character may have its bytes on two source
  // lines.
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"en", "The weather is nice today"},
      {"de", "Die Datei wurde nicht gefunden"},
      {"fr", "Le fichier est introuvable"},
      {"es", "No se pudo abrir el archivo"},
      {"ru", "\xD0\x9D\xD0\xB5\x20\xD1\x83\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xBE\xD1\x81\xD1\x8C\x20\xD0"
             "\xBE\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C\x20\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB"},
      {"el", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xCF\x83\xCE\xB1\xCF\x82"},
      {"zh", "\xE6\x96\x87\xE4\xBB\xB6\xE6\x9C\xAA\xE6\x89\xBE\xE5\x88\xB0"},
      {"ja", "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4"
             "\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"},
      {"ko", "\xED\x8C\x8C\xEC\x9D\xBC\xEC\x9D\x84 \xEC\xB0\xBE\xEC\x9D\x84 \xEC\x88\x98 \xEC\x97"
             "\x86\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4"},
      {"ar", "\xD9\x84\xD9\x85 \xD9\x8A\xD8\xAA\xD9\x85 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xAB\xD9\x88"
             "\xD8\xB1 \xD8\xB9\xD9\x84\xD9\x89 \xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81"},
      {"hi", "\xE0\xA4\xAB\xE0\xA4\xBC\xE0\xA4\xBE\xE0\xA4\x87\xE0\xA4\xB2\x20\xE0\xA4\xA8\xE0\xA4"
             "\xB9\xE0\xA5\x80\xE0\xA4\x82\x20\xE0\xA4\xAE\xE0\xA4\xBF\xE0\xA4\xB2\xE0\xA5\x80\x2C"
             "\x20\xE0\xA4\x95\xE0\xA5\x83\xE0\xA4\xAA\xE0\xA4\xAF\xE0\xA4\xBE\x20\xE0\xA4\xAB\xE0"
             "\xA4\xBF\xE0\xA4\xB0\x20\xE0\xA4\xB8\xE0\xA5\x87\x20\xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4"
             "\xB0\xE0\xA4\xAF\xE0\xA4\xBE\xE0\xA4\xB8\x20\xE0\xA4\x95\xE0\xA4\xB0\xE0\xA5\x87\xE0"
             "\xA4\x82"},
      {"th", "\xE0\xB9\x84\xE0\xB8\xA1\xE0\xB9\x88\xE0\xB8\x9E\xE0\xB8\x9A\xE0\xB9\x84\xE0\xB8"
             "\x9F\xE0\xB8\xA5\xE0\xB9\x8C"},
  };
  // The maximum of 1000 bytes is above the length of each sentence, so they are scored without
  // sampling.
  const NNetLanguageIdentifier id(1, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    NNetLanguageIdentifier::Result r = id.IdentifyLanguage(c.text);
    EXPECT_EQ(r.language, c.code);
    // The probability is printed on failure to show how far below the limit it fell.
    EXPECT_TRUE(r.reliable) << r.probability;
    r = id.IdentifyTopLanguages(c.text, 1)[0];
    EXPECT_EQ(r.language, c.code);
    EXPECT_TRUE(r.reliable) << r.probability;
  }
}

}  // namespace
}  // namespace ostrel_lang_id

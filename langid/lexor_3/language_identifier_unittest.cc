#include "langid/lexor_3/language_identifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <string_view>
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
  LanguageIdentifierTest() : model_(ScriptVoteModel({{1, "en"}, {3, "ru"}, {2, "el"}}, 10.0f)) {}

  TestModel model_;
};

std::string Words(const char* word, int bytes) {
  std::string out;
  while (static_cast<int>(out.size()) < bytes) out += std::string(word) + " ";
  return out;
}

TEST_F(LanguageIdentifierTest, ConstructionLimits) {
  struct Case {
    int min, max, snippets, size;
  };
  for (const Case& c : {Case{0, 5, 1, 5}, Case{0, 6, 5, 1}, Case{1, 1000, 5, 200},
                        Case{140, 700, 5, 140}}) {
    NNetLanguageIdentifier id(c.min, c.max, &model_);
    EXPECT_EQ(id.num_snippets(), c.snippets);
    EXPECT_EQ(id.snippet_size(), c.size);
  }
  EXPECT_EQ(NNetLanguageIdentifier(0, 5, &model_).num_languages(), 109);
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
  for (const char* text : {"", "12345 ... !!", "\xFF\xFE"}) {
    r = id.IdentifyLanguage(text);
    EXPECT_EQ(r.language, "und") << text;
    EXPECT_EQ(r.probability, 0.0f);
    EXPECT_FALSE(r.reliable);
  }
  // Below the page minimum of 140 usable bytes.
  NNetLanguageIdentifier page(140, 700, &model_);
  EXPECT_EQ(page.IdentifyLanguage(Words("short", 100)).language, "und");
  EXPECT_EQ(page.IdentifyLanguage("The quick brown fox jumps over the lazy dog while seven "
                                   "wizards quietly hex jovial gnomes beside murky fjords, and "
                                   "nobody minds the weather much").language,
            "en");
  // Repetition is squeezed out before the minimum is applied.
  EXPECT_EQ(page.IdentifyLanguage(Words("again", 300)).language, "und");
}

// A text with no letters leaves no span to identify: both entry points give
// the undetermined result whatever the minimum, even 0.
TEST_F(LanguageIdentifierTest, TextWithoutLettersIsUndeterminedForAnyMinimum) {
  const NNetLanguageIdentifier zero(0, 100, &model_);
  const NNetLanguageIdentifier one(1, 1000, &model_);
  const NNetLanguageIdentifier page(140, 700, &model_);
  const NNetLanguageIdentifier built_in(0, 1000);
  const std::string digits_and_punctuation = "0123456789 +-*/=()[]{}.,;:!? 42 % 3.14";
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
    for (const NNetLanguageIdentifier* id : {&zero, &one, &page, &built_in}) {
      SCOPED_TRACE(c.name);
      const NNetLanguageIdentifier::Result r = id->IdentifyLanguage(c.text);
      EXPECT_EQ(r.language, "und");
      EXPECT_EQ(r.probability, 0.0f);
      EXPECT_FALSE(r.reliable);
      EXPECT_EQ(r.proportion, 0.0f);
      EXPECT_TRUE(r.spans.empty());
      const std::vector<NNetLanguageIdentifier::Result> top = id->IdentifyTopLanguages(c.text, 1);
      ASSERT_EQ(top.size(), 1u);
      EXPECT_EQ(top[0].language, r.language);
      EXPECT_EQ(top[0].reliable, r.reliable);
    }
  }
  // One letter is enough for minimum 0, and a page still needs its minimum.
  EXPECT_EQ(zero.IdentifyLanguage(digits_and_punctuation + " a").language, "en");
  EXPECT_EQ(page.IdentifyLanguage(digits_and_punctuation + " a").language, "und");
}

TEST_F(LanguageIdentifierTest, StrayControlsDoNotHideTheRestOfTheText) {
  NNetLanguageIdentifier id(1, 1000, &model_);
  EXPECT_EQ(id.IdentifyLanguage(std::string("\x0B") + "hello").language, "en");
  EXPECT_EQ(id.IdentifyLanguage("\xEF\xBF\xBE\xD0\xBC\xD0\xB8\xD1\x80").language, "ru");
  // A character cut by the 10000-byte window is dropped, not misread.
  std::string text = std::string(9999, ' ') + "\xD0\xBC";
  EXPECT_EQ(NNetLanguageIdentifier::UsableText(text).size(), 9999u);
  EXPECT_EQ(NNetLanguageIdentifier::UsableText(std::string(12000, 'a')).size(), 10000u);
}

TEST_F(LanguageIdentifierTest, SnippetsSampleLongText) {
  NNetLanguageIdentifier id(0, 100, &model_);
  const std::string text(1000, 'x');
  const std::string s = id.SelectSnippets(text.data(), 1000);
  EXPECT_EQ(s.size(), 5u * 20u + 5u);
  EXPECT_EQ(s.substr(0, 21), std::string(20, 'x') + " ");
  EXPECT_EQ(id.SelectSnippets(text.data(), 100), std::string(100, 'x'));
  // Snippets never cut a character.
  std::string cyrillic;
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
  static const char* const kPieces[] = {
      "Word ", "\xD0\x96\xD0\xB8\xD0\xB2 ", "\xE4\xB8\xAD\xE6\x96\x87", "caf\xC3\xA9 ", "\xC2\x85",
      "\xEF\xBF\xBE", "\xF0\x9D\x90\x80 ", "12, ", "\xC4\xB0", "aaaaaaaaaaaaaaaaaaaa",
      "\xE0\xB8\x81\xE0\xB8\xB2 "};
  const NNetLanguageIdentifier id(0, 1000, &model_);
  uint32_t seed = 3;
  for (int bytes : {900, 1500, 4000, 9990, 12000}) {
    for (int round = 0; round < 4; ++round) {
      std::string text;
      while (static_cast<int>(text.size()) < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += kPieces[(seed >> 16) % (sizeof(kPieces) / sizeof(kPieces[0]))];
      }
      const std::string usable = NNetLanguageIdentifier::UsableText(text);
      ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), true);
      std::string joined;
      ScriptSpan span;
      // A span whose letters are one character over and over is no text;
      // when every span is, nothing is identified.
      bool only_repeats = true;
      while (scanner.NextSpanLowered(&span)) {
        joined.append(span.text, span.text_bytes);
        const auto continuation = [&span](int i) {
          return i < span.text_bytes && (static_cast<unsigned char>(span.text[i]) & 0xC0) == 0x80;
        };
        std::set<std::string> characters;
        int letters = 0;
        for (int i = 0; i < span.text_bytes; ++i) {
          if (span.text[i] == ' ' || continuation(i)) continue;
          int n = 1;
          while (continuation(i + n)) ++n;
          characters.insert(std::string(span.text + i, n));
          ++letters;
        }
        only_repeats = only_repeats && characters.size() == 1 && letters >= 3;
      }
      const int length = static_cast<int>(joined.size());
      joined.push_back('\0');
      const int squeezed = SqueezeRepeats(joined.data(), length, 0);
      // Text squeezed down to spaces has no letters left to identify.
      const bool letters_left =
          !only_repeats &&
          std::string_view(joined.data(), squeezed).find_first_not_of(' ') != std::string_view::npos;
      std::string prepared;
      ASSERT_EQ(id.PrepareText(text, &prepared), letters_left) << bytes << " " << round;
      if (letters_left) {
        EXPECT_EQ(prepared, id.SelectSnippets(joined.data(), squeezed)) << bytes << " " << round;
      }
    }
  }
}

TEST_F(LanguageIdentifierTest, Reliability) {
  EXPECT_TRUE(IsReliableResult("hr", 0.6f));
  EXPECT_TRUE(IsReliableResult("bs", 0.5f));
  EXPECT_FALSE(IsReliableResult("sr", 0.6f));
  EXPECT_TRUE(IsReliableResult("sr", 0.7f));
  EXPECT_EQ(GetLanguageName(0), "eo");
  EXPECT_EQ(GetLanguageName(108), "ku");
  EXPECT_DEATH(GetLanguageName(109), "");
}

// The flag of an answer depends on the letters it was found on and on
// whether the language has a close neighbour; the language's own threshold
// still holds on longer text. In both entry points.
TEST_F(LanguageIdentifierTest, ReliabilityByLettersAndNeighbours) {
  const struct {
    const char* language;
    float probability;
    int letters;
    bool reliable;
  } cases[] = {
      // No close neighbour: higher thresholds under 20 letters.
      {"en", 0.85f, 9, false}, {"en", 0.88f, 9, true}, {"en", 0.86f, 19, true},
      {"en", 0.69f, 25, false}, {"en", 0.7f, 25, true},
      // A close neighbour: never reliable under 20 letters, sure from 20.
      {"ru", 0.999f, 19, false}, {"ru", 0.95f, 25, false}, {"ru", 0.97f, 25, true},
      {"hr", 0.9f, 40, false}, {"hr", 0.6f, 120, true}, {"hr", 0.55f, 120, false},
      {"sr", 0.6f, 500, false}, {"sr", 0.7f, 500, true},
      // Not a code of the table.
      {"xx", 0.99f, 500, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsReliableResult(c.language, c.probability, c.letters), c.reliable)
        << c.language << " " << c.probability << " " << c.letters;
  }
  // Every answer of this model has p = 0.8.
  const TestModel model = ScriptVoteModel({{1, "en"}}, std::log(108.0f * 0.8f / 0.2f));
  const NNetLanguageIdentifier id(1, 1000, &model);
  const struct {
    std::string text;
    bool reliable;
  } texts[] = {{"Short words", false}, {"Quite a few more letters in this text", true}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    const NNetLanguageIdentifier::Result r = id.IdentifyLanguage(t.text);
    EXPECT_EQ(r.language, "en");
    EXPECT_NEAR(r.probability, 0.8f, 1e-4);
    EXPECT_EQ(r.reliable, t.reliable);
    const NNetLanguageIdentifier::Result top = id.IdentifyTopLanguages(t.text, 1)[0];
    EXPECT_EQ(top.language, "en");
    EXPECT_EQ(top.reliable, t.reliable);
  }
}

TEST_F(LanguageIdentifierTest, TopLanguagesBySpan) {
  NNetLanguageIdentifier id(1, 1000, &model_);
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
  r = id.IdentifyTopLanguages(text, 3);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].language, "en");
  EXPECT_EQ(r[1].language, "ru");
  EXPECT_EQ(r[2].language, "und");
  ASSERT_EQ(r[0].spans.size(), 2u);
  ASSERT_EQ(r[1].spans.size(), 1u);
  EXPECT_EQ(r[0].spans[0].begin, 0);
  EXPECT_EQ(r[1].spans[0].begin, static_cast<int>(text.find("\xD0\x9C")));
  EXPECT_EQ(r[0].spans[0].end, r[1].spans[0].begin);
  EXPECT_EQ(r[1].spans[0].end, static_cast<int>(text.find("Bye")));
  EXPECT_EQ(r[0].spans[1].begin, static_cast<int>(text.find("Bye")));
  EXPECT_EQ(r[0].spans[1].end, static_cast<int>(text.size()));
  EXPECT_NEAR(r[0].proportion + r[1].proportion, 1.0f, 1e-6);

  // Equal byte counts: ascending code order.
  r = id.IdentifyTopLanguages("abcd \xCE\xB1\xCE\xB2", 2);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].language, "el");
  EXPECT_EQ(r[1].language, "en");
}

TEST_F(LanguageIdentifierTest, SqueezedSpansStillCoverTheirInput) {
  NNetLanguageIdentifier id(1, 1000, &model_);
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
  std::thread([&] { fresh = identifier.IdentifyLanguage(short_text); }).join();
  std::string long_text;
  while (long_text.size() < 12000)
    long_text += "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\x97\xA5\xE6\x9C\xAC "
                 "bonjour tout le monde ";
  for (const std::string& before : {long_text, std::string("\xCE\xB1\xCE\xB2\xCE\xB3")}) {
    identifier.IdentifyLanguage(before);
    identifier.IdentifyTopLanguages(before, 3);
    const NNetLanguageIdentifier::Result again = identifier.IdentifyLanguage(short_text);
    EXPECT_EQ(again.language, fresh.language);
    EXPECT_EQ(again.probability, fresh.probability);
    EXPECT_EQ(again.reliable, fresh.reliable);
  }
}

TEST(LanguageIdentifierBadInputTest, ArbitraryBytesOfAnySize) {
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245 + 12345;
    return static_cast<char>(state >> 16);
  };
  std::string noise(10 * 1024 * 1024, '\0');
  for (char& c : noise) c = next();
  const NNetLanguageIdentifier identifier(1, 1000);
  identifier.IdentifyLanguage(noise);
  for (const auto& r : identifier.IdentifyTopLanguages(noise, 3)) {
    for (const auto& span : r.spans) {
      EXPECT_GE(span.begin, 0);
      EXPECT_LE(span.end, kMaxInputBytes);
    }
  }
  // The HTML-mode scanner over a megabyte of noise with many '<' and '&'.
  std::string html(1 << 20, '\0');
  for (char& c : html) {
    c = next();
    if ((c & 7) == 0) c = (c & 8) ? '<' : '&';
  }
  ScriptSpanScanner scanner(html.data(), static_cast<int>(html.size()), /*plain_text=*/false);
  ScriptSpan span;
  int spans = 0;
  while (scanner.NextSpanLowered(&span)) {
    ASSERT_LE(scanner.MapToInputOffset(span.text_bytes), static_cast<int>(html.size()));
    ++spans;
  }
  EXPECT_GT(spans, 0);
}

}  // namespace
}  // namespace ostrel_lang_id

std::string Repeated(const std::string& pattern, int bytes) {
  std::string out;
  while (static_cast<int>(out.size()) < bytes) out += pattern;
  return out;
}

// Input that is no language's text: random bytes, which leave letters
// scattered between bytes that are not, and repetition, which the squeeze
// takes away. The built-in model answers it undetermined or unreliable, for
// short text and for pages.
TEST(BuiltInModelTest, MeaninglessInputIsUndeterminedOrUnreliable) {
  std::vector<std::pair<std::string, std::string>> cases;
  for (int bytes : {8, 14, 20, 40, 64, 256, 4096, 1 << 20}) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
      std::mt19937 random(seed);
      std::string text(bytes, '\0');
      for (char& c : text) c = static_cast<char>(random());
      cases.emplace_back("random " + std::to_string(bytes) + " seed " + std::to_string(seed),
                         text);
    }
  }
  // Letters of Latin Extended-A and -B at random: Latin letters, but no
  // language's text (the network answers a language of another script).
  for (int letters : {20, 64, 350, 3000}) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      std::mt19937 random(seed);
      std::string text;
      for (int i = 0; i < letters; ++i) {
        const uint32_t cp = 0x100 + random() % 0x150;
        text += static_cast<char>(0xC0 | (cp >> 6));
        text += static_cast<char>(0x80 | (cp & 0x3F));
      }
      cases.emplace_back("random Latin letters " + std::to_string(letters) + " seed " +
                             std::to_string(seed),
                         text);
    }
  }
  for (const char* letter : {"a", "Z", "\xD0\xB6", "\xCE\xBB", "\xE4\xB8\xAD", "\xD8\xB3"})
    cases.emplace_back(std::string("run of ") + letter, Repeated(letter, 5000));
  // Runs too short for the squeeze, and one letter between spaces or symbols.
  for (const char* run : {"aaa", "\xE0\xB8\x81\xE0\xB8\x81\xE0\xB8\x81\xE0\xB8\x81\xE0\xB8\x81",
                          "\xE3\x81\x82 \xE3\x81\x82 \xE3\x81\x82 \xE3\x81\x82",
                          "\xE4\xB8\xAD, \xE4\xB8\xAD, \xE4\xB8\xAD", "x-x-x-x-x-x", "Zzzz!"})
    cases.emplace_back(std::string("short run ") + run, run);
  // Runs in two scripts: each span a run, the two together not one letter.
  cases.emplace_back("short runs in two scripts", "aaa \xD0\xB6\xD0\xB6\xD0\xB6");
  for (const char* pattern : {"ab", "ab ", "xyz", "abc123", "la la ", "\xD0\xB4\xD0\xB0 "})
    cases.emplace_back(std::string("pattern ") + pattern, Repeated(pattern, 3000));
  cases.emplace_back("a phrase over and over", Repeated("hello world ", 2000));
  cases.emplace_back("symbols", Repeated("$%&*#@!?+= ", 500));
  // A few letters in each of seven script spans (found by the fuzzer: the
  // squeeze of the whole text kept three words of it, which one entry point
  // answered pl, reliable, while the other found no language).
  cases.emplace_back("letters scattered over script spans",
                     std::string(
      "\x9F\xD1\x80\xD0\xB8\xFF\xFF\x5F\x70\x00\x00\x46\xC9\xD0\xB2\x80\xB5\xD1\x82\x21\xD0\xBC"
      "\xD0\xB8\xD1\x80\x20\x68\x65\x6C\x6C\x6F\x20\x36\xB1\xCE\xB2\xCE\xB3\x20\xE4\xB8\x80\xE3"
      "\x81\x82\xEA\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81"
      "\x80\x81\x81\x81\x5D\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81"
      "\x81\x81\x77\x81\x81\x81\x81\x81\x77\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81"
      "\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\x81\xB0\x80\x20"
      "\xCC\x81\x61",
                         135));
  const NNetLanguageIdentifier any_length(0, 1000);
  const NNetLanguageIdentifier short_text(1, 1000);
  const NNetLanguageIdentifier page;
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    for (const NNetLanguageIdentifier* id : {&any_length, &short_text, &page}) {
      const NNetLanguageIdentifier::Result r = id->IdentifyLanguage(text);
      EXPECT_TRUE(r.language == "und" || !r.reliable) << r.language << " " << r.probability;
      for (const NNetLanguageIdentifier::Result& top : id->IdentifyTopLanguages(text, 3))
        EXPECT_TRUE(top.language == "und" || !top.reliable) << top.language << " " << top.probability;
    }
  }
}

// Short real text keeps its reliable answer, whatever its script (of 20
// letters or more for a language with a close neighbour, as Hindi's).
TEST(BuiltInModelTest, ShortRealTextStaysReliable) {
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
  const NNetLanguageIdentifier id(1, 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    NNetLanguageIdentifier::Result r = id.IdentifyLanguage(c.text);
    EXPECT_EQ(r.language, c.code);
    EXPECT_TRUE(r.reliable) << r.probability;
    r = id.IdentifyTopLanguages(c.text, 1)[0];
    EXPECT_EQ(r.language, c.code);
    EXPECT_TRUE(r.reliable) << r.probability;
  }
}

}  // namespace
}  // namespace ostrel_lang_id

/*
 * Checks the feature values that the identifier's extractor produces, along with the hashing,
 * naming and domain rules beneath them. The n-gram tests count each text a second time through a
 * plain ordered map and compare ids, weights and order exactly, so a change in one of the three
 * fails them. Values reads one embedding space out of the extractor, while MapNgrams and Ngrams
 * together build the list expected for it. Other tests set up single functions or kinds directly,
 * to reach settings the identifier does not use.
 */
#include "langid/lexor_3/features.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "langid/lexor_3/language_identifier.h"
#include "langid/lexor_3/script_span.h"
#include "langid/lexor_3/task_context.h"

namespace ostrel_lang_id {
namespace {

// The features of one text through the identifier's own extractor.
class FeaturesTest : public ::testing::Test {
 protected:
  // The order is that of kLanguageIdentifierEmbeddingNames, since Values uses the enumerator as an
  // index into the extracted lists. Reordering the spaces there means reordering them here.
  enum Space { kBigrams = 0, kQuadgrams, kScripts, kScript, kTrigrams, kUnigrams };

  // (id, weight) pairs of a space.
  std::vector<std::pair<uint32_t, float>> Values(const std::string& text, Space space) {
    std::vector<FeatureValueList> lists;
    identifier_.ExtractFeatures(text, &lists);
    std::vector<std::pair<uint32_t, float>> out;
    const FeatureValueList& list = lists[space];
    for (int i = 0; i < list.size(); ++i) {
      // A continuous kind packs an id and a weight into one value, while other kinds store the
      // bare id. The latter get weight 1 so that both compare as the same pairs.
      if (list.kind(i)->is_continuous()) {
        out.emplace_back(WeightedFeatureValue::Id(list.value(i)),
                         WeightedFeatureValue::Weight(list.value(i)));
      } else {
        out.emplace_back(static_cast<uint32_t>(list.value(i)), 1.0f);
      }
    }
    return out;
  }

  // Expected n-gram values: ids by hash, in n-gram order.
  static std::vector<std::pair<uint32_t, float>> Ngrams(
      const std::map<std::string, float>& grams, uint32_t dim) {
    std::vector<std::pair<uint32_t, float>> out;
    // The map iterates in byte order of the n-grams, so the list is sorted by n-gram and not by
    // id. Two n-grams that hash to the same id stay two entries and are not summed.
    for (const auto& [gram, weight] : grams) out.emplace_back(HashWithDefaultSeed(gram) % dim, weight);
    return out;
  }

  // The default minimum length does not matter here, because ExtractFeatures takes the text as it
  // is, without cleaning it or testing its length.
  NNetLanguageIdentifier identifier_;
};

TEST_F(FeaturesTest, NgramsOfFramedWords) {
  // The framed word ^ab$ has four characters, which gives three bigrams of a third each, two
  // trigrams of a half and a single quadgram.
  EXPECT_EQ(Values("ab", kBigrams), Ngrams({{"^a", 1 / 3.f}, {"ab", 1 / 3.f}, {"b$", 1 / 3.f}}, 1000));
  EXPECT_EQ(Values("ab", kUnigrams),
            Ngrams({{"^", .25f}, {"a", .25f}, {"b", .25f}, {"$", .25f}}, 100));
  EXPECT_EQ(Values("ab", kTrigrams), Ngrams({{"^ab", .5f}, {"ab$", .5f}}, 5000));
  EXPECT_EQ(Values("ab", kQuadgrams), Ngrams({{"^ab$", 1.f}}, 5000));
  // The characters are ^ a $ space ^ b $. The two bigrams that touch the space are dropped, and
  // the four left share the weight.
  EXPECT_EQ(Values("a b", kBigrams),
            Ngrams({{"^a", .25f}, {"a$", .25f}, {"^b", .25f}, {"b$", .25f}}, 1000));
  EXPECT_EQ(Values("aaa", kUnigrams), Ngrams({{"^", .2f}, {"a", .6f}, {"$", .2f}}, 100));
  // ^a$ has only three characters, too few for a quadgram, so the list is empty.
  EXPECT_TRUE(Values("a", kQuadgrams).empty());
}

// N-grams counted through an ordered map of strings: characters cut by
// their lead bytes, words framed as ^word$ with terminators, and n-grams
// holding a space dropped unless spaces are included.
std::map<std::string, float> MapNgrams(const std::string& text, size_t n,
                                       bool terminators = true, bool spaces = false) {
  std::vector<std::string> chars;
  if (terminators) chars.push_back("^");
  for (size_t i = 0; i < text.size();) {
    // At the end of the text substr clips a cut character to the bytes that are there, and the
    // step by len then passes the end and stops the loop.
    const size_t len = Utf8LeadLength(static_cast<unsigned char>(text[i]));
    const std::string c = text.substr(i, len);
    if (terminators && c == " ") {
      // A space closes one word and opens the next, so two spaces in a row enclose an empty word
      // that still counts as the bigram ^$.
      chars.insert(chars.end(), {"$", " ", "^"});
    } else {
      chars.push_back(c);
    }
    i += len;
  }
  if (terminators) chars.push_back("$");
  std::map<std::string, int> counts;
  int total = 0;
  // Written as a sum because chars.size() - n would wrap around for a text shorter than n.
  for (size_t first = 0; first + n <= chars.size(); ++first) {
    std::string gram;
    bool has_space = false;
    for (size_t k = 0; k < n; ++k) {
      gram += chars[first + k];
      has_space |= chars[first + k] == " ";
    }
    // A dropped n-gram leaves the total alone too, so the weights of those kept add up to 1.
    if (has_space && !spaces) continue;
    ++counts[gram];
    ++total;
  }
  std::map<std::string, float> weights;
  // With no n-gram kept the total is 0, but then counts is empty as well and nothing is divided.
  for (const auto& [gram, count] : counts)
    weights[gram] = static_cast<float>(count) / static_cast<float>(total);
  return weights;
}

// Texts of several scripts, long ones, many distinct characters, and
// malformed ones (characters whose bytes begin another's: a cut last
// character, a lead byte followed by ASCII, stray continuation bytes),
// all in byte order.
TEST_F(FeaturesTest, NgramOrderAndWeightsOverScriptsAndLengths) {
  const std::string words =
      "ab abc \xC3\xA9t\xC3\xA9 \xD0\xB4\xD0\xB0\xD0\xB9 "
      "\xF0\x9D\x94\xB8\xF0\x9D\x94\xB9\xF0\x9D\x94\xBA\xF0\x9D\x94\xBB zz";
  std::string repeated;
  while (repeated.size() < 200000) repeated += words + " ";
  repeated.pop_back();
  std::string han;
  for (int i = 0; i < 900; ++i) {
    // 7919 and 2000 share no factor, so the 900 code points are all different. They lie between
    // U+4E00 and U+55CF, hence three bytes each: i = 0 gives E4 B8 80.
    const int cp = 0x4E00 + (i * 7919) % 2000;
    han += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
    if (i % 5 == 4) han += ' ';
  }
  // Some literals are split because a hex escape takes in all hex digits after it, and the letter
  // a or b would become part of the byte. The empty text still has the frame ^$, so one bigram is
  // expected.
  const std::string texts[] = {words,
                               repeated,
                               han,
                               "\xE0\x41\x21 \xE0\x41",
                               "ab \xC3\xA9\xC3",
                               "\xE0" "ab \xE0" "ab\xE0" "a",
                               "\xE0" "ab \xE0" "a! \xC3" "a",
                               "x\x80\xBF y\xBF\x80 \x80",
                               "\xF8\xFF\xFE\xFD z \xF8\xFF",
                               "  a  ",
                               ""};
  const struct {
    Space space;
    size_t n;
    uint32_t dim;
  } spaces[] = {{kUnigrams, 1, 100}, {kBigrams, 2, 1000}, {kTrigrams, 3, 5000},
                {kQuadgrams, 4, 5000}};
  for (const std::string& text : texts) {
    for (const auto& [space, n, dim] : spaces) {
      EXPECT_EQ(Values(text, space), Ngrams(MapNgrams(text, n), dim)) << n << " " << text.size();
    }
  }
}

// Other settings of the function: without terminators, with spaces, and
// n-grams longer than the identifier's.
TEST_F(FeaturesTest, NgramSettingsOutsideTheIdentifiers) {
  // The single letter covers the case without terminators where no n-gram of three or more fits
  // and the list must be empty.
  const std::string texts[] = {"ab abc \xC3\xA9t\xC3\xA9 ab", "\xE0\x41\x21 \xE0\x41", "a"};
  for (const bool terminators : {false, true}) {
    for (const bool spaces : {false, true}) {
      for (const size_t n : {1, 3, 4, 6}) {
        FeatureExtractorDescriptor parsed;
        const std::string spec = std::string("continuous-bag-of-ngrams(include_terminators=") +
                                 (terminators ? "true" : "false") +
                                 ",include_spaces=" + (spaces ? "true" : "false") +
                                 ",id_dim=777,size=" + std::to_string(n) + ")";
        FeatureSpecParser().Parse(spec, &parsed);
        ContinuousBagOfNgramsFunction function(nullptr, &parsed.feature(0), "");
        // Configure and Initialize come before Extract, in the order the identifier's constructor
        // keeps.
        function.Configure(nullptr);
        function.Initialize(nullptr);
        for (const std::string& text : texts) {
          Sentence sentence;
          sentence.set_text(text);
          FeatureValueList list;
          function.Extract(nullptr, sentence, &list);
          std::vector<std::pair<uint32_t, float>> got;
          for (int i = 0; i < list.size(); ++i)
            got.emplace_back(WeightedFeatureValue::Id(list.value(i)),
                             WeightedFeatureValue::Weight(list.value(i)));
          EXPECT_EQ(got, Ngrams(MapNgrams(text, n, terminators, spaces), 777))
              << terminators << spaces << n << " " << text;
        }
      }
    }
  }
}

TEST_F(FeaturesTest, HashIsMurmurTwoWithSeedBeef) {
  EXPECT_EQ(HashBytes32("", 0, 0), 0u);
  // Reference values of 32-bit MurmurHash2.
  EXPECT_EQ(HashBytes32("a", 1, 0), 0x92685F5Eu);
  // Four bytes fill one whole block of the hash, the single letter above is all tail, and the
  // eleven bytes below mix two blocks with a tail of three.
  EXPECT_EQ(HashBytes32("abcd", 4, 0), 0x26873021u);
  EXPECT_EQ(HashWithDefaultSeed("hello world"), 0xBAA20AD2u);
  EXPECT_NE(HashWithDefaultSeed("ab"), HashBytes32("ab", 2, 0));
}

TEST_F(FeaturesTest, RelevantScriptsAndScript) {
  EXPECT_EQ(Values("123 abc", kScripts), (std::vector<std::pair<uint32_t, float>>{{1, 1.0f}}));
  // Two Greek and two Latin letters weigh a half each although the Greek ones take twice the
  // bytes, so characters are counted and not bytes.
  EXPECT_EQ(Values("\xCE\xB1\xCE\xB2" "ab", kScripts),
            (std::vector<std::pair<uint32_t, float>>{{1, .5f}, {5, .5f}}));
  EXPECT_EQ(Values(" hello ", kScript), (std::vector<std::pair<uint32_t, float>>{{1, 1.0f}}));
  // Hangul syllables reported as Han by the text layer.
  EXPECT_EQ(Values(" \xEA\xB0\x80\xEB\x82\x98 ", kScript),
            (std::vector<std::pair<uint32_t, float>>{{102, 1.0f}}));
  std::string han = " ";
  for (int i = 0; i < 10; ++i) han += "\xE4\xB8\x80";
  han += "\xEA\xB0\x80 ";
  // One Hangul syllable among ten Han characters leaves the result at Han, 24, whereas the text of
  // syllables alone gives 102.
  EXPECT_EQ(Values(han, kScript), (std::vector<std::pair<uint32_t, float>>{{24, 1.0f}}));
  EXPECT_EQ(Values(" 123 ", kScript), (std::vector<std::pair<uint32_t, float>>{{0, 1.0f}}));
}

TEST_F(FeaturesTest, FunctionNamesAreTheirQuotedSpecifications) {
  FeatureFunctionDescriptor descriptor;
  descriptor.set_type("script");
  ScriptFeature script(nullptr, &descriptor, "");
  EXPECT_EQ(script.name(), "script");
  FeatureExtractorDescriptor parsed;
  FeatureSpecParser().Parse("continuous-bag-of-ngrams(id_dim=1000,size=2)", &parsed);
  ContinuousBagOfNgramsFunction ngrams(nullptr, &parsed.feature(0), "");
  // Parameters keep the order of the specification, and their values are quoted even where the
  // input had no quotes.
  EXPECT_EQ(ngrams.name(), "continuous-bag-of-ngrams(id_dim=\"1000\",size=\"2\")");
}

TEST(FeatureKindTest, DomainsAndNames) {
  CountedFeatureKind counted("continuous-x", 12);
  EXPECT_TRUE(counted.is_continuous());
  EXPECT_EQ(counted.ValueName(7), "7");
  EXPECT_EQ(counted.ValueName(-1), "");
  NamedValuesFeatureKind named("x", {{0, "zero"}, {4, "four"}});
  EXPECT_FALSE(named.is_continuous());
  // The domain reaches to the largest id, 4, plus one, although only two values have names. An id
  // in a gap, such as 2, is reported as invalid.
  EXPECT_EQ(named.DomainSize(), 5);
  EXPECT_EQ(named.ValueName(2), "<INVALID>");
  EXPECT_DEATH(NamedValuesFeatureKind("y", {{-1, "m"}}).DomainSize(), "");
  EXPECT_DEATH(FeatureFunctionCatalog::Get()->Lookup("no-such-function"), "");
}

}  // namespace
}  // namespace ostrel_lang_id

#include "langid/lexor_3/language_identifier.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>

#include "langid/lexor_3/check.h"
#include "langid/lexor_3/proto/sentence.pb.h"
#include "langid/lexor_3/script_span.h"
#include "langid/lexor_3/task_context.h"
#include "langid/lexor_3/utf8_tables.h"

namespace ostrel_lang_id {

const char kLanguageIdentifierFeatures[] =
    "continuous-bag-of-ngrams(include_terminators=true,include_spaces=false,"
    "use_equal_weight=false,id_dim=1000,size=2);"
    "continuous-bag-of-ngrams(include_terminators=true,include_spaces=false,"
    "use_equal_weight=false,id_dim=5000,size=4);"
    "continuous-bag-of-relevant-scripts;script;"
    "continuous-bag-of-ngrams(include_terminators=true,include_spaces=false,"
    "use_equal_weight=false,id_dim=5000,size=3);"
    "continuous-bag-of-ngrams(include_terminators=true,include_spaces=false,"
    "use_equal_weight=false,id_dim=100,size=1)";
const char kLanguageIdentifierEmbeddingNames[] =
    "bigrams;quadgrams;relevant-scripts;text-script;trigrams;unigrams";
const char kLanguageIdentifierEmbeddingDims[] = "16;16;8;8;16;16";

namespace {

// Output classes of the network, in order, closed by a null entry.
constexpr const char* kLanguageNames[] = {
    "eo",  "co",  "eu",  "ta",  "de",      "mt",  "ps",  "te",  "su",      "uz",  "zh-Latn",
    "ne",  "nl",  "sw",  "sq",  "hmn",     "ja",  "no",  "mn",  "so",      "ko",  "kk",
    "sl",  "ig",  "mr",  "th",  "zu",      "ml",  "hr",  "bs",  "lo",      "sd",  "cy",
    "hy",  "uk",  "pt",  "lv",  "iw",      "cs",  "vi",  "jv",  "be",      "km",  "mk",
    "tr",  "fy",  "am",  "zh",  "da",      "sv",  "fi",  "ht",  "af",      "la",  "id",
    "fil", "sm",  "ca",  "el",  "ka",      "sr",  "it",  "sk",  "ru",      "ru-Latn",
    "bg",  "ny",  "fa",  "haw", "gl",      "et",  "ms",  "gd",  "bg-Latn", "ha",  "is",
    "ur",  "mi",  "hi",  "bn",  "hi-Latn", "fr",  "yi",  "hu",  "xh",      "my",  "tg",
    "ro",  "ar",  "lb",  "el-Latn", "st",  "ceb", "kn",  "az",  "si",      "ky",  "mg",
    "en",  "gu",  "es",  "pl",  "ja-Latn", "ga",  "lt",  "sn",  "yo",      "pa",  "ku",
    nullptr};

constexpr int CountLanguages() {
  int n = 0;
  while (kLanguageNames[n]) ++n;
  return n;
}

constexpr int kNumLanguages = CountLanguages();

// Languages the network confuses with a close neighbour of the table (one
// standard under two labels, or sister languages sharing most n-grams): an
// answer of one of them needs more evidence to be reliable.
constexpr const char* kCloseNeighbourLanguages[] = {
    "hr", "bs", "sr", "nl", "fy", "af", "ms", "id", "mr", "hi", "ne", "zu", "xh", "st",
    "cs", "sk", "da", "no", "sv", "es", "gl", "pt", "ca", "bg", "mk", "ru", "uk", "be",
    "ga", "gd", "fr", "co", "it", "fa", "ur", "tg", "kk", "ky", "mn", "tr", "az"};

// The reliable flag's thresholds by the letters an answer was found on (from
// `letters` up to the next row's), for a language with a close neighbour and
// for the others, fitted on validation text cut as the held-out pieces are
// (scripts/lexor3/fit_reliable.py: the lowest probability at which the
// answers of a cell are right at least 99.3% of the time, as a lower
// confidence bound). Above 1: never reliable. The base thresholds of
// IsReliableResult(language, probability) hold as well.
struct ReliableBand {
  int letters;
  float close_threshold;
  float other_threshold;
};
constexpr ReliableBand kReliableBands[] = {
    {0, 2.0f, 2.0f},      {2, 2.0f, 0.870f},    {10, 2.0f, 0.870f},   {15, 2.0f, 0.850f},
    {20, 0.965f, 0.500f}, {30, 0.935f, 0.500f}, {50, 0.580f, 0.500f}, {100, 0.580f, 0.500f},
};

// The scripts of the languages not written in Latin letters (the -Latn
// codes are); some are written in two. An answer is reliable only on text
// with a letter of its language's script: out of what the network saw in
// training (Latin letters with diacritics only, say) it may well answer a
// language of another script.
struct LanguageScripts {
  const char* language;
  int scripts[2];
};
constexpr LanguageScripts kNonLatinScripts[] = {
    {"ru", {kScriptCyrillic}}, {"uk", {kScriptCyrillic}}, {"be", {kScriptCyrillic}},
    {"bg", {kScriptCyrillic}}, {"mk", {kScriptCyrillic}}, {"sr", {kScriptCyrillic, kScriptLatin}},
    {"kk", {kScriptCyrillic}}, {"ky", {kScriptCyrillic}}, {"tg", {kScriptCyrillic}},
    {"mn", {kScriptCyrillic}}, {"uz", {kScriptLatin, kScriptCyrillic}},
    {"ku", {kScriptLatin, kScriptArabic}}, {"el", {kScriptGreek}}, {"hy", {kScriptArmenian}},
    {"iw", {kScriptHebrew}}, {"yi", {kScriptHebrew}}, {"ar", {kScriptArabic}},
    {"fa", {kScriptArabic}}, {"ur", {kScriptArabic}}, {"ps", {kScriptArabic}},
    {"sd", {kScriptArabic}}, {"hi", {kScriptDevanagari}}, {"mr", {kScriptDevanagari}},
    {"ne", {kScriptDevanagari}}, {"bn", {kScriptBengali}}, {"pa", {kScriptGurmukhi}},
    {"gu", {kScriptGujarati}}, {"ta", {kScriptTamil}}, {"te", {kScriptTelugu}},
    {"kn", {kScriptKannada}}, {"ml", {kScriptMalayalam}}, {"si", {kScriptSinhala}},
    {"th", {kScriptThai}}, {"lo", {kScriptLao}}, {"my", {kScriptMyanmar}},
    {"ka", {kScriptGeorgian}}, {"zh", {kScriptHani}}, {"ja", {kScriptHani}}, {"ko", {kScriptHani}},
    {"am", {kScriptEthiopic}}, {"km", {kScriptKhmer}},
};

// Per output class: the base threshold, whether it has a close neighbour
// and its scripts (the second 0 for a language of one script).
struct LanguageReliability {
  float base_threshold;
  bool close_neighbour;
  int scripts[2];
};

const LanguageReliability& ReliabilityOf(int index) {
  static const auto* const table = [] {
    auto* t = new LanguageReliability[kNumLanguages];
    for (int i = 0; i < kNumLanguages; ++i) {
      const std::string code = kLanguageNames[i];
      t[i].base_threshold = (code == "hr" || code == "bs") ? 0.5f : 0.7f;
      t[i].close_neighbour =
          std::find(std::begin(kCloseNeighbourLanguages), std::end(kCloseNeighbourLanguages),
                    code) != std::end(kCloseNeighbourLanguages);
      t[i].scripts[0] = kScriptLatin;
      t[i].scripts[1] = 0;
      for (const LanguageScripts& l : kNonLatinScripts) {
        if (code == l.language) std::copy(std::begin(l.scripts), std::end(l.scripts), t[i].scripts);
      }
    }
    return t;
  }();
  return table[index];
}

bool IsReliableAt(int index, float probability, int letters) {
  const LanguageReliability& language = ReliabilityOf(index);
  const ReliableBand* band = std::begin(kReliableBands);
  while (band + 1 != std::end(kReliableBands) && letters >= band[1].letters) ++band;
  const float threshold = language.close_neighbour ? band->close_threshold : band->other_threshold;
  return probability >= std::max(threshold, language.base_threshold);
}

// Whether a prepared text has a letter of the scripts of the language of
// that index (the first letter has, in text of the language).
bool HasLettersOfLanguage(int index, const std::string& prepared) {
  const int* scripts = ReliabilityOf(index).scripts;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(prepared.data());
  const unsigned char* const end = p + prepared.size();
  while (p < end) {
    const int n = Utf8LeadLength(*p);
    if (end - p < n) break;
    if (*p != ' ') {
      const int script = ScriptOfCharacter(reinterpret_cast<const char*>(p));
      if (script == scripts[0] || (scripts[1] != 0 && script == scripts[1])) return true;
    }
    p += n;
  }
  return false;
}

struct LanguageStats {
  float probability_sum = 0;
  int byte_sum = 0;
  int span_count = 0;
  int letters = 0;  // of the texts the network saw
  bool own_script = false;  // a letter of the language's script in one of them
  std::vector<NNetLanguageIdentifier::ByteSpan> spans;
};

// Working storage of the identification calls, one per thread, kept from
// call to call: once a thread has seen a text as long, a call allocates
// nothing for it.
struct CallScratch {
  std::string usable;
  std::string joined;
  std::string prepared;
  Sentence sentence;
  std::vector<FeatureValueList> features;
  std::vector<float> scores;
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] CallScratch& ThreadCallScratch() {
  thread_local CallScratch scratch;
  return scratch;
}

// The first max_bytes bytes at most, whole characters, with characters
// not valid for interchange turned into spaces, into *usable.
// Returns the count of bytes turned into spaces.
int UsableTextInto(const std::string& text, int max_bytes, std::string* usable) {
  const int limit = text.size() > static_cast<size_t>(max_bytes)
                        ? max_bytes
                        : static_cast<int>(text.size());
  usable->assign(text, 0, limit);
  // A character not valid for interchange becomes spaces, one per byte, so
  // that the text after it is still read and offsets stay those of the
  // input; only a character cut by the limit is dropped.
  int pos = 0;
  int replaced = 0;
  while (pos < limit) {
    pos += ValidUtf8PrefixLength(usable->data() + pos, limit - pos);
    if (pos >= limit) break;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(usable->data() + pos);
    uint32_t cp;
    bool surrogate;
    int n = DecodeStrictUtf8(p, limit - pos, &cp, &surrogate);
    if (n == 0) {
      const bool cut = DecodeStrictUtf8(reinterpret_cast<const unsigned char*>(text.data() + pos),
                                        static_cast<int>(text.size()) - pos, &cp, &surrogate) > 0;
      if (cut) {
        usable->resize(pos);
        break;
      }
      n = 1;
    }
    std::memset(usable->data() + pos, ' ', n);
    pos += n;
    replaced += n;
  }
  return replaced;
}

// Letters and words (runs of letters between spaces) of a prepared text.
struct LetterCounts {
  int letters = 0;
  int words = 0;
};

LetterCounts CountLetters(const char* text, int length) {
  // Without branches, so that the loop is vectorised: a character is counted
  // at its first byte, a word at a letter that follows a space (or starts the
  // text).
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (length <= 0) return {};
  int letters = (p[0] != ' ') & ((p[0] & 0xC0) != 0x80);
  int words = p[0] != ' ';
  for (int i = 1; i < length; ++i) {
    letters += (p[i] != ' ') & ((p[i] & 0xC0) != 0x80);
    words += (p[i] != ' ') & (p[i - 1] == ' ');
  }
  return {letters, words};
}

// Letters of a scanned text (lowered letters and spaces) that are scattered
// single characters rather than words: at least 8 words averaging under two
// letters. Random bytes leave a letter here and there between bytes that are
// not (about 1.25 letters a word); in text of any language words of one
// letter are the exception. Counted before the squeeze, which drops chunks
// heavy with spaces and so would judge a different text in each entry point.
bool ScatteredLetters(const LetterCounts& counts) {
  constexpr int kMinWordsForSpread = 8;
  return counts.words >= kMinWordsForSpread && counts.letters < 2 * counts.words;
}

// Input of which a quarter or more of the bytes are no characters valid for
// interchange (broken UTF-8, controls) is not text, whatever letters it
// holds: random bytes have about half such bytes, too short a text of them
// to scatter its few letters over words. An answer on it is not reliable.
bool MostlyNotText(int replaced_bytes, int bytes) {
  return bytes > 0 && 4 * static_cast<int64_t>(replaced_bytes) >= bytes;
}

// A span's text whose letters (3 or more) are all one character: a run
// too short for the squeeze, or one letter between spaces or symbols. No
// word of any language is that. Judged on each span before the squeeze, so
// that both entry points judge the same texts.
bool OneLetterRepeated(const char* text, int length) {
  constexpr int kMinRepeats = 3;
  const char* const end = text + length;
  const char* p = text;
  while (p < end && *p == ' ') ++p;
  if (p == end) return false;
  const char* const first = p;
  int n = 1;
  while (first + n < end && (static_cast<unsigned char>(first[n]) & 0xC0) == 0x80) ++n;
  int repeats = 1;
  for (p = first + n; p < end;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    if (end - p < n || std::memcmp(p, first, n) != 0 ||
        (p + n < end && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80))
      return false;
    p += n;
    ++repeats;
  }
  return repeats >= kMinRepeats;
}

// Text of no language gives the undetermined result, as text too short does:
// scattered letters, or no letter left once the squeeze has taken out
// repetition (a run of one character, a short pattern, squeezes to spaces).
bool HasLanguageEvidence(const LetterCounts& scanned, const char* squeezed, int length) {
  return !ScatteredLetters(scanned) && CountLetters(squeezed, length).letters > 0;
}

bool CompareByBytesThenCode(const std::pair<std::string, float>& a,
                            const std::pair<std::string, float>& b) {
  if (a.second != b.second) return a.second > b.second;
  return a.first < b.first;
}

}  // namespace

std::string GetLanguageName(int index) {
  LEXOR_CHECK(index >= 0 && index < kNumLanguages);
  return kLanguageNames[index];
}

int GetLanguageIndex(const std::string& code) {
  for (int i = 0; kLanguageNames[i]; ++i) {
    if (code == kLanguageNames[i]) return i;
  }
  return -1;
}

bool IsReliableResult(const std::string& language, float probability) {
  const float threshold = (language == "hr" || language == "bs") ? 0.5f : 0.7f;
  return probability >= threshold;
}

bool IsReliableResult(const std::string& language, float probability, int letters) {
  const int index = GetLanguageIndex(language);
  if (index < 0) return false;
  return IsReliableAt(index, probability, letters);
}

int PreparedLetters(const std::string& prepared) {
  return CountLetters(prepared.data(), static_cast<int>(prepared.size())).letters;
}

NNetLanguageIdentifier::NNetLanguageIdentifier() : NNetLanguageIdentifier(140, 700) {}

NNetLanguageIdentifier::NNetLanguageIdentifier(int min_bytes, int max_bytes)
    : NNetLanguageIdentifier(min_bytes, max_bytes, nullptr) {}

NNetLanguageIdentifier::NNetLanguageIdentifier(int min_bytes, int max_bytes,
                                               const ModelParameterSource* model)
    : num_languages_(kNumLanguages),
      built_in_model_(model ? nullptr : std::make_unique<BuiltInLanguageModel>()),
      network_(model ? model : built_in_model_.get()),
      min_bytes_(min_bytes),
      max_bytes_(max_bytes) {
  LEXOR_CHECK(max_bytes_ > 0 && min_bytes_ >= 0 && min_bytes_ < max_bytes_);
  num_snippets_ = max_bytes_ >= 6 ? 5 : 1;
  snippet_size_ = max_bytes_ / num_snippets_;
  RegisterLanguageFeatureFunctions();
  TaskSpecContext context;
  context.SetParameterValue("language_identifier_features", kLanguageIdentifierFeatures);
  context.SetParameterValue("language_identifier_embedding_names",
                            kLanguageIdentifierEmbeddingNames);
  context.SetParameterValue("language_identifier_embedding_dims",
                            kLanguageIdentifierEmbeddingDims);
  ConfigureExtractor(&context);
  InitializeExtractor(&context);
}

NNetLanguageIdentifier::~NNetLanguageIdentifier() = default;

void NNetLanguageIdentifier::ConfigureExtractor(TaskSpecContext* context) {
  extractor_.Configure(context);
}

void NNetLanguageIdentifier::InitializeExtractor(TaskSpecContext* context) {
  extractor_.Initialize(context);
  extractor_.DeclareWorkspaces(&workspaces_);
}

void NNetLanguageIdentifier::AppendUndeterminedResult(std::vector<Result>* results) {
  results->emplace_back();
}

std::string NNetLanguageIdentifier::UsableText(const std::string& text) {
  std::string usable;
  UsableTextInto(text, kMaxInputBytes, &usable);
  return usable;
}

void NNetLanguageIdentifier::SelectSnippetsInto(const char* begin, int length,
                                                std::string* out) const {
  SelectSnippetsInto(begin, length, /*prepared=*/false, out);
}

void NNetLanguageIdentifier::SelectSnippetsInto(const char* begin, int length, bool prepared,
                                                std::string* out) const {
  // Text prepared by the scan is valid for interchange throughout (letters
  // of the usable text, lowered, and spaces, cut only between characters),
  // so its valid prefix of n bytes is that of whole characters; other text
  // is scanned.
  const auto prefix = [prepared](const char* text, int n, const char* end) {
    if (!prepared) return ValidUtf8PrefixLength(text, n);
    while (n > 0 && text + n < end && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
  };
  if (length <= max_bytes_) {
    out->assign(begin, length);
    return;
  }
  const int skip = (length - max_bytes_) / (num_snippets_ + 1);
  out->clear();
  out->reserve(max_bytes_ + num_snippets_);
  const char* pos = begin;
  const char* const end = begin + length;
  for (int i = 0; i < num_snippets_; ++i) {
    pos += prefix(pos, std::min<int>(skip, static_cast<int>(end - pos)), end);
    const int k = prefix(pos, std::min<int>(snippet_size_, static_cast<int>(end - pos)), end);
    out->append(pos, k);
    out->push_back(' ');
    pos += k;
  }
}

std::string NNetLanguageIdentifier::SelectSnippets(const char* begin, int length) const {
  std::string out;
  SelectSnippetsInto(begin, length, &out);
  return out;
}

std::string NNetLanguageIdentifier::SelectSpanSnippets(const char* text, int bytes) const {
  return SelectSnippets(text, bytes);
}

void NNetLanguageIdentifier::ExtractFeatures(const std::string& text,
                                             std::vector<FeatureValueList>* features) const {
  Sentence& sentence = ThreadCallScratch().sentence;
  sentence.set_text(text);
  // Each list is cleared by the extraction; their storage is kept.
  features->resize(extractor_.NumEmbeddings());
  extractor_.Extract(workspaces_, sentence, features);
}

NNetLanguageIdentifier::Result NNetLanguageIdentifier::IdentifyPreparedText(
    const std::string& text) const {
  CallScratch& scratch = ThreadCallScratch();
  std::vector<FeatureValueList>& features = scratch.features;
  ExtractFeatures(text, &features);
  std::vector<float>& scores = scratch.scores;
  network_.ComputeScores(features, &scores);
  int best = -1;
  float best_score = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] > best_score) {
      best_score = scores[i];
      best = static_cast<int>(i);
    }
  }
  LEXOR_CHECK(best >= 0 && best < num_languages_);
  float sum = 0;
  for (float s : scores) sum += std::exp(s - best_score);
  Result result;
  result.probability = std::exp(best_score - (best_score + std::log(sum)));
  result.language = GetLanguageName(best);
  result.reliable = IsReliableAt(best, result.probability, PreparedLetters(text)) &&
                    HasLettersOfLanguage(best, text);
  result.proportion = 1.0f;
  return result;
}

bool NNetLanguageIdentifier::PrepareText(const std::string& text, std::string* prepared) const {
  bool not_text;
  return PrepareText(text, prepared, &not_text);
}

bool NNetLanguageIdentifier::PrepareText(const std::string& text, std::string* prepared,
                                         bool* not_text) const {
  CallScratch& scratch = ThreadCallScratch();
  std::string& usable = scratch.usable;
  const int replaced = UsableTextInto(text, kMaxInputBytes, &usable);
  *not_text = MostlyNotText(replaced, static_cast<int>(usable.size()));
  ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), /*plain_text=*/true);
  scanner.set_map_offsets(false);
  std::string& joined = scratch.joined;
  joined.clear();
  ScriptSpan span;
  bool only_repeats = true;
  while (scanner.NextSpanLowered(&span)) {
    joined.append(span.text, span.text_bytes);
    only_repeats = only_repeats && OneLetterRepeated(span.text, span.text_bytes);
  }
  // No span means no letters: nothing to identify, whatever the minimum (every
  // span's text begins with a space, so a span is never empty).
  const int length = static_cast<int>(joined.size());
  if (length == 0 || length < min_bytes_ || only_repeats) return false;
  const LetterCounts scanned = CountLetters(joined.data(), length);
  // Squeezed in place, before a closing NUL.
  joined.push_back('\0');
  const int squeezed = SqueezeRepeats(joined.data(), length, 0);
  if (squeezed < min_bytes_ || !HasLanguageEvidence(scanned, joined.data(), squeezed))
    return false;
  SelectSnippetsInto(joined.data(), squeezed, /*prepared=*/true, prepared);
  return true;
}

NNetLanguageIdentifier::Result NNetLanguageIdentifier::IdentifyLanguage(
    const std::string& text) const {
  std::string& prepared = ThreadCallScratch().prepared;
  bool not_text;
  if (!PrepareText(text, &prepared, &not_text)) return Result();
  Result result = IdentifyPreparedText(prepared);
  if (not_text) result.reliable = false;
  return result;
}

std::vector<NNetLanguageIdentifier::Result> NNetLanguageIdentifier::IdentifyTopLanguages(
    const std::string& text, int n) const {
  std::vector<Result> results;
  CallScratch& scratch = ThreadCallScratch();
  const std::string& usable = scratch.usable;
  const int replaced = UsableTextInto(text, kMaxInputBytes, &scratch.usable);
  const bool not_text = MostlyNotText(replaced, static_cast<int>(usable.size()));
  if (usable.empty()) {
    for (int i = 0; i < n; ++i) AppendUndeterminedResult(&results);
    return results;
  }
  ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), /*plain_text=*/true);
  std::map<std::string, LanguageStats> stats;
  int total = 0;
  // Over all spans: random bytes leave many short spans of a few letters
  // each, which together show that the text is no language's.
  LetterCounts all;
  ScriptSpan span;
  while (scanner.NextSpanLowered(&span)) {
    const int bytes = span.text_bytes;
    const LetterCounts counts = CountLetters(span.text, bytes);
    all.letters += counts.letters;
    all.words += counts.words;
    if (OneLetterRepeated(span.text, bytes)) continue;
    const int squeezed = SqueezeRepeats(span.text, bytes, 0);
    if (squeezed < min_bytes_ || !HasLanguageEvidence(counts, span.text, squeezed)) continue;
    SelectSnippetsInto(span.text, squeezed, /*prepared=*/true, &scratch.prepared);
    const Result r = IdentifyPreparedText(scratch.prepared);
    LanguageStats& s = stats[r.language];
    s.byte_sum += bytes;
    s.probability_sum += r.probability * bytes;
    s.span_count += 1;
    s.letters += PreparedLetters(scratch.prepared);
    s.own_script =
        s.own_script || HasLettersOfLanguage(GetLanguageIndex(r.language), scratch.prepared);
    // The end maps the span's whole text: squeezing only shortened what the
    // network sees, not the input that the span covers.
    s.spans.push_back({scanner.MapToInputOffset(0), scanner.MapToInputOffset(bytes),
                       r.probability});
    total += bytes;
  }
  if (ScatteredLetters(all)) stats.clear();
  std::vector<std::pair<std::string, float>> order;
  for (const auto& [language, s] : stats) order.emplace_back(language, static_cast<float>(s.byte_sum));
  std::sort(order.begin(), order.end(), CompareByBytesThenCode);
  const int shown = std::min<int>(std::max(n, 0), static_cast<int>(order.size()));
  for (int i = 0; i < shown; ++i) {
    const LanguageStats& s = stats[order[i].first];
    Result r;
    r.language = order[i].first;
    r.probability = s.probability_sum / static_cast<float>(s.byte_sum);
    r.proportion = static_cast<float>(s.byte_sum) / static_cast<float>(total);
    r.reliable =
        !not_text && s.own_script && IsReliableResult(r.language, r.probability, s.letters);
    r.spans = s.spans;
    results.push_back(std::move(r));
  }
  for (int i = static_cast<int>(order.size()); i < n; ++i) AppendUndeterminedResult(&results);
  return results;
}

}  // namespace ostrel_lang_id

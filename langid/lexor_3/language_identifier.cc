/*
 * Turns a text into a language code with a probability, or into a ranked list of languages. Both
 * ways clean the input, cut it into lowered script spans, squeeze repeats, sample long text into
 * snippets, extract features and score them with the network. IdentifyLanguage joins the spans and
 * classifies once, while IdentifyTopLanguages classifies span by span and pools the answers per
 * language, weighted by bytes. The constructor must register, configure and initialize the feature
 * functions before a text can be read. Buffers live in a per-thread scratch, so each step may
 * overwrite only its own fields while a caller still reads the others.
 */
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

// The six entries pair up by position with the names and dimensions below: the first, of size 2,
// is "bigrams" with 1000 ids and 16 columns. A change of order has to be made in all three
// strings.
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

// Counts up to the null entry at compile time, so the number of classes follows the table.
constexpr int CountLanguages() {
  int n = 0;
  while (kLanguageNames[n]) ++n;
  return n;
}

constexpr int kNumLanguages = CountLanguages();

struct LanguageStats {
  // Each span adds its probability times its bytes, and the division by byte_sum comes at the end.
  // Spans of 300 bytes at 0.9 and 100 bytes at 0.5 average (270 + 50) / 400 = 0.8.
  float probability_sum = 0;
  int byte_sum = 0;
  int span_count = 0;
  std::vector<NNetLanguageIdentifier::ByteSpan> spans;
};

// Working storage of the identification calls, one per thread, kept from
// call to call: once a thread has seen a text as long, a call allocates
// nothing for it.
struct CallScratch {
  std::string usable;
  std::string joined;
  // Filled by the Identify calls and then passed by reference to IdentifyPreparedText, which
  // therefore may write only sentence, features and scores.
  std::string prepared;
  Sentence sentence;
  std::vector<FeatureValueList> features;
  std::vector<float> scores;
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] CallScratch& ThreadCallScratch() {
  // Identifiers used on one thread share this object, so a call must fill each field before
  // reading it and expect nothing from the call before.
  thread_local CallScratch scratch;
  return scratch;
}

// The first max_bytes bytes at most, whole characters, with characters
// not valid for interchange turned into spaces, into *usable.
void UsableTextInto(const std::string& text, int max_bytes, std::string* usable) {
  // The sizes are compared as size_t, so a text longer than an int can hold is cut to the limit
  // before the conversion.
  const int limit = text.size() > static_cast<size_t>(max_bytes)
                        ? max_bytes
                        : static_cast<int>(text.size());
  usable->assign(text, 0, limit);
  // A character not valid for interchange becomes spaces, one per byte, so
  // that the text after it is still read and offsets stay those of the
  // input; only a character cut by the limit is dropped.
  int pos = 0;
  while (pos < limit) {
    // Jumps over the valid stretch, which leaves pos on the first character that needs a decision.
    pos += ValidUtf8PrefixLength(usable->data() + pos, limit - pos);
    if (pos >= limit) break;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(usable->data() + pos);
    uint32_t cp;
    bool surrogate;
    // A positive n means a well-formed character that is not valid for interchange, and all its
    // bytes are blanked. Zero means that no whole character can be read before the limit.
    int n = DecodeStrictUtf8(p, limit - pos, &cp, &surrogate);
    if (n == 0) {
      // Decoding again against the full text tells a cut character from a malformed one. With a
      // limit of 10000, a three-byte character starting at offset 9999 decodes here, and the
      // result ends at 9999 bytes.
      const bool cut = DecodeStrictUtf8(reinterpret_cast<const unsigned char*>(text.data() + pos),
                                        static_cast<int>(text.size()) - pos, &cp, &surrogate) > 0;
      if (cut) {
        usable->resize(pos);
        break;
      }
      // Only one malformed byte is given up at a time, because the next may begin a good
      // character.
      n = 1;
    }
    std::memset(usable->data() + pos, ' ', n);
    pos += n;
  }
}

bool CompareByBytesThenCode(const std::pair<std::string, float>& a,
                            const std::pair<std::string, float>& b) {
  // Equal byte counts fall back to the code, which makes the ranking the same on every run;
  // std::sort promises no order for ties.
  if (a.second != b.second) return a.second > b.second;
  return a.first < b.first;
}

}  // namespace

std::string GetLanguageName(int index) {
  // The upper bound also shuts out the closing null entry, from which no string may be built.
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
  // The limit itself counts as reliable. At 0.6 "hr" passes and "sr" does not.
  const float threshold = (language == "hr" || language == "bs") ? 0.5f : 0.7f;
  return probability >= threshold;
}

NNetLanguageIdentifier::NNetLanguageIdentifier() : NNetLanguageIdentifier(140, 700) {}

NNetLanguageIdentifier::NNetLanguageIdentifier(int min_bytes, int max_bytes)
    : NNetLanguageIdentifier(min_bytes, max_bytes, nullptr) {}

// built_in_model_ is declared before network_ in the class, and members are initialized in that
// order, so the scorer receives a pointer that is already set. A model passed in has to outlive
// the identifier.
NNetLanguageIdentifier::NNetLanguageIdentifier(int min_bytes, int max_bytes,
                                               const ModelParameterSource* model)
    : num_languages_(kNumLanguages),
      built_in_model_(model ? nullptr : std::make_unique<BuiltInLanguageModel>()),
      network_(model ? model : built_in_model_.get()),
      min_bytes_(min_bytes),
      max_bytes_(max_bytes) {
  LEXOR_CHECK(max_bytes_ > 0 && min_bytes_ >= 0 && min_bytes_ < max_bytes_);
  // A maximum of 1000 gives five snippets of 200 bytes and 700 gives five of 140. Below 6 bytes
  // there is one snippet of the full size.
  num_snippets_ = max_bytes_ >= 6 ? 5 : 1;
  snippet_size_ = max_bytes_ / num_snippets_;
  // Registration comes first, so that the function types named in the feature string can be looked
  // up while the extractor is configured.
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
  // The workspaces are declared once here, after Initialize, and each extraction is handed the
  // same catalog.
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
    // The prepared path steps back while the byte after the cut is a continuation byte, that is,
    // while the cut lies inside a character. For E4 B8 80 cut at n = 2 it goes to 1 and then 0,
    // the character's start. The test against end keeps it from reading beyond the text, where the
    // cut is whole anyway.
    if (!prepared) return ValidUtf8PrefixLength(text, n);
    while (n > 0 && text + n < end && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
  };
  if (length <= max_bytes_) {
    out->assign(begin, length);
    return;
  }
  // The bytes left out are split into one gap before each snippet and one after the last. For 4000
  // bytes and a maximum of 1000 the gap is 3000 / 6 = 500, and the snippets start at 500, 1200,
  // 1900, 2600 and 3300.
  const int skip = (length - max_bytes_) / (num_snippets_ + 1);
  out->clear();
  out->reserve(max_bytes_ + num_snippets_);
  const char* pos = begin;
  const char* const end = begin + length;
  for (int i = 0; i < num_snippets_; ++i) {
    // The gap is shortened to whole characters too, so that the snippet after it does not begin in
    // the middle of one.
    pos += prefix(pos, std::min<int>(skip, static_cast<int>(end - pos)), end);
    const int k = prefix(pos, std::min<int>(snippet_size_, static_cast<int>(end - pos)), end);
    out->append(pos, k);
    // The space keeps the last word of a snippet from running into the first of the next, which
    // would create n-grams the text does not have.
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
  // The strict comparison gives a tie to the lower index. NaN scores never win, so if there is
  // nothing else, best stays -1 and the check below is fatal.
  float best_score = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < scores.size(); ++i) {
    if (scores[i] > best_score) {
      best_score = scores[i];
      best = static_cast<int>(i);
    }
  }
  LEXOR_CHECK(best >= 0 && best < num_languages_);
  float sum = 0;
  // Softmax relative to the best score: each exponent is at most 0, so nothing overflows. The next
  // expression reduces to 1 / sum; for three scores 2, 1 and 0 that is 1 / 1.503, about 0.67.
  for (float s : scores) sum += std::exp(s - best_score);
  Result result;
  result.probability = std::exp(best_score - (best_score + std::log(sum)));
  result.language = GetLanguageName(best);
  result.reliable = IsReliableResult(result.language, result.probability);
  result.proportion = 1.0f;
  return result;
}

// On false *prepared is left as it was, possibly with the text of an earlier call, so callers must
// test the result first. The string must not be the scratch's usable or joined, which are in use
// here.
bool NNetLanguageIdentifier::PrepareText(const std::string& text, std::string* prepared) const {
  CallScratch& scratch = ThreadCallScratch();
  std::string& usable = scratch.usable;
  UsableTextInto(text, kMaxInputBytes, &usable);
  ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), /*plain_text=*/true);
  // Nothing here leads back to positions in the input, unlike IdentifyTopLanguages, which needs
  // the map and leaves it on.
  scanner.set_map_offsets(false);
  std::string& joined = scratch.joined;
  joined.clear();
  ScriptSpan span;
  while (scanner.NextSpanLowered(&span)) joined.append(span.text, span.text_bytes);
  const int length = static_cast<int>(joined.size());
  if (length < min_bytes_) return false;
  // Squeezed in place, before a closing NUL.
  joined.push_back('\0');
  const int squeezed = SqueezeRepeats(joined.data(), length, 0);
  // Tested again because squeezing can bring a long but repetitive text below the minimum.
  if (squeezed < min_bytes_) return false;
  SelectSnippetsInto(joined.data(), squeezed, /*prepared=*/true, prepared);
  return true;
}

NNetLanguageIdentifier::Result NNetLanguageIdentifier::IdentifyLanguage(
    const std::string& text) const {
  std::string& prepared = ThreadCallScratch().prepared;
  if (!PrepareText(text, &prepared)) return Result();
  return IdentifyPreparedText(prepared);
}

std::vector<NNetLanguageIdentifier::Result> NNetLanguageIdentifier::IdentifyTopLanguages(
    const std::string& text, int n) const {
  std::vector<Result> results;
  CallScratch& scratch = ThreadCallScratch();
  const std::string& usable = scratch.usable;
  UsableTextInto(text, kMaxInputBytes, &scratch.usable);
  // Without usable bytes the caller still gets n entries, all undetermined.
  if (usable.empty()) {
    for (int i = 0; i < n; ++i) AppendUndeterminedResult(&results);
    return results;
  }
  ScriptSpanScanner scanner(usable.data(), static_cast<int>(usable.size()), /*plain_text=*/true);
  std::map<std::string, LanguageStats> stats;
  int total = 0;
  ScriptSpan span;
  while (scanner.NextSpanLowered(&span)) {
    // Taken before the squeeze, which rewrites the span's text in place. Byte sums, weights and
    // offsets all refer to this unsqueezed length.
    const int bytes = span.text_bytes;
    const int squeezed = SqueezeRepeats(span.text, bytes, 0);
    // The minimum applies to each span by itself. With a minimum of 140, spans of 200 and 100
    // bytes yield one language, and a text of many short spans may yield none.
    if (squeezed < min_bytes_) continue;
    SelectSnippetsInto(span.text, squeezed, /*prepared=*/true, &scratch.prepared);
    const Result r = IdentifyPreparedText(scratch.prepared);
    LanguageStats& s = stats[r.language];
    s.byte_sum += bytes;
    s.probability_sum += r.probability * bytes;
    s.span_count += 1;
    // The end maps the span's whole text: squeezing only shortened what the
    // network sees, not the input that the span covers.
    s.spans.push_back({scanner.MapToInputOffset(0), scanner.MapToInputOffset(bytes),
                       r.probability});
    // Skipped spans are not in the total, so the proportions of all languages found add up to 1
    // even when part of the text was not classified.
    total += bytes;
  }
  std::vector<std::pair<std::string, float>> order;
  for (const auto& [language, s] : stats) order.emplace_back(language, static_cast<float>(s.byte_sum));
  std::sort(order.begin(), order.end(), CompareByBytesThenCode);
  // A negative n shows nothing, and an n above the number of languages is cut to it.
  const int shown = std::min<int>(std::max(n, 0), static_cast<int>(order.size()));
  for (int i = 0; i < shown; ++i) {
    const LanguageStats& s = stats[order[i].first];
    Result r;
    r.language = order[i].first;
    r.probability = s.probability_sum / static_cast<float>(s.byte_sum);
    r.proportion = static_cast<float>(s.byte_sum) / static_cast<float>(total);
    // Judged on the averaged probability, so one weak span need not make the language unreliable.
    r.reliable = IsReliableResult(r.language, r.probability);
    r.spans = s.spans;
    results.push_back(std::move(r));
  }
  // Fills the list up to n entries: with n = 3 and one language found, two undetermined results
  // follow it.
  for (int i = static_cast<int>(order.size()); i < n; ++i) AppendUndeterminedResult(&results);
  return results;
}

}  // namespace ostrel_lang_id

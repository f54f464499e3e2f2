#include "langid/lexor_3/features.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "langid/lexor_3/check.h"
#include "langid/lexor_3/script_span.h"
#include "langid/lexor_3/task_context.h"

namespace ostrel_lang_id {

uint32_t HashBytes32(const char* data, size_t length, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  constexpr int r = 24;
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  while (length >= 4) {
    uint32_t k = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    p += 4;
    length -= 4;
  }
  switch (length) {
    case 3:
      h ^= static_cast<uint32_t>(p[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= static_cast<uint32_t>(p[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= p[0];
      h *= m;
      break;
    default:
      break;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

uint32_t HashWithDefaultSeed(std::string_view text) {
  return HashBytes32(text.data(), text.size(), 0xBEEF);
}

FeatureKind::FeatureKind(std::string name)
    : name_(std::move(name)), continuous_(name_.find("continuous") != std::string::npos) {}
FeatureKind::~FeatureKind() = default;

CountedFeatureKind::CountedFeatureKind(std::string name, int64_t size)
    : FeatureKind(std::move(name)), size_(size) {}

std::string CountedFeatureKind::ValueName(int64_t value) const {
  return value < 0 ? std::string() : std::to_string(value);
}

NamedValuesFeatureKind::NamedValuesFeatureKind(std::string name,
                                               const std::map<int64_t, std::string>& names)
    : FeatureKind(std::move(name)), names_(names) {}

std::string NamedValuesFeatureKind::ValueName(int64_t value) const {
  auto it = names_.find(value);
  return it == names_.end() ? "<INVALID>" : it->second;
}

int64_t NamedValuesFeatureKind::DomainSize() const {
  if (names_.empty()) return 0;
  LEXOR_CHECK(names_.begin()->first >= 0);
  return names_.rbegin()->first + 1;
}

int64_t WeightedFeatureValue::Pack(uint32_t id, float weight) {
  const uint64_t bits = std::bit_cast<uint32_t>(weight);
  return static_cast<int64_t>((bits << 32) | id);
}

float WeightedFeatureValue::Weight(int64_t value) {
  return std::bit_cast<float>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
}

const FeatureKind* FeatureValueList::kind(int i) const {
  LEXOR_CHECK(i >= 0 && i < size());
  return items_[i].first;
}

int64_t FeatureValueList::value(int i) const {
  LEXOR_CHECK(i >= 0 && i < size());
  return items_[i].second;
}

WorkspaceCatalog::WorkspaceCatalog() { types_.max_load_factor(1.0f); }
WorkspaceCatalog::~WorkspaceCatalog() = default;

int WorkspaceCatalog::Request(const std::string& type, const std::string& name) {
  std::vector<std::string>& names = types_[type];
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  names.push_back(name);
  return static_cast<int>(names.size() - 1);
}

std::string WorkspaceCatalog::Description() const {
  std::string out;
  for (const auto& [type, names] : types_) {
    for (const auto& name : names) out += "\n  " + type + " :: " + name;
  }
  return out;
}

void WorkspaceBundle::Reset(const WorkspaceCatalog& catalog) {
  slots_.clear();
  for (const auto& [type, names] : catalog.types()) slots_[type].resize(names.size());
}

int WorkspaceBundle::slot_count() const {
  int n = 0;
  for (const auto& [type, slots] : slots_) n += static_cast<int>(slots.size());
  return n;
}

FeatureFunctionBase::FeatureFunctionBase(FeatureExtractorBase* extractor,
                                         const FeatureFunctionDescriptor* descriptor,
                                         std::string prefix)
    : extractor_(extractor), descriptor_(descriptor), prefix_(std::move(prefix)) {}
FeatureFunctionBase::~FeatureFunctionBase() = default;
void FeatureFunctionBase::Configure(TaskSpecContext*) {}
void FeatureFunctionBase::Initialize(TaskSpecContext*) {}
void FeatureFunctionBase::DeclareWorkspaces(WorkspaceCatalog*) {}

void FeatureFunctionBase::AppendKinds(std::vector<FeatureKind*>* kinds) {
  if (kind_) kinds->push_back(kind_.get());
}

FeatureKind* FeatureFunctionBase::SingleKind() {
  if (kind_) return kind_.get();
  std::vector<FeatureKind*> kinds;
  AppendKinds(&kinds);
  return kinds.size() == 1 ? kinds[0] : nullptr;
}

std::string FeatureFunctionBase::name() const {
  if (!descriptor_->name().empty()) return descriptor_->name();
  std::string spec = WriteFeatureSpec(*descriptor_);
  std::string_view view(spec);
  TrimSpace(&view);
  return prefix_.empty() ? std::string(view) : prefix_ + "." + std::string(view);
}

std::string FeatureFunctionBase::Parameter(const std::string& name) const {
  for (const auto& p : descriptor_->parameter()) {
    if (p.name() == name) return p.value();
  }
  return std::string();
}

int FeatureFunctionBase::IntParameter(const std::string& name, int default_value) const {
  const std::string value = Parameter(name);
  if (value.empty()) return default_value;
  int result = 0;
  ParseIntAnyBase(value, &result);
  return result;
}

bool FeatureFunctionBase::BoolParameter(const std::string& name, bool default_value) const {
  const std::string value = Parameter(name);
  if (value.empty()) return default_value;
  return value == "true";
}

void WholeSentenceFeature::Prepare(WorkspaceBundle*, const Sentence&) {}

void WholeSentenceFeature::Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
                                   FeatureValueList* values) {
  const int64_t value = ComputeValue(workspaces, sentence, values);
  if (value != -1) values->Add(kind(), value);
}

int64_t WholeSentenceFeature::ComputeValue(WorkspaceBundle*, const Sentence&, FeatureValueList*) {
  return -1;
}

FeatureFunctionCatalog* FeatureFunctionCatalog::Get() {
  static FeatureFunctionCatalog* catalog = new FeatureFunctionCatalog;
  return catalog;
}

void FeatureFunctionCatalog::Register(const char* name, const char* class_name, Factory factory) {
  head_ = new Entry{name, class_name, factory, head_};
}

FeatureFunctionCatalog::Factory FeatureFunctionCatalog::Lookup(const std::string& name) const {
  for (const Entry* e = head_; e; e = e->next) {
    if (name == e->name) return e->factory;
  }
  LEXOR_CHECK(false);
  return nullptr;
}

namespace {

template <typename T>
std::unique_ptr<WholeSentenceFeature> Make(FeatureExtractorBase* extractor,
                                           const FeatureFunctionDescriptor* descriptor,
                                           const std::string& prefix) {
  return std::make_unique<T>(extractor, descriptor, prefix);
}

}  // namespace

void RegisterLanguageFeatureFunctions() {
  static std::once_flag once;
  std::call_once(once, [] {
    FeatureFunctionCatalog* catalog = FeatureFunctionCatalog::Get();
    catalog->Register("continuous-bag-of-ngrams", "ContinuousBagOfNgramsFunction",
                      &Make<ContinuousBagOfNgramsFunction>);
    catalog->Register("continuous-bag-of-relevant-scripts", "RelevantScriptFeature",
                      &Make<RelevantScriptFeature>);
    catalog->Register("script", "ScriptFeature", &Make<ScriptFeature>);
  });
}

FeatureExtractorBase::FeatureExtractorBase() = default;
FeatureExtractorBase::~FeatureExtractorBase() = default;

void SentenceFeatureExtractor::Parse(const std::string& spec) {
  FeatureSpecParser parser;
  parser.Parse(spec, &descriptor_);
  CreateFunctions();
}

void SentenceFeatureExtractor::CreateFunctions() {
  functions_.clear();
  const FeatureFunctionCatalog* catalog = FeatureFunctionCatalog::Get();
  for (const auto& feature : descriptor_.feature())
    functions_.push_back(catalog->Lookup(feature.type())(this, &feature, std::string()));
}

void SentenceFeatureExtractor::AppendKinds(std::vector<FeatureKind*>* kinds) {
  for (auto& f : functions_) f->AppendKinds(kinds);
}

void SentenceFeatureExtractor::Configure(TaskSpecContext* context) {
  for (auto& f : functions_) f->Configure(context);
}

void SentenceFeatureExtractor::Initialize(TaskSpecContext* context) {
  for (auto& f : functions_) f->Initialize(context);
  kinds_.clear();
  AppendKinds(&kinds_);
  std::vector<std::string> kind_names;
  domain_size_ = 0;
  for (size_t i = 0; i < kinds_.size(); ++i) {
    kinds_[i]->set_base(static_cast<int64_t>(i));
    const int64_t size = kinds_[i]->DomainSize();
    LEXOR_CHECK(size >= 0);
    domain_size_ = std::max(domain_size_, size);
    kind_names.push_back(kinds_[i]->name());
  }
  LEXOR_CHECK(kind_names.size() == kinds_.size());
}

void SentenceFeatureExtractor::DeclareWorkspaces(WorkspaceCatalog* catalog) {
  for (auto& f : functions_) f->DeclareWorkspaces(catalog);
}

void SentenceFeatureExtractor::Prepare(WorkspaceBundle* workspaces,
                                       const Sentence& sentence) const {
  for (auto& f : functions_) f->Prepare(workspaces, sentence);
}

void SentenceFeatureExtractor::Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
                                       FeatureValueList* values) const {
  values->Clear();
  values->Reserve(kinds_.size());
  for (auto& f : functions_) f->Extract(workspaces, sentence, values);
}

EmbeddingFeatureExtractorBase::~EmbeddingFeatureExtractorBase() = default;

void EmbeddingFeatureExtractorBase::Configure(TaskSpecContext* context) {
  feature_specs_ = SplitOn(context->ParameterOr(FullName("features"), ""), ';');
  embedding_names_ = SplitOn(context->ParameterOr(FullName("embedding_names"), ""), ';');
  embedding_dims_.clear();
  for (const std::string& dim : SplitOn(context->ParameterOr(FullName("embedding_dims"), ""), ';')) {
    int value = 0;
    ParseIntAnyBase(dim, &value);
    embedding_dims_.push_back(value);
  }
  add_strings_ = context->ParameterOr(FullName("add_varlen_strings"), false);
}

void EmbeddingFeatureExtractorBase::Initialize(TaskSpecContext*) {}

TypedEmbeddingFeatureExtractor::~TypedEmbeddingFeatureExtractor() = default;

void TypedEmbeddingFeatureExtractor::Configure(TaskSpecContext* context) {
  EmbeddingFeatureExtractorBase::Configure(context);
  spaces_.clear();
  for (const std::string& spec : feature_specs_) {
    auto space = std::make_unique<SentenceFeatureExtractor>();
    space->Parse(spec);
    space->Configure(context);
    spaces_.push_back(std::move(space));
  }
}

void TypedEmbeddingFeatureExtractor::Initialize(TaskSpecContext* context) {
  for (auto& space : spaces_) space->Initialize(context);
}

void TypedEmbeddingFeatureExtractor::DeclareWorkspaces(WorkspaceCatalog* catalog) {
  for (auto& space : spaces_) space->DeclareWorkspaces(catalog);
}

SentenceFeatureExtractor* TypedEmbeddingFeatureExtractor::SpaceExtractor(int i) {
  LEXOR_CHECK(i >= 0 && i < static_cast<int>(spaces_.size()));
  return spaces_[i].get();
}

void TypedEmbeddingFeatureExtractor::Extract(const WorkspaceCatalog& catalog,
                                             const Sentence& sentence,
                                             std::vector<FeatureValueList>* values) const {
  LEXOR_CHECK(values->size() == spaces_.size());
  WorkspaceBundle workspaces;
  workspaces.Reset(catalog);
  for (auto& space : spaces_) space->Prepare(&workspaces, sentence);
  for (size_t i = 0; i < spaces_.size(); ++i)
    spaces_[i]->Extract(&workspaces, sentence, &(*values)[i]);
}

void ContinuousBagOfNgramsFunction::Configure(TaskSpecContext*) {
  include_terminators_ = BoolParameter("include_terminators", false);
  include_spaces_ = BoolParameter("include_spaces", false);
  use_equal_weight_ = BoolParameter("use_equal_weight", false);
  id_dim_ = IntParameter("id_dim", 10000);
  size_ = IntParameter("size", 3);
}

void ContinuousBagOfNgramsFunction::Initialize(TaskSpecContext*) {
  set_kind(std::make_unique<CountedFeatureKind>(name(), id_dim_));
}

namespace {

// The first sixteen bytes of text read big-endian, zero-padded; `text`
// has at least sixteen readable bytes.
[[gnu::always_inline]] inline void NgramKey(const char* text, size_t size, uint64_t* high, uint64_t* low) {
  auto load = [](const char* p, size_t n) -> uint64_t {
    if (n == 0) return 0;
    uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    w = __builtin_bswap64(w);
    return n >= 8 ? w : w & (~uint64_t{0} << (64 - 8 * n));
  };
  *high = load(text, std::min<size_t>(size, 8));
  *low = load(text + 8, size > 8 ? std::min<size_t>(size - 8, 8) : 0);
}

// A distinct n-gram of the framed text: its first sixteen bytes read
// big-endian (zero-padded) and its length, which order and tell apart
// texts of up to sixteen bytes; longer texts are compared whole on a tie.
struct Ngram {
  uint64_t high;
  uint64_t low;
  uint32_t offset;
  uint32_t size;
  int count;
};

bool SameKey(const Ngram& a, const Ngram& b) {
  return a.high == b.high && a.low == b.low && a.size == b.size;
}

bool KeyLess(const Ngram& a, const Ngram& b) {
  if (a.high != b.high) return a.high < b.high;
  if (a.low != b.low) return a.low < b.low;
  return a.size < b.size;
}

// The characters of a text as one run of bytes (with terminators, the
// framed text "^word$ ^word$"), so that every n-gram is one contiguous
// piece of it: starts[i] is character i's offset (starts[count] the end),
// and the space characters' indices are kept in order. Sixteen zero bytes
// follow the text, so that a key can always load sixteen.
class FramedText {
 public:
  FramedText() = default;
  // `storage` holds the offsets, the space indices, then the bytes.
  FramedText(std::string_view source, bool include_terminators, std::vector<uint32_t>* storage) {
    constexpr size_t kPadding = 16;
    const size_t most = source.size() * (include_terminators ? 3 : 1) + 2;
    const size_t words = 2 * (most + 1) + (most + kPadding + 3) / 4;
    if (storage->size() < words) storage->resize(words);
    starts_ = storage->data();
    spaces_ = starts_ + most + 1;
    bytes_ = reinterpret_cast<char*>(spaces_ + most + 1);
    char* put = bytes_;
    auto add_one = [&](char c) {
      if (c == ' ') spaces_[space_count_++] = static_cast<uint32_t>(count_);
      starts_[count_++] = static_cast<uint32_t>(put - bytes_);
      *put++ = c;
    };
    if (include_terminators) add_one('^');
    for (size_t i = 0; i < source.size();) {
      const unsigned char lead = static_cast<unsigned char>(source[i]);
      if (lead == 0) break;
      const size_t n = std::min<size_t>(Utf8LeadLength(lead), source.size() - i);
      if (n == 1) {
        if (include_terminators && lead == ' ') {
          add_one('$');
          add_one(' ');
          add_one('^');
        } else {
          add_one(static_cast<char>(lead));
        }
      } else {
        starts_[count_++] = static_cast<uint32_t>(put - bytes_);
        std::memcpy(put, source.data() + i, n);
        put += n;
      }
      i += n;
    }
    if (include_terminators) add_one('$');
    starts_[count_] = static_cast<uint32_t>(put - bytes_);
    std::memset(put, 0, kPadding);
  }

  int count() const { return count_; }
  const char* bytes() const { return bytes_; }
  // Calls visit(first) for each n-gram of n characters in order, those with
  // a space character left out unless include_spaces.
  template <typename Visit>
  void VisitStarts(int n, bool include_spaces, Visit visit) const {
    if (include_spaces) {
      for (int first = 0; first + n <= count_; ++first) visit(first);
      return;
    }
    int begin = 0;
    for (int s = 0; s <= space_count_; ++s) {
      const int end = s < space_count_ ? static_cast<int>(spaces_[s]) : count_;
      for (int first = begin; first + n <= end; ++first) visit(first);
      begin = end + 1;
    }
  }
  Ngram At(int first, int n) const {
    Ngram g;
    g.offset = starts_[first];
    g.size = starts_[first + n] - g.offset;
    g.count = 1;
    NgramKey(bytes_ + g.offset, g.size, &g.high, &g.low);
    return g;
  }

 private:
  uint32_t* starts_ = nullptr;
  uint32_t* spaces_ = nullptr;
  char* bytes_ = nullptr;
  int count_ = 0;
  int space_count_ = 0;
};

// Working storage of the n-gram functions, one per thread, kept from call
// to call: an extraction allocates only for a text longer than any before.
struct NgramScratch {
  std::vector<uint32_t> framed_storage;
  // The framed text of the last sentence seen, which the other n-gram
  // functions of the same extraction reuse.
  FramedText framed;
  std::string framed_source;
  bool framed_terminators = false;
  std::vector<uint16_t> slots16;
  std::vector<uint32_t> slots32;
  std::vector<Ngram> ngrams;
  std::vector<uint64_t> keys64;
  std::vector<unsigned __int128> keys128;
};

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] NgramScratch& ThreadNgramScratch() {
  thread_local NgramScratch scratch;
  return scratch;
}

// The framed text of source, built at most once for the functions of one
// extraction.
const FramedText& FramedTextOf(std::string_view source, bool include_terminators,
                               NgramScratch* scratch) {
  if (scratch->framed_storage.empty() || scratch->framed_terminators != include_terminators ||
      scratch->framed_source != source) {
    scratch->framed = FramedText(source, include_terminators, &scratch->framed_storage);
    scratch->framed_source.assign(source);
    scratch->framed_terminators = include_terminators;
  }
  return scratch->framed;
}

// CountShortNgrams over a table of Slot: an index plus one, 0 when empty.
template <typename Slot>
void CountShortNgramsWith(const FramedText& text, int n, bool include_spaces, int most,
                          std::vector<Slot>* slot_storage, std::vector<Ngram>* out, int* total) {
  std::vector<Ngram>& distinct = *out;
  int bits = 1;
  while ((1 << bits) < 2 * most) ++bits;
  slot_storage->assign(size_t{1} << bits, 0);
  Slot* const slots = slot_storage->data();
  const uint32_t mask = (1u << bits) - 1;
  distinct.reserve(static_cast<size_t>(most));
  int seen = 0;
  text.VisitStarts(n, include_spaces, [&](int first) {
    ++seen;
    const Ngram g = text.At(first, n);
    const uint64_t mixed =
        (g.high ^ (g.low * 0xC2B2AE3D27D4EB4Full) ^ g.size) * 0x9E3779B97F4A7C15ull;
    uint32_t slot = static_cast<uint32_t>(mixed >> (64 - bits));
    for (;;) {
      if (slots[slot] == 0) {
        distinct.push_back(g);
        slots[slot] = static_cast<Slot>(distinct.size());
        break;
      }
      const size_t index = slots[slot] - 1u;
      if (SameKey(distinct[index], g)) {
        distinct[index].count += 1;
        break;
      }
      slot = (slot + 1) & mask;
    }
  });
  *total = seen;
}

// The distinct n-grams of n characters (n at most 4, so that each fits its
// key) with their counts, in first-seen order; *total counts them all.
// Repeats fold through an open-addressing table of indices.
void CountShortNgrams(const FramedText& text, int n, bool include_spaces, NgramScratch* scratch,
                      int* total) {
  *total = 0;
  scratch->ngrams.clear();
  const int most = text.count() - n + 1;
  if (n <= 0 || most <= 0) return;
  if (most < 0xFFFF) {
    CountShortNgramsWith(text, n, include_spaces, most, &scratch->slots16, &scratch->ngrams,
                         total);
  } else {
    CountShortNgramsWith(text, n, include_spaces, most, &scratch->slots32, &scratch->ngrams,
                         total);
  }
}

// Calls visit(n-gram) for distinct short n-grams in key order. When none
// is longer than twelve bytes (or four), the last four bytes of each key
// (of its first eight) are zero: they take the length, which decides only
// between keys equal up to there as it does in the full comparison, and
// the n-gram's index, so that plain 128-bit (64-bit) integers are sorted.
template <typename Visit>
void VisitInKeyOrder(std::vector<Ngram>* ngrams, NgramScratch* scratch, Visit visit) {
  constexpr uint32_t kIndexLimit = 1u << 24;
  uint32_t longest = 0;
  for (const Ngram& g : *ngrams) longest = std::max(longest, g.size);
  if (ngrams->size() >= kIndexLimit || longest > 12) {
    std::sort(ngrams->begin(), ngrams->end(), KeyLess);
    for (const Ngram& g : *ngrams) visit(g);
    return;
  }
  auto sort_and_visit = [ngrams, &visit](auto key_of, auto* key_storage) {
    auto& keys = *key_storage;
    keys.clear();
    keys.reserve(ngrams->size());
    for (size_t i = 0; i < ngrams->size(); ++i) keys.push_back(key_of((*ngrams)[i], i));
    std::sort(keys.begin(), keys.end());
    for (const auto key : keys) visit((*ngrams)[static_cast<uint32_t>(key) & (kIndexLimit - 1)]);
  };
  if (longest <= 4) {
    sort_and_visit([](const Ngram& g, size_t i) { return g.high | (uint64_t{g.size} << 24) | i; },
                   &scratch->keys64);
  } else {
    sort_and_visit(
        [](const Ngram& g, size_t i) {
          const uint64_t low = g.low | (uint64_t{g.size} << 24) | i;
          return (static_cast<unsigned __int128>(g.high) << 64) | low;
        },
        &scratch->keys128);
  }
}

// The same for any n: every n-gram sorted, equal runs folded.
std::vector<Ngram> CountNgrams(const FramedText& text, int n, bool include_spaces, int* total) {
  std::vector<Ngram> all;
  *total = 0;
  const int most = text.count() - n + 1;
  if (n <= 0 || most <= 0) return all;
  all.reserve(static_cast<size_t>(most));
  text.VisitStarts(n, include_spaces, [&](int first) { all.push_back(text.At(first, n)); });
  *total = static_cast<int>(all.size());
  const char* bytes = text.bytes();
  auto view = [bytes](const Ngram& g) { return std::string_view(bytes + g.offset, g.size); };
  std::sort(all.begin(), all.end(), [&view](const Ngram& a, const Ngram& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return view(a) < view(b);
  });
  std::vector<Ngram> runs;
  for (const Ngram& g : all) {
    if (!runs.empty() && runs.back().high == g.high && runs.back().low == g.low &&
        view(runs.back()) == view(g)) {
      runs.back().count += g.count;
    } else {
      runs.push_back(g);
    }
  }
  return runs;
}

}  // namespace

void ContinuousBagOfNgramsFunction::Extract(WorkspaceBundle*, const Sentence& sentence,
                                            FeatureValueList* values) {
  NgramScratch& scratch = ThreadNgramScratch();
  const FramedText& text = FramedTextOf(sentence.text(), include_terminators_, &scratch);
  // The distinct n-grams in byte order with their counts: the order of an
  // ordered map of strings, without a node or a string per n-gram.
  int total = 0;
  const bool short_ngrams = size_ <= 4;
  if (short_ngrams) {
    CountShortNgrams(text, size_, include_spaces_, &scratch, &total);
  } else {
    scratch.ngrams = CountNgrams(text, size_, include_spaces_, &total);
  }
  std::vector<Ngram>& ngrams = scratch.ngrams;
  const size_t distinct = ngrams.size();
  const uint32_t dim = static_cast<uint32_t>(id_dim_);
  values->Reserve(static_cast<size_t>(values->size()) + distinct);
  auto add = [&](const Ngram& g) {
    const float weight = use_equal_weight_ ? static_cast<float>(1.0 / distinct)
                                           : static_cast<float>(g.count) / static_cast<float>(total);
    const uint32_t id = dim == 0 ? 0 : HashBytes32(text.bytes() + g.offset, g.size, 0xBEEF) % dim;
    values->Add(kind(), WeightedFeatureValue::Pack(id, weight));
  };
  if (short_ngrams) {
    VisitInKeyOrder(&ngrams, &scratch, add);
  } else {
    for (const Ngram& g : ngrams) add(g);
  }
}

void RelevantScriptFeature::Initialize(TaskSpecContext*) {
  set_kind(std::make_unique<CountedFeatureKind>(name(), kNumClasses));
}

void RelevantScriptFeature::Extract(WorkspaceBundle*, const Sentence& sentence,
                                    FeatureValueList* values) {
  int counts[kNumClasses] = {};
  int total = 0;
  const std::string& text = sentence.text();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const int n = Utf8LeadLength(p[i]);
    if (i + n > size) break;
    int cls;
    if (n == 1) {
      const bool letter = (p[i] | 0x20) >= 'a' && (p[i] | 0x20) <= 'z';
      if (!letter) {
        ++i;
        continue;
      }
      cls = 1;
    } else if (n == 2) {
      const uint32_t cp = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      cls = cp >= 0x370 && cp <= 0x3FF   ? 5
            : cp >= 0x400 && cp <= 0x4FF ? 6
            : cp >= 0x590 && cp <= 0x5FF ? 7
            : cp >= 0x600 && cp <= 0x6FF ? 8
                                         : 2;
    } else if (n == 3) {
      const uint32_t cp =
          ((p[i] & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
      cls = cp >= 0x1100 && cp <= 0x11FF   ? 9
            : cp >= 0x3041 && cp <= 0x309F ? 10
            : cp >= 0x30A0 && cp <= 0x30FF ? 11
                                           : 3;
    } else {
      cls = 4;
    }
    ++counts[cls];
    ++total;
    i += n;
  }
  for (int c = 0; c < kNumClasses; ++c) {
    if (counts[c] > 0) {
      values->Add(kind(), WeightedFeatureValue::Pack(
                              c, static_cast<float>(counts[c]) / static_cast<float>(total)));
    }
  }
}

void ScriptFeature::Initialize(TaskSpecContext*) {
  set_kind(std::make_unique<CountedFeatureKind>("script", kNumScriptCodes + 1));
}

int64_t ScriptFeature::ComputeValue(WorkspaceBundle*, const Sentence& sentence,
                                    FeatureValueList*) {
  const std::string& text = sentence.text();
  ScriptSpanScanner scanner(text.data(), static_cast<int>(text.size()), /*plain_text=*/true);
  scanner.set_map_offsets(false);
  // The first span's script is that of the first letter; only a Han span
  // needs its text.
  int first_script;
  scanner.SkipToLetter(text.data(), static_cast<int>(text.size()), &first_script);
  if (first_script != kScriptHani) return first_script;
  ScriptSpan span;
  scanner.NextSpan(&span);
  Utf8TextView view;
  view.PointTo(span.text, span.text_bytes);
  int hangul = 0;
  int other = 0;
  for (auto it = view.begin(); it.pointer() < view.end().pointer(); ++it) {
    const uint32_t cp = *it;
    if (cp == 0x20) continue;
    const bool is_hangul = (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
                           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                           (cp >= 0xD7B0 && cp <= 0xD7FF) || (cp >= 0xFFA0 && cp <= 0xFFDC);
    (is_hangul ? hangul : other)++;
  }
  return hangul > other ? kScriptHangul : kScriptHani;
}

}  // namespace ostrel_lang_id

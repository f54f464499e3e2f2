/*
 * Turns a sentence into one list of (kind, value) features per embedding space.
 * RegisterLanguageFeatureFunctions has to run first, because Configure parses the feature specs
 * and looks up their functions by name. Initialize then creates and numbers the kinds, and
 * DeclareWorkspaces fills the catalog that Extract needs. Extract prepares the spaces before
 * filling the lists. The n-gram functions count byte sequences over a per-thread scratch area that
 * keeps the last framed text and its sorted windows, so functions of one extraction can share that
 * work.
 */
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

// Hashes in the manner of MurmurHash2. The result picks embedding rows, so changing a constant or
// the order of steps sends n-grams to other rows than the model's tables were made for. The length
// enters the starting value. A 7-byte text takes one four-byte round and then the three-byte tail.
uint32_t HashBytes32(const char* data, size_t length, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  constexpr int r = 24;
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  while (length >= 4) {
    // Assembling the bytes by hand gives the same word on hosts of either byte order. The last
    // byte is widened first because shifting a value of 128 or more by 24 would overflow int.
    uint32_t k = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    p += 4;
    length -= 4;
  }
  // The cases fall through so that the remaining one to three bytes are mixed in before a single
  // multiplication. With no bytes left, that multiplication is skipped too.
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
  // Spreads the last bytes over the whole word, which matters because callers reduce the hash with
  // a modulus.
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

uint32_t HashWithDefaultSeed(std::string_view text) {
  return HashBytes32(text.data(), text.size(), 0xBEEF);
}

// The continuous flag is read from name_, not from the moved-from argument, so name_ has to be
// declared before continuous_. The flag depends on the name alone: a kind with packed weights
// needs "continuous" somewhere in its name.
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

// One past the largest key, since the map is ordered. Gaps count: keys 0 and 3 give a size of 4.
// The smallest key is checked because a negative value could not be a row.
int64_t NamedValuesFeatureKind::DomainSize() const {
  if (names_.empty()) return 0;
  LEXOR_CHECK(names_.begin()->first >= 0);
  return names_.rbegin()->first + 1;
}

// The weight's bits go in the upper half and the id in the lower: id 2 with weight 0.5 becomes
// 0x3F00000000000002. The bits are widened to 64 before the shift, as shifting a 32-bit value by
// 32 is undefined.
int64_t WeightedFeatureValue::Pack(uint32_t id, float weight) {
  const uint64_t bits = std::bit_cast<uint32_t>(weight);
  return static_cast<int64_t>((bits << 32) | id);
}

float WeightedFeatureValue::Weight(int64_t value) {
  // The unsigned cast makes the shift fill with zeros even if a negative weight has set the top
  // bit.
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

// Returns the slot index of a name within its type, adding it when new. Asking for "a", "b" and
// "a" again gives 0, 1 and 0, so functions that request the same name share a slot.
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

// Gives each type as many slots as the catalog has names for it, so an index from Request fits.
// Earlier slots are dropped first, which leaves no state from a previous sentence.
void WorkspaceBundle::Reset(const WorkspaceCatalog& catalog) {
  slots_.clear();
  for (const auto& [type, names] : catalog.types()) slots_[type].resize(names.size());
}

int WorkspaceBundle::slot_count() const {
  int n = 0;
  for (const auto& [type, slots] : slots_) n += static_cast<int>(slots.size());
  return n;
}

// Extractor and descriptor are kept as raw pointers, and both have to stay in place while the
// function lives.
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

// Falls back to the kinds that AppendKinds reports, for functions that do not use kind_. The
// result is null unless there is exactly one.
FeatureKind* FeatureFunctionBase::SingleKind() {
  if (kind_) return kind_.get();
  std::vector<FeatureKind*> kinds;
  AppendKinds(&kinds);
  return kinds.size() == 1 ? kinds[0] : nullptr;
}

// An explicit name in the descriptor wins; otherwise the written spec is the name, after a prefix
// and a dot if there is a prefix. Kinds named from this inherit the word "continuous" from the
// function's type in the spec, while an explicit name without it makes the kind discrete.
std::string FeatureFunctionBase::name() const {
  if (!descriptor_->name().empty()) return descriptor_->name();
  std::string spec = WriteFeatureSpec(*descriptor_);
  std::string_view view(spec);
  TrimSpace(&view);
  return prefix_.empty() ? std::string(view) : prefix_ + "." + std::string(view);
}

// The first parameter of that name wins. A missing one gives an empty string, which the typed
// readers below treat like an empty value.
std::string FeatureFunctionBase::Parameter(const std::string& name) const {
  for (const auto& p : descriptor_->parameter()) {
    if (p.name() == name) return p.value();
  }
  return std::string();
}

// The default replaces an absent or empty parameter, not one that cannot be parsed.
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
  // Just the exact text "true" counts; "1" and "True" give false.
  return value == "true";
}

void WholeSentenceFeature::Prepare(WorkspaceBundle*, const Sentence&) {}

// -1 means that there is no value to add. ComputeValue also receives the list, so an override can
// append values itself and return -1.
void WholeSentenceFeature::Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
                                   FeatureValueList* values) {
  const int64_t value = ComputeValue(workspaces, sentence, values);
  if (value != -1) values->Add(kind(), value);
}

int64_t WholeSentenceFeature::ComputeValue(WorkspaceBundle*, const Sentence&, FeatureValueList*) {
  return -1;
}

FeatureFunctionCatalog* FeatureFunctionCatalog::Get() {
  // Allocated once and not deleted, so the catalog stays usable while other static objects are
  // destroyed. The language initializes the static once even with several threads.
  static FeatureFunctionCatalog* catalog = new FeatureFunctionCatalog;
  return catalog;
}

// Stores the name pointers without copying, so they have to stay valid as string literals do. New
// entries go to the front of the list, and nothing here locks it.
void FeatureFunctionCatalog::Register(const char* name, const char* class_name, Factory factory) {
  head_ = new Entry{name, class_name, factory, head_};
}

// Searches from the newest entry, so a later registration hides an earlier one of the same name.
// An unknown name fails the check.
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

// May be called repeatedly and from several threads; the once flag keeps entries from being added
// twice and makes concurrent callers wait until the list is complete.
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

// The functions keep pointers to the elements of descriptor_, so descriptor_ must not change after
// this without creating them anew.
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

// Functions go first because the ones here create their kinds in Initialize. The kinds are then
// numbered in function order, so two kinds get bases 0 and 1.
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
    // The domain size is the largest of the kinds, not their sum: sizes 12 and 100 give 100.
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

// Replaces what values held. The reserve allows for one value per kind; functions that add more
// grow the list themselves.
void SentenceFeatureExtractor::Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
                                       FeatureValueList* values) const {
  values->Clear();
  values->Reserve(kinds_.size());
  for (auto& f : functions_) f->Extract(workspaces, sentence, values);
}

EmbeddingFeatureExtractorBase::~EmbeddingFeatureExtractorBase() = default;

// Splits the settings at semicolons. The position in each list is the space number, so specs,
// names and dimensions have to be given in the same order.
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

// The base call comes first because it fills feature_specs_. Within a space, Parse precedes
// Configure since it creates the functions to be configured. One spec gives one space.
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

// The catalog should be the one that DeclareWorkspaces filled, or slot indices will not fit. The
// workspaces are local to the call, so sentences do not share them.
void TypedEmbeddingFeatureExtractor::Extract(const WorkspaceCatalog& catalog,
                                             const Sentence& sentence,
                                             std::vector<FeatureValueList>* values) const {
  LEXOR_CHECK(values->size() == spaces_.size());
  WorkspaceBundle workspaces;
  workspaces.Reset(catalog);
  // Finishing this pass over all spaces first lets one space's extraction read what another has
  // prepared.
  for (auto& space : spaces_) space->Prepare(&workspaces, sentence);
  for (size_t i = 0; i < spaces_.size(); ++i)
    spaces_[i]->Extract(&workspaces, sentence, &(*values)[i]);
}

void ContinuousBagOfNgramsFunction::Configure(TaskSpecContext*) {
  include_terminators_ = BoolParameter("include_terminators", false);
  include_spaces_ = BoolParameter("include_spaces", false);
  use_equal_weight_ = BoolParameter("use_equal_weight", false);
  // Ids are reduced modulo this, so it must not exceed the row count of the space's embedding
  // table.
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
  // Loads eight bytes whatever n is and clears those past n: "abc" becomes 0x6162630000000000. n
  // of 0 returns early because the mask would need a shift by 64.
  auto load = [](const char* p, size_t n) -> uint64_t {
    if (n == 0) return 0;
    uint64_t w;
    std::memcpy(&w, p, sizeof(w));
    // Puts the first byte on top on a little-endian host, so comparing integers orders texts as
    // comparing bytes would.
    w = __builtin_bswap64(w);
    return n >= 8 ? w : w & (~uint64_t{0} << (64 - 8 * n));
  };
  *high = load(text, std::min<size_t>(size, 8));
  *low = load(text + 8, size > 8 ? std::min<size_t>(size - 8, 8) : 0);
}

// A distinct n-gram of the framed text: its first sixteen bytes read
// big-endian (zero-padded), which order texts of up to sixteen bytes, and
// where its bytes are.
struct Ngram {
  uint64_t high;
  uint64_t low;
  uint32_t offset;
  uint32_t size;
  int count;
};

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
    // Bounds both characters and bytes. With terminators a space grows to three characters, and
    // two more frame the text: "ab c" allows 4 * 3 + 2 = 14 where "^ab$ ^c$" takes 8.
    const size_t most = source.size() * (include_terminators ? 3 : 1) + 2;
    // Two arrays of most + 1 offsets, then the bytes and padding rounded up to whole words: 2 * 15
    // + 33 / 4 = 38 for a bound of 14.
    const size_t words = 2 * (most + 1) + (most + kPadding + 3) / 4;
    // Grows but does not shrink. The pointers are taken after the resize, which may move the data;
    // framing another text in the same storage overwrites the earlier one.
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
      // A zero byte ends the text.
      if (lead == 0) break;
      const size_t full = Utf8LeadLength(lead);
      const size_t n = std::min<size_t>(full, source.size() - i);
      // The lead byte promises more bytes than are left. The character is kept short, and the flag
      // later rules out comparing by ranks.
      if (n < full) cut_ = true;
      if (n == 1) {
        // Closes one word and opens the next, so "a b" becomes "^a$ ^b$" with seven characters.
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
    // The extra entry gives the last character an end, so Size and At work when first + n equals
    // count_.
    starts_[count_] = static_cast<uint32_t>(put - bytes_);
    std::memset(put, 0, kPadding);
  }

  int count() const { return count_; }
  const char* bytes() const { return bytes_; }
  // Whether the last character is shorter than its lead byte tells.
  bool cut() const { return cut_; }
  // Calls visit(first) for each n-gram of n characters in order, those with
  // a space character left out unless include_spaces.
  template <typename Visit>
  void VisitStarts(int n, bool include_spaces, Visit visit) const {
    if (include_spaces) {
      for (int first = 0; first + n <= count_; ++first) visit(first);
      return;
    }
    // Walks the stretches between spaces, the last one ending at count_. In "^ab$ ^c$" the space
    // has index 4, so trigrams start at 0 and 1, then at 5. A stretch shorter than n yields
    // nothing.
    int begin = 0;
    for (int s = 0; s <= space_count_; ++s) {
      const int end = s < space_count_ ? static_cast<int>(spaces_[s]) : count_;
      for (int first = begin; first + n <= end; ++first) visit(first);
      begin = end + 1;
    }
  }
  uint32_t Offset(int first) const { return starts_[first]; }
  uint32_t Size(int first, int n) const { return starts_[first + n] - starts_[first]; }
  // Character i's bytes read big-endian, zero-padded.
  uint32_t CharacterKey(int i) const {
    uint32_t w;
    // Reads four bytes even at the last character, which the zero padding allows for.
    std::memcpy(&w, bytes_ + starts_[i], sizeof(w));
    w = __builtin_bswap32(w);
    const uint32_t size = starts_[i + 1] - starts_[i];
    // A four-byte character skips the mask, as its shift would be 32. For two bytes the mask is
    // 0xFFFF0000, so C3 A9 gives 0xC3A90000.
    return size >= 4 ? w : w & ~(~uint32_t{0} >> (8 * size));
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
  // These point into the caller's storage, so copying a FramedText copies the view and not the
  // text.
  uint32_t* starts_ = nullptr;
  uint32_t* spaces_ = nullptr;
  char* bytes_ = nullptr;
  int count_ = 0;
  int space_count_ = 0;
  bool cut_ = false;
};

// Working storage of the n-gram functions, one per thread, kept from call
// to call: an extraction allocates only for a text longer than any before.
struct NgramScratch {
  std::vector<uint32_t> framed_storage;
  // The framed text of the last sentence seen and its sorted windows
  // (below), which the other n-gram functions of the same extraction reuse.
  FramedText framed;
  std::string framed_source;
  bool framed_terminators = false;
  // Belongs to framed: cleared when a new text is framed and set by SortWindows.
  bool sorted = false;
  // Per character: its rank (from 1) among the text's distinct characters
  // in byte order, then kWindow zeros; and how many characters from it on
  // hold no space (at most kWindow).
  std::vector<uint32_t> ranks;
  std::vector<uint8_t> unspaced;
  std::vector<uint32_t> character_slots;
  std::vector<uint32_t> character_keys;
  std::vector<uint64_t> sorted_characters;
  std::vector<uint32_t> order;
  // Per sorted position: how many characters (at most kWindow) its window
  // shares with the one before.
  std::vector<uint8_t> shared;
  std::vector<uint32_t> other;
  std::vector<uint32_t> counts;
  std::vector<Ngram> ngrams;
};

// N-grams of up to this many characters are counted from the sorted windows.
constexpr int kWindow = 4;

// Out of line: the thread-local address is looked up once a call, not in loops.
[[gnu::noinline]] NgramScratch& ThreadNgramScratch() {
  thread_local NgramScratch scratch;
  return scratch;
}

// The framed text of source, built at most once for the functions of one
// extraction.
const FramedText& FramedTextOf(std::string_view source, bool include_terminators,
                               NgramScratch* scratch) {
  // Empty storage means that nothing has been framed yet. Without that test, a first empty
  // sentence without terminators would match the initial fields and return a text with null
  // pointers.
  if (scratch->framed_storage.empty() || scratch->framed_terminators != include_terminators ||
      scratch->framed_source != source) {
    scratch->framed = FramedText(source, include_terminators, &scratch->framed_storage);
    // A copy is compared next time, since the caller's sentence may change or be gone by then.
    scratch->framed_source.assign(source);
    scratch->framed_terminators = include_terminators;
    scratch->sorted = false;
  }
  return scratch->framed;
}

// Ranks and unspaced runs of the characters (see NgramScratch). Where
// every character is as long as its lead byte tells, no character's bytes
// begin another's, so n-grams of n characters compare as their ranks do.
void RankCharacters(const FramedText& text, NgramScratch* scratch) {
  const int count = text.count();
  std::vector<uint32_t>& ranks = scratch->ranks;
  // Real ranks start at 1, so the zeros past the end sort a window cut off by the end before
  // longer ones, and reading kWindow ranks from the last character stays inside the vector.
  ranks.assign(static_cast<size_t>(count + kWindow), 0);
  std::vector<uint8_t>& unspaced = scratch->unspaced;
  unspaced.resize(static_cast<size_t>(count + 1));
  std::vector<uint32_t>& keys = scratch->character_keys;
  keys.clear();
  // ASCII by its byte, the others through an open-addressing table of
  // indices plus one.
  uint32_t ascii[0x80] = {};
  // The table gets at least twice as many slots as characters, so probing finds a free one: 9
  // characters give 32 slots. Starting at 1 keeps the hash shift below 32.
  int bits = 1;
  while ((1 << bits) < 2 * count) ++bits;
  scratch->character_slots.assign(size_t{1} << bits, 0);
  uint32_t* const slots = scratch->character_slots.data();
  const uint32_t mask = (1u << bits) - 1;
  for (int i = 0; i < count; ++i) {
    const uint32_t key = text.CharacterKey(i);
    uint32_t* entry;
    // True for a single byte below 0x80: the top bit is clear and the three lower bytes are zero.
    if ((key & 0x80FFFFFFu) == 0) {
      entry = &ascii[key >> 24];
    } else {
      // The product's top bits choose the slot, and collisions move on to the next slot, wrapping
      // around at the end.
      uint32_t slot = (key * 0x9E3779B1u) >> (32 - bits);
      while (slots[slot] != 0 && keys[slots[slot] - 1] != key) slot = (slot + 1) & mask;
      entry = &slots[slot];
    }
    if (*entry == 0) {
      keys.push_back(key);
      *entry = static_cast<uint32_t>(keys.size());
    }
    // Holds the index in order of first appearance for now; the last loop turns it into a rank.
    ranks[i] = *entry - 1;
  }
  std::vector<uint64_t>& sorted = scratch->sorted_characters;
  sorted.clear();
  // The key on top decides the order, and the index below travels along to tell whose rank it is.
  for (size_t k = 0; k < keys.size(); ++k) sorted.push_back((uint64_t{keys[k]} << 32) | k);
  std::sort(sorted.begin(), sorted.end());
  // keys[] now maps an index to its rank.
  for (size_t r = 0; r < sorted.size(); ++r)
    keys[static_cast<uint32_t>(sorted[r])] = static_cast<uint32_t>(r + 1);
  // No index when the text has no space.
  const uint32_t space = ascii[static_cast<unsigned char>(' ')] - 1;
  unspaced[count] = 0;
  // Runs backwards because each length builds on the next one: "ab c" gives 2, 1, 0, 1. The space
  // test has to read ranks[i] before it is overwritten.
  for (int i = count - 1; i >= 0; --i) {
    const bool at_space = ranks[i] == space;
    ranks[i] = keys[ranks[i]];
    unspaced[i] = at_space ? 0 : static_cast<uint8_t>(std::min(unspaced[i + 1] + 1, kWindow));
  }
}

// The character positions in the order of the kWindow characters from
// each, by their ranks (one counting pass a character, the last first),
// into scratch->order, and what each shares with the one before: the
// n-grams of up to kWindow characters that start there then come in byte
// order, equal ones together.
void SortWindows(const FramedText& text, NgramScratch* scratch) {
  // Lets a second n-gram function on the same text reuse the order, whatever its size up to
  // kWindow.
  if (scratch->sorted) return;
  scratch->sorted = true;
  RankCharacters(text, scratch);
  const size_t count = static_cast<size_t>(text.count());
  const uint32_t* const ranks = scratch->ranks.data();
  // Ranks run from 0 for the padding up to the number of distinct characters.
  const size_t buckets = scratch->character_keys.size() + 1;
  std::vector<uint32_t>& order = scratch->order;
  std::vector<uint32_t>& other = scratch->other;
  order.resize(count);
  other.resize(count);
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  std::vector<uint32_t>& counts = scratch->counts;
  // Each pass is stable, so windows equal in character k keep the order that the later characters
  // gave them. Going from first to last would undo the earlier passes.
  for (int k = kWindow - 1; k >= 0; --k) {
    counts.assign(buckets + 1, 0);
    // Counting one place higher turns the running sums into start positions: ranks 1, 2, 1 leave 0
    // for rank 1 and 2 for rank 2.
    for (const uint32_t first : order) ++counts[ranks[first + k] + 1];
    for (size_t r = 1; r < buckets; ++r) counts[r] += counts[r - 1];
    for (const uint32_t first : order) other[counts[ranks[first + k]]++] = first;
    order.swap(other);
  }
  std::vector<uint8_t>& shared = scratch->shared;
  shared.resize(count);
  // For "abab" the order is 2, 0, 3, 1 and the shared lengths are 0, 2, 0, 1. With n = 2, "ab" is
  // then counted twice and "ba" once.
  for (size_t i = 0; i < count; ++i) {
    int k = 0;
    if (i > 0) {
      while (k < kWindow && ranks[order[i - 1] + k] == ranks[order[i] + k]) ++k;
    }
    shared[i] = static_cast<uint8_t>(k);
  }
}

// The distinct n-grams of n characters (1 to kWindow) with their counts,
// in byte order, into scratch->ngrams (keys left unset); *total counts
// them all. The windows of one n-gram are all kept or all left out, so a
// kept window shares fewer than n characters with the one before exactly
// when it starts another n-gram.
void CountWindowNgrams(const FramedText& text, int n, bool include_spaces, NgramScratch* scratch,
                       int* total) {
  SortWindows(text, scratch);
  std::vector<Ngram>& runs = scratch->ngrams;
  runs.clear();
  *total = 0;
  // Also keeps the unsigned last_start below from wrapping around.
  if (text.count() < n) return;
  const size_t count = scratch->order.size();
  const uint32_t* const order = scratch->order.data();
  const uint8_t* const shared = scratch->shared.data();
  runs.reserve(count);
  auto fold = [&](auto kept) {
    int seen = 0;
    for (size_t i = 0; i < count; ++i) {
      const uint32_t first = order[i];
      if (!kept(first)) continue;
      ++seen;
      // Needs no test for an empty list: the first kept window shares fewer than n characters and
      // so has started a run.
      if (shared[i] >= n) {
        runs.back().count += 1;
      } else {
        runs.push_back({0, 0, text.Offset(static_cast<int>(first)),
                        text.Size(static_cast<int>(first), n), 1});
      }
    }
    *total = seen;
  };
  if (include_spaces) {
    // Windows that begin later would run past the end of the text.
    const uint32_t last_start = static_cast<uint32_t>(text.count() - n);
    fold([last_start](uint32_t first) { return first <= last_start; });
  } else {
    const uint8_t* const unspaced = scratch->unspaced.data();
    // An unspaced run of n characters also ends inside the text, since the count starts from zero
    // at the end.
    fold([unspaced, n](uint32_t first) { return unspaced[first] >= n; });
  }
}

// The same for any text: every n-gram sorted by its bytes, equal runs
// folded.
std::vector<Ngram> CountNgrams(const FramedText& text, int n, bool include_spaces, int* total) {
  std::vector<Ngram> all;
  *total = 0;
  // The number of start positions, which is reached when spaces are included or absent.
  const int most = text.count() - n + 1;
  if (n <= 0 || most <= 0) return all;
  all.reserve(static_cast<size_t>(most));
  text.VisitStarts(n, include_spaces, [&](int first) { all.push_back(text.At(first, n)); });
  *total = static_cast<int>(all.size());
  const char* bytes = text.bytes();
  auto view = [bytes](const Ngram& g) { return std::string_view(bytes + g.offset, g.size); };
  // The two keys settle most comparisons. Full bytes are compared when the first sixteen agree, as
  // with longer n-grams that share a beginning.
  std::sort(all.begin(), all.end(), [&view](const Ngram& a, const Ngram& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return view(a) < view(b);
  });
  std::vector<Ngram> runs;
  // Sorting has put equal n-grams side by side, so comparing with the last run is enough.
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

// Adds one weighted value per distinct n-gram. Two n-grams may hash to the same id; they stay
// separate entries here, and their weights add up in the embedding lookup.
void ContinuousBagOfNgramsFunction::Extract(WorkspaceBundle*, const Sentence& sentence,
                                            FeatureValueList* values) {
  NgramScratch& scratch = ThreadNgramScratch();
  const FramedText& text = FramedTextOf(sentence.text(), include_terminators_, &scratch);
  // The distinct n-grams in byte order with their counts: the order of an
  // ordered map of strings, without a node or a string per n-gram.
  int total = 0;
  if (size_ <= 0) {
    scratch.ngrams.clear();
  } else if (size_ <= kWindow && !text.cut()) {
    CountWindowNgrams(text, size_, include_spaces_, &scratch, &total);
  } else {
    scratch.ngrams = CountNgrams(text, size_, include_spaces_, &total);
  }
  const std::vector<Ngram>& ngrams = scratch.ngrams;
  const size_t distinct = ngrams.size();
  const uint32_t dim = static_cast<uint32_t>(id_dim_);
  values->Reserve(static_cast<size_t>(values->size()) + distinct);
  for (const Ngram& g : ngrams) {
    // Weights add up to about 1 either way. The bigrams of "abab" get 2/3 and 1/3 by count, or 1/2
    // each with equal weight. No n-grams means no pass through the loop, so neither divisor is
    // zero.
    const float weight = use_equal_weight_ ? static_cast<float>(1.0 / distinct)
                                           : static_cast<float>(g.count) / static_cast<float>(total);
    // A dimension of zero would make the modulus undefined, so it maps to id 0.
    const uint32_t id = dim == 0 ? 0 : HashBytes32(text.bytes() + g.offset, g.size, 0xBEEF) % dim;
    values->Add(kind(), WeightedFeatureValue::Pack(id, weight));
  }
}

void RelevantScriptFeature::Initialize(TaskSpecContext*) {
  set_kind(std::make_unique<CountedFeatureKind>(name(), kNumClasses));
}

// Adds, for each character class that occurs, its share of the counted characters. "ab" followed
// by a Cyrillic letter gives 2/3 for class 1 and 1/3 for class 6.
void RelevantScriptFeature::Extract(WorkspaceBundle*, const Sentence& sentence,
                                    FeatureValueList* values) {
  // Classes up to 11 are assigned below, so kNumClasses has to be at least 12.
  int counts[kNumClasses] = {};
  int total = 0;
  const std::string& text = sentence.text();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const int n = Utf8LeadLength(p[i]);
    // A character cut off by the end stops the scan, which keeps the reads of following bytes
    // inside the text.
    if (i + n > size) break;
    int cls;
    if (n == 1) {
      // Setting bit 0x20 folds upper case to lower, so 'A' (0x41) is tested as 'a' (0x61). Other
      // single bytes, such as digits and spaces, are left out of the total too.
      const bool letter = (p[i] | 0x20) >= 'a' && (p[i] | 0x20) <= 'z';
      if (!letter) {
        ++i;
        continue;
      }
      cls = 1;
    } else if (n == 2) {
      // Five bits from the lead byte and six from the next: D0 AF gives 0x42F, which is class 6.
      const uint32_t cp = ((p[i] & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
      cls = cp >= 0x370 && cp <= 0x3FF   ? 5
            : cp >= 0x400 && cp <= 0x4FF ? 6
            : cp >= 0x590 && cp <= 0x5FF ? 7
            : cp >= 0x600 && cp <= 0x6FF ? 8
                                         : 2;
    } else if (n == 3) {
      // Four bits from the lead byte and six from each of the others: E3 81 82 gives 0x3042, class
      // 10.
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
  // Values come out in ascending class order. When nothing was counted, no class passes the test
  // and the division by a zero total is not reached.
  for (int c = 0; c < kNumClasses; ++c) {
    if (counts[c] > 0) {
      values->Add(kind(), WeightedFeatureValue::Pack(
                              c, static_cast<float>(counts[c]) / static_cast<float>(total)));
    }
  }
}

void ScriptFeature::Initialize(TaskSpecContext*) {
  // The fixed name lacks "continuous", so the value is a plain script code rather than a packed id
  // and weight.
  set_kind(std::make_unique<CountedFeatureKind>("script", kNumScriptCodes + 1));
}

// Gives the script of the first letter, except that a Han result is decided by counting Hangul
// against other characters in the first span.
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
  // Comparing with less-than ends the loop even if the last step lands past the end.
  for (auto it = view.begin(); it.pointer() < view.end().pointer(); ++it) {
    const uint32_t cp = *it;
    // Spaces would otherwise count against Hangul.
    if (cp == 0x20) continue;
    const bool is_hangul = (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
                           (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                           (cp >= 0xD7B0 && cp <= 0xD7FF) || (cp >= 0xFFA0 && cp <= 0xFFDC);
    (is_hangul ? hangul : other)++;
  }
  // Hangul needs a strict majority: 3 against 2 gives Hangul, while 2 against 2 stays Han.
  return hangul > other ? kScriptHangul : kScriptHani;
}

}  // namespace ostrel_lang_id

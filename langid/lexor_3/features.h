/*
 * Turns a sentence into lists of feature values, one list per embedding space, that a network can
 * read. Feature functions are made by factories looked up by name in a process-wide catalog, and
 * each may own a kind that describes its values. A SentenceFeatureExtractor groups the functions
 * of one space, and a TypedEmbeddingFeatureExtractor owns one such extractor per space. Setup
 * passes a TaskSpecContext through Configure and Initialize, and a WorkspaceCatalog through
 * DeclareWorkspaces. For each sentence, Prepare and Extract then share a WorkspaceBundle and
 * append (kind, value) pairs to a FeatureValueList.
 */
#ifndef LANGID_LEXOR_3_FEATURES_H_
#define LANGID_LEXOR_3_FEATURES_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "langid/lexor_3/proto/sentence.pb.h"
#include "langid/lexor_3/proto/task_spec.pb.h"

namespace ostrel_lang_id {

class TaskSpecContext;

// 32-bit MurmurHash2 of data with the given seed.
uint32_t HashBytes32(const char* data, size_t length, uint32_t seed);
// The caller cannot choose the seed here, so results compare only with hashes of the same seed.
// The view carries its length, so the text needs no terminating zero.
uint32_t HashWithDefaultSeed(std::string_view text);

// How the network reads a feature value: a discrete id, or (continuous
// kinds) an id with a float weight packed into 64 bits.
class FeatureKind {
 public:
  explicit FeatureKind(std::string name);
  // Virtual because FeatureFunctionBase deletes its kind through a FeatureKind pointer.
  virtual ~FeatureKind();
  virtual std::string ValueName(int64_t value) const = 0;
  virtual int64_t DomainSize() const = 0;

  const std::string& name() const { return name_; }
  int64_t base() const { return base_; }
  // The base is 0 until this is called; the kind itself does not check the new value against
  // DomainSize().
  void set_base(int64_t base) { base_ = base; }
  bool is_continuous() const { return continuous_; }

 private:
  std::string name_;
  int64_t base_ = 0;
  // Private and without a setter or default, so FeatureKind itself has to give it a value; derived
  // kinds can only read it through is_continuous().
  bool continuous_;
};

class CountedFeatureKind : public FeatureKind {
 public:
  CountedFeatureKind(std::string name, int64_t size);
  std::string ValueName(int64_t value) const override;
  int64_t DomainSize() const override { return size_; }

 private:
  int64_t size_;
};

class NamedValuesFeatureKind : public FeatureKind {
 public:
  NamedValuesFeatureKind(std::string name, const std::map<int64_t, std::string>& names);
  std::string ValueName(int64_t value) const override;
  int64_t DomainSize() const override;

 private:
  // Held by value, so the map passed to the constructor need not outlive the kind. Each value has
  // at most one name.
  std::map<int64_t, std::string> names_;
};

struct WeightedFeatureValue {
  static int64_t Pack(uint32_t id, float weight);
  // The cast keeps the low 32 bits, so the id must sit there and the weight in the upper half. For
  // example, 0x3F00000000000007 gives id 7 whatever the upper bits hold.
  static uint32_t Id(int64_t value) { return static_cast<uint32_t>(value); }
  static float Weight(int64_t value);
};

class FeatureValueList {
 public:
  // Stores the kind pointer without taking ownership, so the kind must outlive its entries. Adding
  // may reallocate the storage, so do not call it while looping over items().
  void Add(const FeatureKind* kind, int64_t value) { items_.emplace_back(kind, value); }
  // Drops the pairs but keeps the allocated capacity, so one list can be refilled cheaply for the
  // next sentence.
  void Clear() { items_.clear(); }
  void Reserve(size_t n) { items_.reserve(n); }
  int size() const { return static_cast<int>(items_.size()); }
  // Index i runs from 0 to size() - 1, and kind(i) and value(i) read the two halves of the same
  // pair.
  const FeatureKind* kind(int i) const;
  int64_t value(int i) const;
  // Every (kind, value) pair in order, for loops over the whole list.
  const std::vector<std::pair<const FeatureKind*, int64_t>>& items() const { return items_; }

 private:
  std::vector<std::pair<const FeatureKind*, int64_t>> items_;
};

// Workspace kinds that feature functions may request; none of the
// identifier's functions requests one.
class WorkspaceCatalog {
 public:
  WorkspaceCatalog();
  ~WorkspaceCatalog();
  int Request(const std::string& type, const std::string& name);
  std::string Description() const;
  const std::unordered_map<std::string, std::vector<std::string>>& types() const { return types_; }

 private:
  // Maps a workspace type to the names requested under it.
  std::unordered_map<std::string, std::vector<std::string>> types_;
};

class IntVectorWorkspace {
 public:
  static constexpr const char* kTypeName = "Vector";
  IntVectorWorkspace() = default;
  // Gives n zeros: 3 makes {0, 0, 0}, while the two-argument form with (3, 7) makes {7, 7, 7}. A
  // negative n would convert to a huge unsigned count, so n must be 0 or more.
  explicit IntVectorWorkspace(int n) : elements_(n, 0) {}
  IntVectorWorkspace(int n, int value) : elements_(n, value) {}
  explicit IntVectorWorkspace(std::vector<int> elements) : elements_(std::move(elements)) {}
  std::vector<int>& elements() { return elements_; }

 private:
  std::vector<int> elements_;
};

class IntVectorVectorWorkspace {
 public:
  static constexpr const char* kTypeName = "VectorVector";
  // Makes n empty inner vectors; a caller must grow an inner vector before indexing into it.
  explicit IntVectorVectorWorkspace(int n) : elements_(n) {}
  std::vector<std::vector<int>>& elements() { return elements_; }

 private:
  std::vector<std::vector<int>> elements_;
};

class WorkspaceBundle {
 public:
  void Reset(const WorkspaceCatalog& catalog);
  int slot_count() const;

 private:
  // The bundle owns its workspaces through unique_ptr, so it can be moved but not copied. The
  // value type admits IntVectorWorkspace only.
  std::unordered_map<std::string, std::vector<std::unique_ptr<IntVectorWorkspace>>> slots_;
};

// Declared early because functions point back to their extractor while the extractor classes below
// hold functions.
class FeatureExtractorBase;

class FeatureFunctionBase {
 public:
  FeatureFunctionBase(FeatureExtractorBase* extractor, const FeatureFunctionDescriptor* descriptor,
                      std::string prefix);
  // Virtual because extractors own their functions as WholeSentenceFeature pointers and destroy
  // the concrete type through them.
  virtual ~FeatureFunctionBase();
  virtual void Configure(TaskSpecContext* context);
  virtual void Initialize(TaskSpecContext* context);
  virtual void DeclareWorkspaces(WorkspaceCatalog* catalog);
  virtual void AppendKinds(std::vector<FeatureKind*>* kinds);
  virtual FeatureKind* SingleKind();
  virtual std::string CatalogName() const = 0;

  std::string name() const;
  std::string Parameter(const std::string& name) const;
  int IntParameter(const std::string& name, int default_value) const;
  bool BoolParameter(const std::string& name, bool default_value) const;
  // Null until set_kind() has been called; the function keeps ownership.
  const FeatureKind* kind() const { return kind_.get(); }

 protected:
  // Replacing a kind destroys the earlier one, which would leave pointers to it in value lists or
  // in an extractor's kinds_ dangling.
  void set_kind(std::unique_ptr<FeatureKind> kind) { kind_ = std::move(kind); }

 private:
  // Neither this pointer nor the descriptor is owned; both must stay valid as long as the function
  // uses them.
  FeatureExtractorBase* extractor_;
  const FeatureFunctionDescriptor* descriptor_;
  std::unique_ptr<FeatureKind> kind_;
  std::string prefix_;
};

// A feature function of a whole sentence.
class WholeSentenceFeature : public FeatureFunctionBase {
 public:
  using FeatureFunctionBase::FeatureFunctionBase;
  std::string CatalogName() const override { return "sentence feature function"; }
  virtual void Prepare(WorkspaceBundle* workspaces, const Sentence& sentence);
  // A function that yields several values overrides this, as the n-gram bag does. ScriptFeature
  // keeps this version and overrides ComputeValue() instead, which returns one value.
  virtual void Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
                       FeatureValueList* values);
  virtual int64_t ComputeValue(WorkspaceBundle* workspaces, const Sentence& sentence,
                               FeatureValueList* values);
};

// Registry of sentence feature functions by name; a singly linked list.
class FeatureFunctionCatalog {
 public:
  using Factory = std::unique_ptr<WholeSentenceFeature> (*)(
      FeatureExtractorBase*, const FeatureFunctionDescriptor*, const std::string&);

  static FeatureFunctionCatalog* Get();
  void Register(const char* name, const char* class_name, Factory factory);
  // Fatal when the name is not registered.
  Factory Lookup(const std::string& name) const;
  const char* catalog_name() const { return "sentence feature function"; }
  const char* type_name() const { return "WholeSentenceFeature"; }

 private:
  // The names are kept as bare pointers, not copies, so they must live as long as the catalog, as
  // string literals do.
  struct Entry {
    const char* name;
    const char* class_name;
    Factory factory;
    Entry* next;
  };
  Entry* head_ = nullptr;
};

// Registers the identifier's three feature-function kinds, once per process.
void RegisterLanguageFeatureFunctions();

class FeatureExtractorBase {
 public:
  FeatureExtractorBase();
  virtual ~FeatureExtractorBase();
  virtual void CreateFunctions() = 0;
  virtual void AppendKinds(std::vector<FeatureKind*>* kinds) = 0;
  // Returns a mutable pointer into the extractor itself, valid only while the extractor lives.
  FeatureExtractorDescriptor* descriptor() { return &descriptor_; }

 protected:
  FeatureExtractorDescriptor descriptor_;
  // Raw pointers without ownership; a kind held by a function's kind_ dies with that function.
  std::vector<FeatureKind*> kinds_;
};

// The functions of one embedding space.
class SentenceFeatureExtractor : public FeatureExtractorBase {
 public:
  void Parse(const std::string& spec);
  void CreateFunctions() override;
  void AppendKinds(std::vector<FeatureKind*>* kinds) override;
  void Configure(TaskSpecContext* context);
  void Initialize(TaskSpecContext* context);
  void DeclareWorkspaces(WorkspaceCatalog* catalog);
  // Const protects only the extractor's own members. The functions are reached through unique_ptr,
  // so their non-const Prepare() and Extract() can still change their state.
  void Prepare(WorkspaceBundle* workspaces, const Sentence& sentence) const;
  void Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
               FeatureValueList* values) const;
  int64_t DomainSize() const { return domain_size_; }
  int kind_count() const { return static_cast<int>(kinds_.size()); }

 private:
  // Destroyed before the base class's descriptor_, so a function that points into that descriptor
  // can still read it in its destructor.
  std::vector<std::unique_ptr<WholeSentenceFeature>> functions_;
  int64_t domain_size_ = 0;
};

class EmbeddingFeatureExtractorBase {
 public:
  virtual ~EmbeddingFeatureExtractorBase();
  virtual std::string ParameterPrefix() const = 0;
  virtual void Configure(TaskSpecContext* context);
  virtual void Initialize(TaskSpecContext* context);
  virtual void DeclareWorkspaces(WorkspaceCatalog* catalog) = 0;
  virtual SentenceFeatureExtractor* SpaceExtractor(int i) = 0;

  // Counts by embedding_dims_, so it is 0 while that vector is empty. The names, sizes and specs
  // must have the same length for one index i to mean the same space in all of them.
  int NumEmbeddings() const { return static_cast<int>(embedding_dims_.size()); }
  const std::vector<std::string>& embedding_names() const { return embedding_names_; }
  const std::vector<std::string>& feature_specs() const { return feature_specs_; }
  const std::vector<int>& embedding_dims() const { return embedding_dims_; }

 protected:
  // With LanguageFeatureExtractor, FullName("x") gives "language_identifier_x". ParameterPrefix()
  // is pure virtual here, so this must not be called from this class's constructor or destructor.
  std::string FullName(const std::string& name) const { return ParameterPrefix() + "_" + name; }

  std::vector<std::string> embedding_names_;
  std::vector<std::string> feature_specs_;
  std::vector<int> embedding_sizes_;
  std::vector<int> embedding_dims_;
  bool add_strings_ = false;
};

class TypedEmbeddingFeatureExtractor : public EmbeddingFeatureExtractorBase {
 public:
  ~TypedEmbeddingFeatureExtractor() override;
  void Configure(TaskSpecContext* context) override;
  void Initialize(TaskSpecContext* context) override;
  void DeclareWorkspaces(WorkspaceCatalog* catalog) override;
  SentenceFeatureExtractor* SpaceExtractor(int i) override;
  // Fills one value list per space.
  void Extract(const WorkspaceCatalog& catalog, const Sentence& sentence,
               std::vector<FeatureValueList>* values) const;

 private:
  // One owned extractor per embedding space; pointers from SpaceExtractor() must not be deleted by
  // the caller.
  std::vector<std::unique_ptr<SentenceFeatureExtractor>> spaces_;
};

class LanguageFeatureExtractor : public TypedEmbeddingFeatureExtractor {
 public:
  std::string ParameterPrefix() const override { return "language_identifier"; }
};

class ContinuousBagOfNgramsFunction : public WholeSentenceFeature {
 public:
  using WholeSentenceFeature::WholeSentenceFeature;
  void Configure(TaskSpecContext* context) override;
  void Initialize(TaskSpecContext* context) override;
  void Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
               FeatureValueList* values) override;

 private:
  // These initial values hold until something assigns the fields, so an object that has not been
  // configured counts neither terminators nor spaces in.
  bool include_terminators_ = false;
  bool include_spaces_ = false;
  bool use_equal_weight_ = false;
  int id_dim_ = 10000;
  int size_ = 3;
};

class RelevantScriptFeature : public WholeSentenceFeature {
 public:
  static constexpr int kNumClasses = 12;
  using WholeSentenceFeature::WholeSentenceFeature;
  void Initialize(TaskSpecContext* context) override;
  // Overrides Extract() rather than ComputeValue(), so one sentence can add several values to the
  // list, or none.
  void Extract(WorkspaceBundle* workspaces, const Sentence& sentence,
               FeatureValueList* values) override;
};

class ScriptFeature : public WholeSentenceFeature {
 public:
  using WholeSentenceFeature::WholeSentenceFeature;
  void Initialize(TaskSpecContext* context) override;
  // Hands back a single value for the whole sentence.
  int64_t ComputeValue(WorkspaceBundle* workspaces, const Sentence& sentence,
                       FeatureValueList* values) override;
};

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_FEATURES_H_

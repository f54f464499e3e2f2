#ifndef LANGID_LEXOR_3_LANGUAGE_IDENTIFIER_H_
#define LANGID_LEXOR_3_LANGUAGE_IDENTIFIER_H_

#include <memory>
#include <string>
#include <vector>

#include "langid/lexor_3/embedding_network.h"
#include "langid/lexor_3/features.h"

namespace ostrel_lang_id {

class TaskSpecContext;

inline constexpr char kUndeterminedLanguage[] = "und";
// Never more than this many input bytes are looked at.
inline constexpr int kMaxInputBytes = 10000;

// The feature description and embedding layout of the identifier.
extern const char kLanguageIdentifierFeatures[];
extern const char kLanguageIdentifierEmbeddingNames[];
extern const char kLanguageIdentifierEmbeddingDims[];

// Names the language of a UTF-8 text as one of 109 codes.
class NNetLanguageIdentifier {
 public:
  struct ByteSpan {
    int begin = 0;
    int end = 0;
    float probability = 0;
  };
  struct Result {
    std::string language = kUndeterminedLanguage;
    float probability = 0;
    bool reliable = false;
    float proportion = 0;
    std::vector<ByteSpan> spans;
  };

  NNetLanguageIdentifier();
  NNetLanguageIdentifier(int min_bytes, int max_bytes);
  // Over other tables (the identifier does not own the source).
  NNetLanguageIdentifier(int min_bytes, int max_bytes, const ModelParameterSource* model);
  ~NNetLanguageIdentifier();

  Result IdentifyLanguage(const std::string& text) const;
  std::vector<Result> IdentifyTopLanguages(const std::string& text, int n) const;

  // The text IdentifyLanguage classifies: cleaned, squeezed and sampled;
  // false when fewer bytes than the minimum are left before or after the
  // squeeze.
  bool PrepareText(const std::string& text, std::string* prepared) const;
  // Features and network on text that is already prepared valid UTF-8.
  Result IdentifyPreparedText(const std::string& text) const;
  // Long text reduced to evenly spread snippets.
  std::string SelectSnippets(const char* begin, int length) const;
  void SelectSnippetsInto(const char* begin, int length, std::string* out) const;
  std::string SelectSpanSnippets(const char* text, int bytes) const;
  // The first 10000 bytes at most, whole characters, with characters not
  // valid for interchange turned into spaces.
  static std::string UsableText(const std::string& text);
  // Features of a prepared text, one list per embedding space.
  void ExtractFeatures(const std::string& text, std::vector<FeatureValueList>* features) const;

  int min_bytes() const { return min_bytes_; }
  int max_bytes() const { return max_bytes_; }
  int num_snippets() const { return num_snippets_; }
  int snippet_size() const { return snippet_size_; }
  int num_languages() const { return num_languages_; }

 private:
  static void AppendUndeterminedResult(std::vector<Result>* results);
  // `prepared`: the text is a squeezed span text or join of them.
  void SelectSnippetsInto(const char* begin, int length, bool prepared, std::string* out) const;
  void ConfigureExtractor(TaskSpecContext* context);
  void InitializeExtractor(TaskSpecContext* context);

  int num_languages_;
  LanguageFeatureExtractor extractor_;
  WorkspaceCatalog workspaces_;
  std::unique_ptr<BuiltInLanguageModel> built_in_model_;
  EmbeddingScorer network_;
  int min_bytes_;
  int max_bytes_;
  int num_snippets_;
  int snippet_size_;
};

// Reliable from probability 0.7, for "hr" and "bs" from 0.5.
bool IsReliableResult(const std::string& language, float probability);
// The code of the language table at index (fatal outside the table).
std::string GetLanguageName(int index);
// Index of a code in the language table, -1 when absent.
int GetLanguageIndex(const std::string& code);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_LANGUAGE_IDENTIFIER_H_

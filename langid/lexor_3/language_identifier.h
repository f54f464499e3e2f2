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
  // false when too little of it is usable or its letters are no language's
  // (scattered single letters, or nothing left once repetition is squeezed).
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
  // PrepareText, telling also whether too much of the input is no text for
  // a reliable answer.
  bool PrepareText(const std::string& text, std::string* prepared, bool* not_text) const;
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

bool IsReliableResult(const std::string& language, float probability);
// The flag the identifier gives an answer found on text of that many
// letters: on short text the network is sure of answers it gets wrong far
// more often than on longer text, and most of its errors are between close
// neighbours (hr and bs, mr, hi and ne, ms and id, ...), so the threshold
// depends on both; it is never below the one above. An answer on fewer
// than 2 letters, or of a language with a close neighbour on fewer than 20,
// is never reliable; from 50 letters the thresholds are those above (hr and
// bs 0.58). False for a code not in the table. The identifier's flag also
// asks for a letter of the language's script in the text, and for input of
// which under a quarter of the bytes are no text.
bool IsReliableResult(const std::string& language, float probability, int letters);
// Letters of a prepared text: what an answer on it was found on.
int PreparedLetters(const std::string& prepared);
// The code of the language table at index (fatal outside the table).
std::string GetLanguageName(int index);
// Index of a code in the language table, -1 when absent.
int GetLanguageIndex(const std::string& code);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_LANGUAGE_IDENTIFIER_H_

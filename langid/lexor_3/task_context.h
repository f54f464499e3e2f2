/*
 * Declares the store for task parameters and inputs, the feature-model parser with its writers,
 * and small text helpers. A context owns its message and hands out pointers into it, so those end
 * with the context. The parser keeps its scanning state between its private calls, so one object
 * must not serve two threads at once.
 */
#ifndef LANGID_LEXOR_3_TASK_CONTEXT_H_
#define LANGID_LEXOR_3_TASK_CONTEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "langid/lexor_3/proto/task_spec.pb.h"

namespace ostrel_lang_id {

// Named text parameters and inputs of a task.
class TaskSpecContext {
 public:
  TaskSpecContext();
  ~TaskSpecContext();

  // Edits made through this pointer bypass the unique-name rule of SetParameterValue; lookups then
  // see the first match.
  TaskSpec* mutable_spec() { return &spec_; }
  const TaskSpec& spec() const { return spec_; }

  void SetParameterValue(const std::string& name, const std::string& value);
  std::string ParameterOr(const std::string& name, const std::string& default_value) const;
  std::string ParameterOr(const std::string& name, const char* default_value) const;
  int ParameterOr(const std::string& name, int default_value) const;
  double ParameterOr(const std::string& name, double default_value) const;
  bool ParameterOr(const std::string& name, bool default_value) const;
  std::string ParameterText(const std::string& name) const;
  int ParameterInt(const std::string& name) const;
  double ParameterReal(const std::string& name) const;
  bool ParameterBool(const std::string& name) const;

  TaskInput* FindOrAddInput(const std::string& name);
  TaskInput* FindOrAddInput(const std::string& name, const std::string& first,
                            const std::string& second);
  static std::string SingleInputPart(const TaskInput& input);
  static bool InputAccepts(const TaskInput& input, const std::string& first,
                           const std::string& second);

 private:
  const TaskSpec::Parameter* Find(const std::string& name) const;

  TaskSpec spec_;
};

// Parser of the feature-model language; syntax errors are fatal.
class FeatureSpecParser {
 public:
  void Parse(const std::string& spec, FeatureExtractorDescriptor* result);

 private:
  // kChar is a single character that starts no other kind, such as a bracket, comma or equals
  // sign.
  enum Token { kEnd, kName, kNumber, kString, kChar };

  void NextToken();
  void ParseFeature(FeatureFunctionDescriptor* feature);
  void ParseParameter(FeatureFunctionDescriptor* feature);

  std::string text_;
  // Offset of the next unread character, already past the current token.
  size_t pos_ = 0;
  size_t line_start_ = 0;
  size_t token_start_ = 0;
  int token_line_ = 0;
  int line_ = 0;
  Token token_ = kEnd;
  // Text of the current token: without quotes for kString, empty for kEnd.
  std::string token_text_;
};

std::string WriteFeatureSpec(const FeatureFunctionDescriptor& feature);
std::string WriteFeatureSpec(const FeatureExtractorDescriptor& descriptor);

std::vector<std::string> SplitOn(const std::string& text, char delimiter);
int TrimLeadingSpace(std::string_view* text);
int TrimTrailingSpace(std::string_view* text);
int TrimSpace(std::string_view* text);
// Returns true only if the whole text is a number that fits an int.
bool ParseIntAnyBase(const std::string& text, int* value);
// Like ParseIntAnyBase, stores a result even when it returns false.
bool ParseReal(const std::string& text, double* value);
std::string EscapeCString(const std::string& text);
void RemoveDoubleQuotes(std::string* text);
void ReplaceDigitsWithNine(std::string* text);

}  // namespace ostrel_lang_id

#endif  // LANGID_LEXOR_3_TASK_CONTEXT_H_

#ifndef BASE_JSON_JSON_PARSER_H_
#define BASE_JSON_JSON_PARSER_H_

#include <stddef.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base_export.h"
#include "base/compiler_specific.h"
#include "base/values.h"

namespace base {
namespace internal {

// The parser behind JSONReader. It is iterative: nesting lives on an
// explicit stack, so even a million opening brackets use no more machine
// stack than one. See json_reader.h for the grammar and the options.
class BASE_EXPORT JSONParser {
 public:
  enum class Error {
    kNone = 0,
    kUnexpectedEnd,
    kUnexpectedToken,
    kTrailingComma,
    kTooMuchNesting,
    kUnexpectedDataAfterRoot,
    kUnquotedDictionaryKey,
    kExpectedColon,
    kInvalidEscape,
    kInvalidSurrogate,
    kInvalidUTF8,
    kControlCharacter,
    kInvalidNumber,
    kUnrepresentableNumber,
    kUnterminatedComment,
  };

  // The stable message text of each error.
  static const char* ErrorToString(Error error);

  // `max_depth` is clamped to kAbsoluteMaxJSONDepth.
  JSONParser(int options, size_t max_depth);
  JSONParser(const JSONParser&) = delete;
  JSONParser& operator=(const JSONParser&) = delete;
  ~JSONParser();

  // Parses one document. On failure returns no value and records the error
  // and the 1-based line and column (in bytes) of the offending character,
  // or of the end of the input when it ended too early. Lines end at '\n'.
  std::optional<Value> Parse(std::string_view input);

  Error error() const { return error_; }
  std::string error_message() const { return ErrorToString(error_); }
  int error_line() const { return error_line_; }
  int error_column() const { return error_column_; }

 private:
  struct Frame;
  struct SpareStacks;
  static SpareStacks& Spare();

  bool ParseDocument(Value* out);
  // Skips whitespace and, when allowed, comments; false on an unterminated
  // comment.
  bool SkipWhitespace() {
    if (pos_ < input_.size()) {
      const char c = input_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '/')
        return true;
    }
    return SkipWhitespaceAndComments();
  }
  bool SkipWhitespaceAndComments();
  bool ParseKeyAndColon();
  // Appends the string's text to `out`.
  bool ParseString(std::string* out);
  // Writes the escape's text, at most four bytes, to `out`.
  bool ParseEscape(char* out, size_t* length);
  bool ParseHex(size_t pos, size_t digits, unsigned* out) const;
  bool ParseLiteral(std::string_view literal);
  // Parses a number and Add()s it.
  bool ParseNumber(Value* root);
  // Stores a complete value in the innermost open container, or as the
  // root when none is open.
  ALWAYS_INLINE void Add(Value&& value, Value* root);
  // Stores an empty string where Add() would store a value and returns it.
  ALWAYS_INLINE std::string* AddString(Value* root);
  // Closes the innermost container and Add()s it.
  void CloseTop(Value* root);

  bool Fail(Error error, size_t pos);

  const int options_;
  const size_t max_depth_;
  std::string_view input_;
  size_t pos_ = 0;
  std::vector<Frame> stack_;
  // Members of the open containers, innermost last.
  std::vector<Value::Dict::PendingEntry> entries_;
  std::vector<Value> items_;
  // The text of the open dictionaries' keys that had to be decoded (escapes,
  // non-ASCII text, control characters), in the order read, and where each
  // one's entry and text are.
  struct DecodedKey {
    size_t entry;
    size_t offset;
  };
  std::string key_text_;
  std::vector<DecodedKey> decoded_keys_;

  Error error_ = Error::kNone;
  int error_line_ = 0;
  int error_column_ = 0;
};

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_PARSER_H_

#ifndef BASE_JSON_JSON_READER_H_
#define BASE_JSON_JSON_READER_H_

#include <stddef.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/types/expected.h"
#include "base/values.h"

namespace base {

// Parser options; combine with |. The default, JSON_PARSE_RFC (0), is strict
// RFC 8259 JSON.
enum JSONParserOptions {
  JSON_PARSE_RFC = 0,
  // A comma may follow the last entry of a dictionary or list.
  JSON_ALLOW_TRAILING_COMMAS = 1 << 0,
  // Invalid UTF-8 in strings and unpaired surrogates in \u escapes become
  // U+FFFD (one per maximal ill-formed subsequence) instead of errors.
  JSON_REPLACE_INVALID_CHARACTERS = 1 << 1,
  // Raw control characters U+0000..U+001F are allowed inside strings.
  JSON_ALLOW_CONTROL_CHARS_IN_STRINGS = 1 << 2,
  // Raw '\n' and '\r' are allowed inside strings.
  JSON_ALLOW_NEWLINES_IN_STRINGS = 1 << 3,
  // The escape \v (vertical tab) is allowed.
  JSON_ALLOW_VERT_TAB = 1 << 4,
  // The escape \xHH is allowed and stands for U+00HH.
  JSON_ALLOW_X_ESCAPES = 1 << 5,
  // "// ..." to the end of the line and "/* ... */" count as whitespace.
  JSON_ALLOW_COMMENTS = 1 << 6,
  // Every optional extension above.
  JSON_PARSE_ALL_EXTENSIONS = JSON_ALLOW_TRAILING_COMMAS | JSON_REPLACE_INVALID_CHARACTERS |
                              JSON_ALLOW_CONTROL_CHARS_IN_STRINGS |
                              JSON_ALLOW_NEWLINES_IN_STRINGS | JSON_ALLOW_VERT_TAB |
                              JSON_ALLOW_X_ESCAPES | JSON_ALLOW_COMMENTS,
};

// Reads JSON text into a Value.
//
// Grammar: exactly one value, with optional whitespace (space, tab, '\n',
// '\r') around it and nothing else. No byte order mark. The text is UTF-8;
// `json` need not be NUL-terminated and is never read past its end.
//
// Decisions:
// - A key that repeats within one dictionary keeps its last value.
// - A number without fraction or exponent that fits in a signed 32-bit
//   integer is an INTEGER ("-0" is the integer 0). Every other number is a
//   DOUBLE: fractions, exponents ("1e2", "1.0") and integers outside the
//   int32 range. A number beyond the double range (1e400) is an error; one
//   too small to represent (1e-400) rounds to zero.
// - Invalid UTF-8 in a string, or an unpaired surrogate in a \u escape, is an
//   error unless JSON_REPLACE_INVALID_CHARACTERS. \u0000 is allowed.
// - More than `max_depth` nested dictionaries and lists is an error.
//   `max_depth` is capped at 1000, the deepest value the writer accepts.
//   Parsing uses no recursion.
//
// Errors carry one of these messages, and the 1-based line and column (in
// bytes; lines end at '\n') of the offending character, or of the end of
// the input when the text ends too early:
//   "Unexpected end of input."            "Unexpected token."
//   "Trailing comma not allowed."         "Too much nesting."
//   "Unexpected data after root element." "Dictionary keys must be quoted."
//   "Expected ':' after dictionary key."  "Invalid escape sequence."
//   "Unpaired surrogate in Unicode escape." "Invalid UTF-8 sequence."
//   "Control character in string."        "Invalid number."
//   "Number out of range."                "Unterminated comment."
class BASE_EXPORT JSONReader {
 public:
  static constexpr size_t kDefaultMaxDepth = 200;

  struct BASE_EXPORT Error {
    std::string message;
    int line = 0;
    int column = 0;
  };

  using Result = expected<Value, Error>;

  JSONReader() = delete;

  // The value, or none on any error.
  static std::optional<Value> Read(std::string_view json,
                                   int options = JSON_PARSE_RFC,
                                   size_t max_depth = kDefaultMaxDepth);

  // Read(), further requiring the root to be a dictionary.
  static std::optional<Value::Dict> ReadDict(std::string_view json,
                                             int options = JSON_PARSE_RFC,
                                             size_t max_depth = kDefaultMaxDepth);

  // The value, or the error with its position.
  static Result ReadAndReturnValueWithError(std::string_view json,
                                            int options = JSON_PARSE_RFC,
                                            size_t max_depth = kDefaultMaxDepth);
};

}  // namespace base

#endif  // BASE_JSON_JSON_READER_H_

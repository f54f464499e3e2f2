#ifndef BASE_JSON_JSON_WRITER_H_
#define BASE_JSON_JSON_WRITER_H_

#include <stddef.h>

#include <optional>
#include <string>

#include "base/base_export.h"
#include "base/values.h"

namespace base {

// Writes a Value as JSON text (RFC 8259, UTF-8).
//
// - Strings and keys are escaped by EscapeJSONString(): the output is valid
//   UTF-8 even when a string holds invalid UTF-8 (each bad sequence becomes
//   U+FFFD).
// - Doubles use the shortest text that reads back to the same double; an
//   integral double keeps a ".0" (or has an exponent) so that it reads back
//   as a double, unless OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION is given.
// - The write fails (returns false / no value) for a non-finite double, for
//   a binary value unless OPTIONS_OMIT_BINARY_VALUES is given (then the
//   entry or element is left out; a binary root still fails, as it would
//   leave no text), and for nesting deeper than 1000 dictionaries and lists.
//   On failure the output holds no partial text.
// - Each thread keeps its output buffer (up to 4 MiB) for the next write.
// - Compact output has no whitespace. OPTIONS_PRETTY_PRINT puts each entry
//   and element on its own line, indents by three spaces per level, writes
//   empty containers as {} and [], and ends the text with a newline.
class BASE_EXPORT JSONWriter {
 public:
  enum Options {
    OPTIONS_OMIT_BINARY_VALUES = 1 << 0,
    // Integral doubles within the int64 range are written as integers
    // ("3" rather than "3.0"); they then read back as integers.
    OPTIONS_OMIT_DOUBLE_TYPE_PRESERVATION = 1 << 1,
    OPTIONS_PRETTY_PRINT = 1 << 2,
  };

  JSONWriter() = delete;

  // Replaces the contents of `json` with the text of `node`.
  static bool Write(const Value& node, std::string* json);
  static bool WriteWithOptions(const Value& node, int options, std::string* json);
};

// Returns the JSON text of `node`, or no value when it cannot be written.
BASE_EXPORT std::optional<std::string> WriteJson(const Value& node);
BASE_EXPORT std::optional<std::string> WriteJson(const Value::Dict& node);
BASE_EXPORT std::optional<std::string> WriteJson(const Value::List& node);
BASE_EXPORT std::optional<std::string> WriteJsonWithOptions(const Value& node, int options);
BASE_EXPORT std::optional<std::string> WriteJsonWithOptions(const Value::Dict& node, int options);
BASE_EXPORT std::optional<std::string> WriteJsonWithOptions(const Value::List& node, int options);

namespace internal {

// Pretty text for Value::DebugString() and friends; never fails.
BASE_EXPORT std::string DebugStringForValue(const Value& value);
BASE_EXPORT std::string DebugStringForDict(const Value::Dict& dict);
BASE_EXPORT std::string DebugStringForList(const Value::List& list);

}  // namespace internal

}  // namespace base

#endif  // BASE_JSON_JSON_WRITER_H_

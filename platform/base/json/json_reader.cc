/*
 * Each entry point builds a parser for one call, runs it over the text and converts the outcome to
 * its return type. Read() and ReadDict() drop the error details, while
 * ReadAndReturnValueWithError() copies them out of the parser.
 */
#include "base/json/json_reader.h"

#include <utility>

#include "base/json/json_parser.h"

namespace base {

// static
std::optional<Value> JSONReader::Read(std::string_view json, int options, size_t max_depth) {
  internal::JSONParser parser(options, max_depth);
  return parser.Parse(json);
}

// static
std::optional<Value::Dict> JSONReader::ReadDict(std::string_view json,
                                                int options,
                                                size_t max_depth) {
  std::optional<Value> value = Read(json, options, max_depth);
  // The root check follows a complete parse, so malformed text and a well-formed list such as [1]
  // both end in nullopt.
  if (!value || !value->is_dict())
    return std::nullopt;
  return std::move(*value).TakeDict();
}

// static
JSONReader::Result JSONReader::ReadAndReturnValueWithError(std::string_view json,
                                                           int options,
                                                           size_t max_depth) {
  internal::JSONParser parser(options, max_depth);
  std::optional<Value> value = parser.Parse(json);
  if (value)
    return std::move(*value);
  return unexpected(Error{parser.error_message(), parser.error_line(), parser.error_column()});
}

}  // namespace base

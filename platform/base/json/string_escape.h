#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <string>
#include <string_view>

#include "base/base_export.h"

namespace base {

// Appends `str` to `dest` escaped as the body of a JSON string, surrounded by
// double quotes when `put_in_quotes` is set. The output is always valid
// UTF-8: each invalid byte sequence of `str` (ill-formed, overlong, surrogate
// or beyond U+10FFFF) is written as one U+FFFD per maximal ill-formed
// subpart. Escapes: \" \\ \b \f \n \r \t, every other control character
// below U+0020 and U+007F as \u00XX, and U+2028/U+2029 as \u2028/\u2029 so
// that the text is also safe inside script source. Everything else is copied.
// Returns false when `str` was not valid UTF-8 (the output is still written).
BASE_EXPORT bool EscapeJSONString(std::string_view str, bool put_in_quotes, std::string* dest);

// EscapeJSONString() with quotes, returned as a new string.
BASE_EXPORT std::string GetQuotedJSONString(std::string_view str);

namespace internal {

// How many leading bytes of `str` EscapeJSONString() copies as they are:
// the whole length when the string needs no escape at all.
BASE_EXPORT size_t PlainJSONStringPrefix(std::string_view str);

}  // namespace internal

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_

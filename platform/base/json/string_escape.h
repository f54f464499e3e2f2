#ifndef BASE_JSON_STRING_ESCAPE_H_
#define BASE_JSON_STRING_ESCAPE_H_

#include <stddef.h>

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

// The most bytes EscapeJSONStringTo() writes for one byte of input.
inline constexpr size_t kMaxEscapedBytesPerByte = 6;
// Long strings are escaped this many input bytes at a time, so that the
// room asked for at once stays bounded.
inline constexpr size_t kEscapePieceBytes = 4096;

// Writes `str` from `*pos` escaped as EscapeJSONString() does, without
// quotes, at `out`, up to `stop` (at most str.size()): a character that
// starts before `stop` is read whole. `out` must have room for
// kMaxEscapedBytesPerByte * (stop - *pos) bytes. Moves `*pos` past what was
// read and returns the end of what was written; clears `*valid` when that
// was not valid UTF-8.
BASE_EXPORT char* EscapeJSONStringTo(std::string_view str,
                                     size_t* pos,
                                     size_t stop,
                                     char* out,
                                     bool* valid);

}  // namespace internal

}  // namespace base

#endif  // BASE_JSON_STRING_ESCAPE_H_

#ifndef BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

// Low-level helpers for reading and writing Unicode code points in UTF-8,
// UTF-16 and UTF-32 (wide strings are UTF-16 on Windows, UTF-32 elsewhere).
//
// Decoding is strict: overlong UTF-8 forms, UTF-8 encodings of surrogates,
// values above U+10FFFF, truncated sequences and unpaired UTF-16 surrogates
// are errors. Noncharacters (U+FDD0..U+FDEF and U+xxFFFE/U+xxFFFF) are valid
// code points; only IsValidCharacter() refuses them.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/base_export.h"

namespace base_icu {
using UChar32 = int32_t;
}  // namespace base_icu

namespace base {

inline constexpr base_icu::UChar32 kUnicodeReplacementCharacter = 0xFFFD;

// A Unicode scalar value: at most U+10FFFF and not a surrogate.
constexpr bool IsValidCodepoint(base_icu::UChar32 code_point) {
  return (code_point >= 0 && code_point < 0xD800) ||
         (code_point >= 0xE000 && code_point <= 0x10FFFF);
}

// A scalar value that is also not a noncharacter.
constexpr bool IsValidCharacter(base_icu::UChar32 code_point) {
  return IsValidCodepoint(code_point) &&
         !(code_point >= 0xFDD0 && code_point <= 0xFDEF) &&
         (code_point & 0xFFFE) != 0xFFFE;
}

// Each reader decodes the code point starting at |*char_index| of |src|
// (|src_len| units long). On return |*char_index| indexes the LAST unit that
// was consumed, so that incrementing it moves to the next code point. On
// failure |*code_point| is U+FFFD and the consumed units form the maximal
// ill-formed prefix (at least one unit), so a loop emits one replacement per
// ill-formed subsequence. |*char_index| must be less than |src_len|.
BASE_EXPORT bool ReadUnicodeCharacter(const char* src,
                                      size_t src_len,
                                      size_t* char_index,
                                      base_icu::UChar32* code_point);
BASE_EXPORT bool ReadUnicodeCharacter(const char16_t* src,
                                      size_t src_len,
                                      size_t* char_index,
                                      base_icu::UChar32* code_point);
BASE_EXPORT bool ReadUnicodeCharacter(const wchar_t* src,
                                      size_t src_len,
                                      size_t* char_index,
                                      base_icu::UChar32* code_point);

// Append |code_point| and return the number of units written. An invalid
// code point is written as U+FFFD.
BASE_EXPORT size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                                         std::string* output);
BASE_EXPORT size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                                         std::u16string* output);
BASE_EXPORT size_t WriteUnicodeCharacter(base_icu::UChar32 code_point,
                                         std::wstring* output);
// Writes the UTF-8 form of |code_point| (U+FFFD when invalid) to |output|,
// which has room for four bytes, and returns its length.
inline size_t WriteUnicodeCharacter(base_icu::UChar32 code_point, char* output) {
  if (!IsValidCodepoint(code_point))
    code_point = kUnicodeReplacementCharacter;
  uint32_t c = static_cast<uint32_t>(code_point);
  if (c < 0x80) {
    output[0] = static_cast<char>(c);
    return 1;
  }
  // Six bits in each trail byte, the rest in the lead byte, whose high bits
  // give the length.
  const size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  for (size_t i = length - 1; i > 0; --i, c >>= 6)
    output[i] = static_cast<char>(0x80 | (c & 0x3F));
  output[0] = static_cast<char>(((0xFF00u >> length) & 0xFF) | c);
  return length;
}

// Reserve room in |output| for the conversion of |src_len| source units.
template <typename Char>
void PrepareForUTF8Output(const Char* src, size_t src_len, std::string* output);
template <typename Char, typename String>
void PrepareForUTF16Or32Output(const Char* src, size_t src_len, String* output);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSION_UTILS_H_

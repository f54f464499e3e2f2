#ifndef BASE_STRINGS_UTF_STRING_CONVERSIONS_H_
#define BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

// Conversions between UTF-8, UTF-16 and wide strings. Every ill-formed
// subsequence of the input (see utf_string_conversion_utils.h for the rules)
// becomes one U+FFFD in the output; the bool forms then return false, while
// still writing the full converted text. Noncharacters convert unchanged.

#include <stddef.h>

#include <string>

#include "base/base_export.h"
#include "base/strings/string_piece.h"

namespace base {

BASE_EXPORT bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output);
[[nodiscard]] BASE_EXPORT std::string WideToUTF8(WStringPiece wide);
BASE_EXPORT bool UTF8ToWide(const char* src, size_t src_len, std::wstring* output);
[[nodiscard]] BASE_EXPORT std::wstring UTF8ToWide(StringPiece utf8);

BASE_EXPORT bool WideToUTF16(const wchar_t* src, size_t src_len, std::u16string* output);
[[nodiscard]] BASE_EXPORT std::u16string WideToUTF16(WStringPiece wide);
BASE_EXPORT bool UTF16ToWide(const char16_t* src, size_t src_len, std::wstring* output);
[[nodiscard]] BASE_EXPORT std::wstring UTF16ToWide(StringPiece16 utf16);

BASE_EXPORT bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output);
[[nodiscard]] BASE_EXPORT std::u16string UTF8ToUTF16(StringPiece utf8);
BASE_EXPORT bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output);
[[nodiscard]] BASE_EXPORT std::string UTF16ToUTF8(StringPiece16 utf16);

// The input must be ASCII (DCHECKed); each unit is copied as is.
[[nodiscard]] BASE_EXPORT std::u16string ASCIIToUTF16(StringPiece ascii);
[[nodiscard]] BASE_EXPORT std::string UTF16ToASCII(StringPiece16 utf16);
[[nodiscard]] BASE_EXPORT std::wstring ASCIIToWide(StringPiece ascii);
[[nodiscard]] BASE_EXPORT std::string WideToASCII(WStringPiece wide);

}  // namespace base

#endif  // BASE_STRINGS_UTF_STRING_CONVERSIONS_H_

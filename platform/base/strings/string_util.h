#ifndef BASE_STRINGS_STRING_UTIL_H_
#define BASE_STRINGS_STRING_UTIL_H_

// Locale-independent string helpers. "ASCII" functions touch only the ASCII
// range; other units pass through unchanged.

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "base/base_export.h"
#include "base/check_op.h"
#include "base/strings/string_piece.h"

namespace base {

// ASCII-only character classes, usable with any character type.
template <typename Char>
constexpr bool IsAsciiWhitespace(Char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\v';
}
template <typename Char>
constexpr bool IsAsciiAlpha(Char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
template <typename Char>
constexpr bool IsAsciiUpper(Char c) {
  return c >= 'A' && c <= 'Z';
}
template <typename Char>
constexpr bool IsAsciiLower(Char c) {
  return c >= 'a' && c <= 'z';
}
template <typename Char>
constexpr bool IsAsciiDigit(Char c) {
  return c >= '0' && c <= '9';
}
template <typename Char>
constexpr bool IsAsciiAlphaNumeric(Char c) {
  return IsAsciiAlpha(c) || IsAsciiDigit(c);
}
template <typename Char>
constexpr bool IsAsciiPrintable(Char c) {
  return c >= ' ' && c <= '~';
}
template <typename Char>
constexpr bool IsHexDigit(Char c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The value of a hexadecimal digit; |c| must satisfy IsHexDigit (the result
// is 0 otherwise).
template <typename Char>
constexpr int HexDigitToInt(Char c) {
  if (c >= '0' && c <= '9')
    return static_cast<int>(c - '0');
  if (c >= 'A' && c <= 'F')
    return static_cast<int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f')
    return static_cast<int>(c - 'a' + 10);
  return 0;
}

// Unicode White_Space property (as listed in kWhitespaceWide).
BASE_EXPORT bool IsUnicodeWhitespace(wchar_t c);

// ASCII case mapping of a single unit.
template <typename Char>
  requires std::is_integral_v<Char>
constexpr Char ToLowerASCII(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c + ('a' - 'A')) : c;
}
template <typename Char>
  requires std::is_integral_v<Char>
constexpr Char ToUpperASCII(Char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<Char>(c - ('a' - 'A')) : c;
}

[[nodiscard]] BASE_EXPORT std::string ToLowerASCII(StringPiece str);
[[nodiscard]] BASE_EXPORT std::u16string ToLowerASCII(StringPiece16 str);
[[nodiscard]] BASE_EXPORT std::string ToUpperASCII(StringPiece str);
[[nodiscard]] BASE_EXPORT std::u16string ToUpperASCII(StringPiece16 str);

// <0, 0 or >0 as a compares below, equal to or above b, ignoring ASCII case.
BASE_EXPORT int CompareCaseInsensitiveASCII(StringPiece a, StringPiece b);
BASE_EXPORT int CompareCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b);
BASE_EXPORT bool EqualsCaseInsensitiveASCII(StringPiece a, StringPiece b);
BASE_EXPORT bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece16 b);
// |b| must be ASCII.
BASE_EXPORT bool EqualsCaseInsensitiveASCII(StringPiece16 a, StringPiece b);

enum class CompareCase {
  SENSITIVE,
  INSENSITIVE_ASCII,
};

BASE_EXPORT bool StartsWith(StringPiece str,
                            StringPiece search_for,
                            CompareCase case_sensitivity = CompareCase::SENSITIVE);
BASE_EXPORT bool StartsWith(StringPiece16 str,
                            StringPiece16 search_for,
                            CompareCase case_sensitivity = CompareCase::SENSITIVE);
BASE_EXPORT bool StartsWith(WStringPiece str,
                            WStringPiece search_for,
                            CompareCase case_sensitivity = CompareCase::SENSITIVE);
BASE_EXPORT bool EndsWith(StringPiece str,
                          StringPiece search_for,
                          CompareCase case_sensitivity = CompareCase::SENSITIVE);
BASE_EXPORT bool EndsWith(StringPiece16 str,
                          StringPiece16 search_for,
                          CompareCase case_sensitivity = CompareCase::SENSITIVE);
BASE_EXPORT bool EndsWith(WStringPiece str,
                          WStringPiece search_for,
                          CompareCase case_sensitivity = CompareCase::SENSITIVE);

// Whitespace sets. The Unicode sets hold every White_Space code point of the
// Basic Multilingual Plane; the ASCII sets hold "\t\n\v\f\r ".
BASE_EXPORT extern const wchar_t kWhitespaceWide[];
BASE_EXPORT extern const char16_t kWhitespaceUTF16[];
BASE_EXPORT extern const char16_t kWhitespaceNoCrLfUTF16[];
BASE_EXPORT extern const char kWhitespaceASCII[];
BASE_EXPORT extern const char16_t kWhitespaceASCIIAs16[];
// The UTF-8 byte order mark, "\xEF\xBB\xBF".
BASE_EXPORT extern const char kUtf8ByteOrderMark[];

enum TrimPositions {
  TRIM_NONE = 0,
  TRIM_LEADING = 1 << 0,
  TRIM_TRAILING = 1 << 1,
  TRIM_ALL = TRIM_LEADING | TRIM_TRAILING,
};

// Removes every leading and trailing unit found in |trim_chars| from |input|
// into |output| (which may alias |input|). Returns true when anything was
// removed.
BASE_EXPORT bool TrimString(StringPiece input, StringPiece trim_chars, std::string* output);
BASE_EXPORT bool TrimString(StringPiece16 input,
                            StringPiece16 trim_chars,
                            std::u16string* output);
BASE_EXPORT bool TrimString(WStringPiece input, WStringPiece trim_chars, std::wstring* output);
// View forms; the result points into |input|.
BASE_EXPORT StringPiece TrimString(StringPiece input,
                                   StringPiece trim_chars,
                                   TrimPositions positions);
BASE_EXPORT StringPiece16 TrimString(StringPiece16 input,
                                     StringPiece16 trim_chars,
                                     TrimPositions positions);
BASE_EXPORT WStringPiece TrimString(WStringPiece input,
                                    WStringPiece trim_chars,
                                    TrimPositions positions);

// Trims Unicode whitespace (UTF-16 forms) or ASCII whitespace (ASCII forms)
// at |positions|; returns the positions where something was removed.
BASE_EXPORT TrimPositions TrimWhitespace(StringPiece16 input,
                                         TrimPositions positions,
                                         std::u16string* output);
BASE_EXPORT StringPiece16 TrimWhitespace(StringPiece16 input, TrimPositions positions);
BASE_EXPORT TrimPositions TrimWhitespaceASCII(StringPiece input,
                                              TrimPositions positions,
                                              std::string* output);
BASE_EXPORT StringPiece TrimWhitespaceASCII(StringPiece input, TrimPositions positions);

// Trims whitespace at both ends and replaces each inner whitespace run by one
// space. When |trim_sequences_with_line_breaks| is true, an inner run that
// holds a CR or LF is removed entirely instead.
[[nodiscard]] BASE_EXPORT std::u16string CollapseWhitespace(
    StringPiece16 text,
    bool trim_sequences_with_line_breaks);
[[nodiscard]] BASE_EXPORT std::string CollapseWhitespaceASCII(
    StringPiece text,
    bool trim_sequences_with_line_breaks);

// True when every unit of |input| occurs in |characters|.
BASE_EXPORT bool ContainsOnlyChars(StringPiece input, StringPiece characters);
BASE_EXPORT bool ContainsOnlyChars(StringPiece16 input, StringPiece16 characters);

// Strictly well-formed UTF-8 without noncharacters.
BASE_EXPORT bool IsStringUTF8(StringPiece str);
// Strictly well-formed UTF-8; noncharacters are accepted.
BASE_EXPORT bool IsStringUTF8AllowingNoncharacters(StringPiece str);
BASE_EXPORT bool IsStringASCII(StringPiece str);
BASE_EXPORT bool IsStringASCII(StringPiece16 str);
BASE_EXPORT bool IsStringASCII(WStringPiece str);

// Copies |input| without the units in |remove_chars|; true when any went.
BASE_EXPORT bool RemoveChars(StringPiece input, StringPiece remove_chars, std::string* output);
BASE_EXPORT bool RemoveChars(StringPiece16 input,
                             StringPiece16 remove_chars,
                             std::u16string* output);

// Copies |input| with every unit in |replace_chars| replaced by
// |replace_with|; true when any was replaced. |output| may alias |input|.
BASE_EXPORT bool ReplaceChars(StringPiece input,
                              StringPiece replace_chars,
                              StringPiece replace_with,
                              std::string* output);
BASE_EXPORT bool ReplaceChars(StringPiece16 input,
                              StringPiece16 replace_chars,
                              StringPiece16 replace_with,
                              std::u16string* output);

// Replace the first (or every non-overlapping) occurrence of |find_this| at
// or after |start_offset|. An empty |find_this| replaces nothing.
BASE_EXPORT void ReplaceFirstSubstringAfterOffset(std::string* str,
                                                  size_t start_offset,
                                                  StringPiece find_this,
                                                  StringPiece replace_with);
BASE_EXPORT void ReplaceFirstSubstringAfterOffset(std::u16string* str,
                                                  size_t start_offset,
                                                  StringPiece16 find_this,
                                                  StringPiece16 replace_with);
BASE_EXPORT void ReplaceSubstringsAfterOffset(std::string* str,
                                              size_t start_offset,
                                              StringPiece find_this,
                                              StringPiece replace_with);
BASE_EXPORT void ReplaceSubstringsAfterOffset(std::u16string* str,
                                              size_t start_offset,
                                              StringPiece16 find_this,
                                              StringPiece16 replace_with);

[[nodiscard]] BASE_EXPORT std::string JoinString(const std::vector<std::string>& parts,
                                                 StringPiece separator);
[[nodiscard]] BASE_EXPORT std::u16string JoinString(const std::vector<std::u16string>& parts,
                                                    StringPiece16 separator);
[[nodiscard]] BASE_EXPORT std::string JoinString(const std::vector<StringPiece>& parts,
                                                 StringPiece separator);
[[nodiscard]] BASE_EXPORT std::u16string JoinString(const std::vector<StringPiece16>& parts,
                                                    StringPiece16 separator);
[[nodiscard]] BASE_EXPORT std::string JoinString(std::initializer_list<StringPiece> parts,
                                                 StringPiece separator);
[[nodiscard]] BASE_EXPORT std::u16string JoinString(std::initializer_list<StringPiece16> parts,
                                                    StringPiece16 separator);

// Sizes |str| to |length_with_null| - 1 units and returns a writable pointer
// to its buffer, for APIs that fill a caller's buffer. |length_with_null|
// must be at least 2.
template <typename String>
typename String::value_type* WriteInto(String* str, size_t length_with_null) {
  CHECK_GE(length_with_null, 2u);
  str->resize(length_with_null - 1);
  return str->data();
}

}  // namespace base

#endif  // BASE_STRINGS_STRING_UTIL_H_

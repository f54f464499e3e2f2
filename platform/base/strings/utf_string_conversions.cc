/*
 * Converts whole strings between UTF-8, UTF-16 and wide text by decoding a code point and encoding
 * it straight away, all in ConvertUnicode. The pointer-and-length functions reach it through
 * ToUTF8, FromUTF8 or Direct, which differ in how much they reserve after clearing the output. The
 * overloads taking a string piece call those functions and drop the success flag, so callers who
 * must detect bad input need the bool form. The ASCII functions skip decoding and copy unit by
 * unit.
 */
#include "base/strings/utf_string_conversions.h"

#include "base/check.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

template <typename SrcChar, typename DestString>
bool ConvertUnicode(const SrcChar* src, size_t src_len, DestString* output) {
  bool success = true;
  // The reader leaves i on the last unit it consumed, so the increment lands on the next code
  // point.
  for (size_t i = 0; i < src_len; ++i) {
    base_icu::UChar32 code_point;
    // A failed read has already set code_point to U+FFFD, so the loop writes it and carries on.
    if (!ReadUnicodeCharacter(src, src_len, &i, &code_point))
      success = false;
    WriteUnicodeCharacter(code_point, output);
  }
  return success;
}

template <typename SrcChar>
bool ToUTF8(const SrcChar* src, size_t src_len, std::string* output) {
  PrepareForUTF8Output(src, src_len, output);
  return ConvertUnicode(src, src_len, output);
}

template <typename DestString>
bool FromUTF8(const char* src, size_t src_len, DestString* output) {
  PrepareForUTF16Or32Output(src, src_len, output);
  return ConvertUnicode(src, src_len, output);
}

// One unit per source unit is enough from UTF-16. From UTF-32 to UTF-16, code points above U+FFFF
// take two units and the string may grow.
template <typename SrcChar, typename DestString>
bool Direct(const SrcChar* src, size_t src_len, DestString* output) {
  output->clear();
  output->reserve(src_len);
  return ConvertUnicode(src, src_len, output);
}

}  // namespace

bool WideToUTF8(const wchar_t* src, size_t src_len, std::string* output) {
  return ToUTF8(src, src_len, output);
}

std::string WideToUTF8(WStringPiece wide) {
  std::string ret;
  WideToUTF8(wide.data(), wide.size(), &ret);
  return ret;
}

bool UTF8ToWide(const char* src, size_t src_len, std::wstring* output) {
  return FromUTF8(src, src_len, output);
}

std::wstring UTF8ToWide(StringPiece utf8) {
  std::wstring ret;
  UTF8ToWide(utf8.data(), utf8.size(), &ret);
  return ret;
}

bool WideToUTF16(const wchar_t* src, size_t src_len, std::u16string* output) {
  return Direct(src, src_len, output);
}

std::u16string WideToUTF16(WStringPiece wide) {
  std::u16string ret;
  WideToUTF16(wide.data(), wide.size(), &ret);
  return ret;
}

bool UTF16ToWide(const char16_t* src, size_t src_len, std::wstring* output) {
  return Direct(src, src_len, output);
}

std::wstring UTF16ToWide(StringPiece16 utf16) {
  std::wstring ret;
  UTF16ToWide(utf16.data(), utf16.size(), &ret);
  return ret;
}

bool UTF8ToUTF16(const char* src, size_t src_len, std::u16string* output) {
  return FromUTF8(src, src_len, output);
}

std::u16string UTF8ToUTF16(StringPiece utf8) {
  std::u16string ret;
  UTF8ToUTF16(utf8.data(), utf8.size(), &ret);
  return ret;
}

bool UTF16ToUTF8(const char16_t* src, size_t src_len, std::string* output) {
  return ToUTF8(src, src_len, output);
}

std::string UTF16ToUTF8(StringPiece16 utf16) {
  std::string ret;
  UTF16ToUTF8(utf16.data(), utf16.size(), &ret);
  return ret;
}

std::u16string ASCIIToUTF16(StringPiece ascii) {
  DCHECK(IsStringASCII(ascii)) << ascii;
  return std::u16string(ascii.begin(), ascii.end());
}

std::string UTF16ToASCII(StringPiece16 utf16) {
  DCHECK(IsStringASCII(utf16));
  // Each unit is cut down to a char, which keeps its value only for ASCII: U+0141 would come out
  // as 0x41, 'A'.
  return std::string(utf16.begin(), utf16.end());
}

std::wstring ASCIIToWide(StringPiece ascii) {
  DCHECK(IsStringASCII(ascii)) << ascii;
  return std::wstring(ascii.begin(), ascii.end());
}

std::string WideToASCII(WStringPiece wide) {
  DCHECK(IsStringASCII(wide));
  return std::string(wide.begin(), wide.end());
}

}  // namespace base

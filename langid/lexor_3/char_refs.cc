/*
 * Turns HTML character references such as "&amp;" and "&#65;" into code points and UTF-8.
 * ReadCharacterReference tells numeric from named references, sends numbers through
 * FixNumericReference and names through LookUpNamedReference, and reports how much text it used.
 * DecodeCharacterReference wraps it and encodes the result. The functions keep no state between
 * calls.
 */
#include "langid/lexor_3/char_refs.h"

#include <cstring>
#include <iterator>

#include "langid/lexor_3/unicode_data.h"

namespace ostrel_lang_id {

namespace {

constexpr int32_t kReplacement = 0xFFFD;

// Numeric references below 256: C0 controls (but TAB, LF, FF, CR) and DEL
// become a space, 0x80..0x9F read as Windows-1252.
constexpr int32_t kCp1252High[32] = {
    0x20AC, 0x20,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x20,   0x017D, 0x20,   0x20,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x20,   0x017E, 0x0178};

// The four whitespace controls must be returned first, or the test below 0x20 would turn them into
// spaces. A value of 128 takes table index 0 and gives 0x20AC.
int32_t Latin1Reference(int v) {
  if (v == 0x09 || v == 0x0A || v == 0x0C || v == 0x0D) return v;
  if (v < 0x20 || v == 0x7F) return 0x20;
  if (v >= 0x80 && v <= 0x9F) return kCp1252High[v - 0x80];
  return v;
}

}  // namespace

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(unsigned char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsAsciiAlnum(unsigned char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A byte that is no hex digit gives 0, the same as '0', so callers test with IsHexDigit first.
int HexDigitValue(unsigned char c) {
  if (IsAsciiDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Surrogates, 0xD800 to 0xDFFF, match none of the ranges and reach the last return. The mask finds
// the last two code points of each plane: 0x1FFFF & 0xFFFF is 0xFFFF, so it is replaced.
int32_t FixNumericReference(int64_t v) {
  if (v < 0) return kReplacement;
  if (v <= 255) return Latin1Reference(static_cast<int>(v));
  if (v < 0xD800) return static_cast<int32_t>(v);
  if (v >= 0xFDD0 && v <= 0xFDEF) return kReplacement;
  if (v >= 0xE000 && v <= 0x10FFFF && (v & 0xFFFF) != 0xFFFE && (v & 0xFFFF) != 0xFFFF)
    return static_cast<int32_t>(v);
  return kReplacement;
}

// Binary search over the half-open range [low, high). It relies on the table being sorted in
// strcmp order, where upper case comes before lower case.
int FindReferenceName(const char* name, int low, int high) {
  while (low < high) {
    int mid = (low + high) / 2;
    int c = std::strcmp(name, kNamedReferences[mid].name);
    if (c == 0) return mid;
    if (c < 0) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return -1;
}

int32_t LookUpNamedReference(const char* name, int length) {
  // Fifteen characters and the terminator that strcmp needs just fill the buffer; a longer name
  // fails without a search.
  if (length > 15 || length < 0) return -1;
  char buffer[16];
  std::memcpy(buffer, name, length);
  buffer[length] = '\0';
  int i = FindReferenceName(buffer, 0, static_cast<int>(std::size(kNamedReferences)));
  return i < 0 ? -1 : kNamedReferences[i].code_point;
}

int32_t ReadCharacterReference(const char* text, int length, int* consumed) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  if (length <= 0 || t[0] != '&') {
    *consumed = 0;
    return -1;
  }
  *consumed = 1;
  if (length >= 2 && t[1] == '#') {
    // The shortest numeric form accepted has four bytes, such as "&#65" or "&#9;", so "&#9" at the
    // end of the text fails.
    if (length < 4) return -1;
    int pos;
    int digits_start;
    int32_t value;
    if (t[2] == 'x' || t[2] == 'X') {
      pos = 3;
      while (pos < length && t[pos] == '0') ++pos;
      // Leading zeros are already skipped, so "&#x0;" has no digit left here and is not taken as a
      // reference.
      if (pos >= length || !IsHexDigit(t[pos])) return -1;
      digits_start = pos;
      while (pos < length && IsHexDigit(t[pos])) ++pos;
      int n = pos - digits_start;
      // Eight digits starting above '7' would exceed 0x7FFFFFFF; letters also compare above '7' in
      // ASCII.
      if (n > 8 || (n == 8 && t[digits_start] > '7')) {
        value = kReplacement;
      } else {
        int64_t v = 0;
        for (int i = digits_start; i < pos; ++i) v = v * 16 + HexDigitValue(t[i]);
        value = FixNumericReference(v);
      }
    } else {
      pos = 2;
      while (pos < length && t[pos] == '0') ++pos;
      if (pos >= length || !IsAsciiDigit(t[pos])) return -1;
      digits_start = pos;
      while (pos < length && IsAsciiDigit(t[pos])) ++pos;
      int n = pos - digits_start;
      int64_t v = 0;
      // Ten digits fit easily in 64 bits; longer runs are not summed and become the replacement
      // character.
      if (n <= 10) {
        for (int i = digits_start; i < pos; ++i) v = v * 10 + (t[i] - '0');
      }
      // Nine digits go to the other branch with the same result, since without leading zeros they
      // are always above 0x10FFFF (1114111).
      if (n <= 8 || (n == 10 && v <= 2147483647)) {
        value = FixNumericReference(v);
      } else {
        value = kReplacement;
      }
    }
    *consumed = pos + ((pos < length && t[pos] == ';') ? 1 : 0);
    return value;
  }
  // The whole run of letters and digits is the name. No shorter prefix is tried, so "&ampx" is
  // looked up as "ampx".
  int end = 1;
  while (end < length && IsAsciiAlnum(t[end])) ++end;
  int32_t cp = LookUpNamedReference(text + 1, end - 1);
  if (cp < 0) return -1;
  bool semicolon = end < length && t[end] == ';';
  // Only characters up to 255 may omit the semicolon: "&eacute" gives 0xE9, but "&mdash" (0x2014)
  // fails.
  if (cp > 255 && !semicolon) return -1;
  *consumed = end + (semicolon ? 1 : 0);
  return cp;
}

int DecodeCharacterReference(const char* text, int length, char* output, int* consumed) {
  int32_t cp = ReadCharacterReference(text, length, consumed);
  // Set to 1 even where the reader reported 0, so a caller that advances by this count moves on.
  if (cp < 0) {
    *consumed = 1;
    return 0;
  }
  return EncodeUtf8(output, static_cast<uint32_t>(cp));
}

int EncodeUtf8(char* out, uint32_t c) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  // This must precede the length choice: 0x110000 becomes 0xFFFD and takes three bytes, not four.
  if (c >= 0x110000) c = kReplacement;
  if (c > 0xFFFF) {
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// The first byte alone decides the length and the following bytes are not checked, so the caller
// must pass a complete sequence. E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
uint32_t DecodeUtf8(const char* text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  if (p[0] < 0x80) return p[0];
  if (p[0] <= 0xDF) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
  if (p[0] <= 0xEF) return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
  return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
         (p[3] & 0x3Fu);
}

}  // namespace ostrel_lang_id

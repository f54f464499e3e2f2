/*
 * Escapes text for JSON strings in two layers. The outer function works through long input in
 * pieces: it grows the destination to the worst-case size for a piece, lets the inner function
 * write through a raw pointer, then trims the string to what was written. The inner function
 * alternates between copying a run of plain bytes and handling the byte or character that ended
 * the run. The read position and the validity flag carry over from piece to piece.
 */
#include "base/json/string_escape.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "base/json/json_common.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutUnicodeEscape(uint32_t code_unit, char* out) {
  out[0] = '\\';
  out[1] = 'u';
  out[2] = kHexDigits[(code_unit >> 12) & 0xF];
  out[3] = kHexDigits[(code_unit >> 8) & 0xF];
  out[4] = kHexDigits[(code_unit >> 4) & 0xF];
  out[5] = kHexDigits[code_unit & 0xF];
  return out + 6;
}

// The character after the backslash of an ASCII byte's short escape, or 0.
constexpr char ShortEscape(uint8_t c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// Writes the escape of an ASCII byte that is not a plain output byte.
char* PutAsciiEscape(uint8_t c, char* out) {
  if (const char e = ShortEscape(c)) {
    out[0] = '\\';
    out[1] = e;
    return out + 2;
  }
  return PutUnicodeEscape(c, out);
}

}  // namespace

namespace internal {

char* EscapeJSONStringTo(std::string_view str, size_t* pos, size_t stop, char* out, bool* valid) {
  const char* data = str.data();
  const size_t length = str.size();
  size_t i = *pos;
  while (i < stop) {
    const size_t plain = CopyPlainOutputBytes(data + i, stop - i, out);
    i += plain;
    out += plain;
    if (i == stop)
      break;
    const uint8_t c = static_cast<uint8_t>(data[i]);
    if (c < 0x80) {
      out = PutAsciiEscape(c, out);
      ++i;
      continue;
    }
    size_t last = i;
    base_icu::UChar32 code_point;
    // Reads against the full length, not `stop`, so a character that straddles the boundary stays
    // whole. It still fits: even one byte before `stop` reserves 6 bytes, and no branch here
    // writes more than that.
    if (!ReadUnicodeCharacter(data, length, &last, &code_point)) {
      // U+FFFD.
      out[0] = '\xEF';
      out[1] = '\xBF';
      out[2] = '\xBD';
      out += 3;
      *valid = false;
    } else if (code_point == 0x2028 || code_point == 0x2029) {
      out = PutUnicodeEscape(static_cast<uint32_t>(code_point), out);
    } else {
      memcpy(out, data + i, last + 1 - i);
      out += last + 1 - i;
    }
    i = last + 1;
  }
  *pos = i;
  return out;
}

}  // namespace internal

bool EscapeJSONString(std::string_view str, bool put_in_quotes, std::string* dest) {
  if (put_in_quotes)
    dest->push_back('"');

  bool valid = true;
  size_t pos = 0;
  while (pos < str.size()) {
    // After a straddling character `pos` may already lie past the previous `stop`, so the piece is
    // measured from `pos`.
    const size_t stop = pos + std::min(str.size() - pos, internal::kEscapePieceBytes);
    const size_t used = dest->size();
    // The data pointer is taken only after this resize, which may move the buffer.
    dest->resize(used + internal::kMaxEscapedBytesPerByte * (stop - pos));
    char* end = internal::EscapeJSONStringTo(str, &pos, stop, dest->data() + used, &valid);
    dest->resize(static_cast<size_t>(end - dest->data()));
  }

  if (put_in_quotes)
    dest->push_back('"');
  return valid;
}

std::string GetQuotedJSONString(std::string_view str) {
  std::string dest;
  EscapeJSONString(str, /*put_in_quotes=*/true, &dest);
  return dest;
}

}  // namespace base

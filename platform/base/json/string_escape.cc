#include "base/json/string_escape.h"

#include <stddef.h>
#include <stdint.h>

#include "base/json/json_common.h"
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendUnicodeEscape(uint32_t code_unit, std::string* dest) {
  char buf[6] = {'\\', 'u',
                 kHexDigits[(code_unit >> 12) & 0xF],
                 kHexDigits[(code_unit >> 8) & 0xF],
                 kHexDigits[(code_unit >> 4) & 0xF],
                 kHexDigits[code_unit & 0xF]};
  dest->append(buf, sizeof(buf));
}

// Appends the escape for an ASCII byte that needs one; returns false when the
// byte is copied as it is.
bool AppendAsciiEscape(uint8_t c, std::string* dest) {
  switch (c) {
    case '"':
      dest->append("\\\"");
      return true;
    case '\\':
      dest->append("\\\\");
      return true;
    case '\b':
      dest->append("\\b");
      return true;
    case '\f':
      dest->append("\\f");
      return true;
    case '\n':
      dest->append("\\n");
      return true;
    case '\r':
      dest->append("\\r");
      return true;
    case '\t':
      dest->append("\\t");
      return true;
    default:
      if (c < 0x20 || c == 0x7F) {
        AppendUnicodeEscape(c, dest);
        return true;
      }
      return false;
  }
}

// Bytes copied as they are without further checks: ASCII that needs no
// escape.
constexpr bool IsPlainByte(uint8_t c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// Marks the bytes of `word` that are not plain bytes.
constexpr uint64_t NonPlainBytes(uint64_t word) {
  return internal::BytesBelow(word, 0x20) | internal::BytesEqualTo(word, '"') |
         internal::BytesEqualTo(word, '\\') | internal::BytesEqualTo(word, 0x7F) |
         internal::BytesFrom0x80(word);
}

struct PlainBytes {
  constexpr PlainBytes() {
    for (int c = 0; c < 256; ++c)
      plain[c] = IsPlainByte(static_cast<uint8_t>(c));
  }
  bool plain[256] = {};
};
constexpr PlainBytes kPlainBytes;

ALWAYS_INLINE size_t SkipPlain(const char* data, size_t pos, size_t size) {
  return internal::SkipPlainBytes(data, pos, size, NonPlainBytes,
                                  [](uint8_t c) { return kPlainBytes.plain[c]; });
}

}  // namespace

namespace internal {

size_t PlainJSONStringPrefix(std::string_view str) {
  return SkipPlain(str.data(), 0, str.size());
}

}  // namespace internal

bool EscapeJSONString(std::string_view str, bool put_in_quotes, std::string* dest) {
  if (put_in_quotes)
    dest->push_back('"');

  bool valid = true;
  const char* data = str.data();
  const size_t length = str.size();
  size_t run_start = 0;  // Start of the pending run of bytes copied verbatim.
  size_t i = 0;
  while (true) {
    i = SkipPlain(data, i, length);
    if (i == length)
      break;
    const uint8_t c = static_cast<uint8_t>(data[i]);
    if (c < 0x80) {
      dest->append(data + run_start, i - run_start);
      AppendAsciiEscape(c, dest);
      run_start = ++i;
      continue;
    }
    size_t last = i;
    base_icu::UChar32 code_point;
    if (!ReadUnicodeCharacter(data, length, &last, &code_point)) {
      dest->append(data + run_start, i - run_start);
      WriteUnicodeCharacter(kUnicodeReplacementCharacter, dest);
      valid = false;
      run_start = last + 1;
    } else if (code_point == 0x2028 || code_point == 0x2029) {
      dest->append(data + run_start, i - run_start);
      AppendUnicodeEscape(static_cast<uint32_t>(code_point), dest);
      run_start = last + 1;
    }
    i = last + 1;
  }
  dest->append(data + run_start, length - run_start);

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

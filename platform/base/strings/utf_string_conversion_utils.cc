/*
 * Decodes and encodes one code point at a time and sizes output strings ahead of a conversion. The
 * UTF-16 and wide overloads share two templates, where the size of wchar_t decides between
 * surrogate pairs and single units, while UTF-8 has a decoder of its own. No state is kept between
 * calls; the caller's index carries the position. The Prepare functions clear the output, so they
 * belong before the first write.
 */
#include "base/strings/utf_string_conversion_utils.h"

namespace base {

namespace {

constexpr bool IsTrail(uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Decodes one UTF-16 (or, when |utf32|, UTF-32) code point.
template <typename Char>
bool ReadUTF16Or32(const Char* src,
                   size_t src_len,
                   size_t* char_index,
                   base_icu::UChar32* code_point,
                   bool utf32) {
  const size_t i = *char_index;
  if (utf32) {
    const uint32_t c = static_cast<uint32_t>(src[i]);
    // The unsigned comparison rejects values that would turn negative in the signed UChar32.
    if (c > 0x10FFFF || !IsValidCodepoint(static_cast<base_icu::UChar32>(c))) {
      *code_point = kUnicodeReplacementCharacter;
      return false;
    }
    *code_point = static_cast<base_icu::UChar32>(c);
    return true;
  }
  const uint32_t c = static_cast<uint16_t>(src[i]);
  if (c < 0xD800 || c > 0xDFFF) {
    *code_point = static_cast<base_icu::UChar32>(c);
    return true;
  }
  // The index moves only once a full pair is confirmed. A high surrogate followed by 'A' therefore
  // consumes one unit, and 'A' is decoded by the next call.
  if (c <= 0xDBFF && i + 1 < src_len) {
    const uint32_t c2 = static_cast<uint16_t>(src[i + 1]);
    if (c2 >= 0xDC00 && c2 <= 0xDFFF) {
      *code_point =
          static_cast<base_icu::UChar32>(0x10000 + ((c - 0xD800) << 10) + (c2 - 0xDC00));
      *char_index = i + 1;
      return true;
    }
  }
  // Unpaired surrogate.
  *code_point = kUnicodeReplacementCharacter;
  return false;
}

template <typename String>
size_t WriteUTF16Or32(base_icu::UChar32 cp, String* output, bool utf32) {
  using Char = typename String::value_type;
  // This comes before the width test, so the replacement, which is below 0x10000, is written as
  // one unit.
  if (!IsValidCodepoint(cp))
    cp = kUnicodeReplacementCharacter;
  if (utf32 || cp < 0x10000) {
    output->push_back(static_cast<Char>(cp));
    return 1;
  }
  // The offset leaves at most 20 bits, split ten and ten. For U+1F600, v is 0xF600, which gives
  // 0xD83D and 0xDE00.
  const uint32_t v = static_cast<uint32_t>(cp) - 0x10000;
  output->push_back(static_cast<Char>(0xD800 + (v >> 10)));
  output->push_back(static_cast<Char>(0xDC00 + (v & 0x3FF)));
  return 2;
}

}  // namespace

bool ReadUnicodeCharacter(const char* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  const size_t i = *char_index;
  const uint8_t b0 = s[i];
  if (b0 < 0x80) {
    *code_point = b0;
    return true;
  }
  size_t trail_count;
  // Only the first trail byte is ever restricted further; later ones may be anything in 80..BF.
  uint8_t lo = 0x80, hi = 0xBF;  // Allowed range of the first trail byte.
  uint32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    trail_count = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    trail_count = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0)
      lo = 0xA0;  // Overlong below U+0800.
    else if (b0 == 0xED)
      hi = 0x9F;  // Surrogates U+D800..U+DFFF.
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    trail_count = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0)
      lo = 0x90;  // Overlong below U+10000.
    else if (b0 == 0xF4)
      hi = 0x8F;  // Above U+10FFFF.
  } else {
    // Stray trail byte, overlong lead C0/C1 or lead F5..FF.
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  size_t consumed = 0;
  for (size_t k = 1; k <= trail_count; ++k) {
    if (i + k >= src_len) {
      break;
    }
    const uint8_t b = s[i + k];
    const bool ok = (k == 1) ? (b >= lo && b <= hi) : IsTrail(b);
    // The offending byte is not consumed. E2 82 41 fails after two bytes, giving one replacement,
    // and the next call reads 41 as 'A'.
    if (!ok)
      break;
    // Each trail byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    consumed = k;
  }
  *char_index = i + consumed;
  if (consumed != trail_count) {
    *code_point = kUnicodeReplacementCharacter;
    return false;
  }
  *code_point = static_cast<base_icu::UChar32>(cp);
  return true;
}

bool ReadUnicodeCharacter(const char16_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  return ReadUTF16Or32(src, src_len, char_index, code_point, false);
}

bool ReadUnicodeCharacter(const wchar_t* src,
                          size_t src_len,
                          size_t* char_index,
                          base_icu::UChar32* code_point) {
  return ReadUTF16Or32(src, src_len, char_index, code_point, sizeof(wchar_t) == 4);
}

size_t WriteUnicodeCharacter(base_icu::UChar32 cp, std::string* output) {
  char bytes[4];
  // The array selects the char* overload, which writes at most four bytes and no terminator, hence
  // the explicit length in the append.
  const size_t length = WriteUnicodeCharacter(cp, bytes);
  output->append(bytes, length);
  return length;
}

size_t WriteUnicodeCharacter(base_icu::UChar32 cp, std::u16string* output) {
  return WriteUTF16Or32(cp, output, false);
}

size_t WriteUnicodeCharacter(base_icu::UChar32 cp, std::wstring* output) {
  return WriteUTF16Or32(cp, output, sizeof(wchar_t) == 4);
}

// The first unit alone decides the estimate. It affects capacity only, so a wrong guess costs
// memory or a reallocation, not correctness.
template <typename Char>
void PrepareForUTF8Output(const Char* src, size_t src_len, std::string* output) {
  output->clear();
  if (src_len == 0)
    return;
  if (static_cast<uint32_t>(src[0]) < 0x80) {
    // Assume the rest is ASCII too.
    output->reserve(src_len);
  } else {
    // Assume the text is mostly in the same script (3 bytes per unit).
    output->reserve(src_len * 3);
  }
}

// The header only declares these templates, so other source files can link just the combinations
// instantiated here. A new pairing needs its own line.
template void PrepareForUTF8Output(const char16_t*, size_t, std::string*);
template void PrepareForUTF8Output(const wchar_t*, size_t, std::string*);

template <typename Char, typename String>
void PrepareForUTF16Or32Output(const Char* src, size_t src_len, String* output) {
  output->clear();
  if (src_len == 0)
    return;
  // Without the cast, a lead byte such as C3 would be negative where char is signed and would pass
  // as ASCII.
  if (static_cast<uint8_t>(src[0]) < 0x80) {
    output->reserve(src_len);
  } else {
    // Multi-byte text: roughly one unit per two bytes.
    output->reserve(src_len / 2);
  }
}

template void PrepareForUTF16Or32Output(const char*, size_t, std::u16string*);
template void PrepareForUTF16Or32Output(const char*, size_t, std::wstring*);

}  // namespace base

#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <bit>

#include "base/compiler_specific.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {
namespace internal {

// Scanning text eight bytes at a time. Each mask function marks (sets the
// high bit of) the bytes of `word` that qualify. Marks are exact up to the
// first qualifying byte in memory order; bytes after it may be marked too.
inline constexpr uint64_t kEachByte = 0x0101010101010101u;
inline constexpr uint64_t kEachHighBit = 0x8080808080808080u;
constexpr uint64_t BytesBelow(uint64_t word, uint8_t limit) {  // `limit` <= 0x80
  return (word - kEachByte * limit) & ~word & kEachHighBit;
}
constexpr uint64_t BytesEqualTo(uint64_t word, uint8_t byte) {
  return BytesBelow(word ^ (kEachByte * byte), 1);
}
constexpr uint64_t BytesFrom0x80(uint64_t word) {
  return word & kEachHighBit;
}
inline uint64_t LoadWord(const char* data) {
  uint64_t word;
  memcpy(&word, data, sizeof(word));
  return word;
}

// The position of the first byte at or after `pos` and before `size` that
// `mask` marks (given a word, it returns a mask as above) or that
// `is_plain` rejects, or `size`.
template <typename Mask, typename IsPlain>
ALWAYS_INLINE size_t SkipPlainBytes(const char* data,
                                    size_t pos,
                                    size_t size,
                                    Mask mask,
                                    IsPlain is_plain) {
  for (; pos + sizeof(uint64_t) <= size; pos += sizeof(uint64_t)) {
    if (const uint64_t marks = mask(LoadWord(data + pos))) {
      // On a little-endian machine the first byte in memory is the lowest.
      if constexpr (std::endian::native == std::endian::little)
        return pos + static_cast<size_t>(std::countr_zero(marks)) / 8;
      break;
    }
  }
  while (pos < size && is_plain(static_cast<uint8_t>(data[pos])))
    ++pos;
  return pos;
}

// Bytes that go into written JSON strings as they are: ASCII from U+0020 up,
// except the quote, the backslash and DEL.
constexpr bool IsPlainOutputByte(uint8_t c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

struct PlainOutputBytes {
  constexpr PlainOutputBytes() {
    for (int c = 0; c < 256; ++c)
      plain[c] = IsPlainOutputByte(static_cast<uint8_t>(c));
  }
  bool plain[256] = {};
};
inline constexpr PlainOutputBytes kPlainOutputBytes;

// Copies the leading bytes of `data` (`size` bytes) that are plain output
// bytes to `out` and returns how many there were. `out` must have room for
// `size` bytes; bytes past the returned count may be overwritten.
ALWAYS_INLINE size_t CopyPlainOutputBytes(const char* data, size_t size, char* out) {
  size_t pos = 0;
#if defined(__SSE2__)
  // As signed bytes, the control characters and every byte from 0x80 up are
  // below 0x20.
  for (; pos + 16 <= size; pos += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + pos), bytes);
    const __m128i marks = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(marks)))
      return pos + static_cast<size_t>(std::countr_zero(mask));
  }
#endif
  for (; pos + sizeof(uint64_t) <= size; pos += sizeof(uint64_t)) {
    const uint64_t word = LoadWord(data + pos);
    memcpy(out + pos, &word, sizeof(word));
    const uint64_t marks = BytesBelow(word, 0x20) | BytesEqualTo(word, '"') |
                           BytesEqualTo(word, '\\') | BytesEqualTo(word, 0x7F) |
                           BytesFrom0x80(word);
    if (marks) {
      if constexpr (std::endian::native == std::endian::little)
        return pos + static_cast<size_t>(std::countr_zero(marks)) / 8;
      break;
    }
  }
  for (; pos < size && kPlainOutputBytes.plain[static_cast<uint8_t>(data[pos])]; ++pos)
    out[pos] = data[pos];
  return pos;
}

// The deepest nesting of dictionaries and lists that the reader will build
// (whatever larger limit a caller asks for) and that the writer will write.
// Keeping the two equal means that anything read can be written back.
inline constexpr size_t kAbsoluteMaxJSONDepth = 1000;

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_COMMON_H_

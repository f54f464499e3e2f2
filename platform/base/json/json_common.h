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

// A table of `IsPlain` for every byte value.
template <bool (*IsPlain)(uint8_t)>
struct PlainByteTable {
  constexpr PlainByteTable() {
    for (int c = 0; c < 256; ++c)
      plain[c] = IsPlain(static_cast<uint8_t>(c));
  }
  bool plain[256] = {};
};
inline constexpr PlainByteTable<IsPlainOutputByte> kPlainOutputBytes;

// Marks the bytes of `word` that are not plain output bytes.
constexpr uint64_t NonPlainOutputBytes(uint64_t word) {
  return BytesBelow(word, 0x20) | BytesEqualTo(word, '"') | BytesEqualTo(word, '\\') |
         BytesEqualTo(word, 0x7F) | BytesFrom0x80(word);
}

// The index of the first byte in memory that `marks` (from a mask function)
// marks, on a little-endian machine.
ALWAYS_INLINE size_t FirstMarkedByte(uint64_t marks) {
  return static_cast<size_t>(std::countr_zero(marks)) / 8;
}

// Copies the leading bytes of `data` (`size` bytes) that are plain output
// bytes to `out` and returns how many there were. `out` must have room for
// `size` bytes; bytes past the returned count may be overwritten. Never reads
// outside `data`: the last words of a string overlap the ones before them.
ALWAYS_INLINE size_t CopyPlainOutputBytes(const char* data, size_t size, char* out) {
  size_t pos = 0;
#if defined(__SSE2__)
  if (size >= 16) {
    // As signed bytes, the control characters and every byte from 0x80 up
    // are below 0x20.
    auto marks_at = [data, out](size_t at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), bytes);
      const __m128i marks = _mm_or_si128(
          _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F))),
          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
      return static_cast<unsigned>(_mm_movemask_epi8(marks));
    };
    for (; pos + 16 <= size; pos += 16) {
      if (const unsigned marks = marks_at(pos))
        return pos + static_cast<size_t>(std::countr_zero(marks));
    }
    if (pos == size)
      return size;
    // The last sixteen bytes; those before `pos` are known to be plain.
    const size_t last = size - 16;
    if (const unsigned marks = marks_at(last))
      return last + static_cast<size_t>(std::countr_zero(marks));
    return size;
  }
#endif
  // Words read in memory order: the masks find the first marked byte only on
  // a little-endian machine.
  constexpr bool kWords = std::endian::native == std::endian::little;
  if (kWords && size >= 8) {
    for (; pos + 8 <= size; pos += 8) {
      const uint64_t word = LoadWord(data + pos);
      memcpy(out + pos, &word, sizeof(word));
      if (const uint64_t marks = NonPlainOutputBytes(word))
        return pos + FirstMarkedByte(marks);
    }
    if (pos == size)
      return size;
    const size_t last = size - 8;
    const uint64_t word = LoadWord(data + last);
    memcpy(out + last, &word, sizeof(word));
    if (const uint64_t marks = NonPlainOutputBytes(word))
      return last + FirstMarkedByte(marks);
    return size;
  }
  if (kWords && size >= 4) {
    // Two four-byte halves that may overlap, in one word.
    uint32_t head, tail;
    memcpy(&head, data, 4);
    memcpy(&tail, data + size - 4, 4);
    memcpy(out, &head, 4);
    memcpy(out + size - 4, &tail, 4);
    const uint64_t word = head | (uint64_t{tail} << 32);
    const uint64_t marks = NonPlainOutputBytes(word);
    if (!marks)
      return size;
    const size_t first = FirstMarkedByte(marks);
    return first < 4 ? first : size - 8 + first;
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

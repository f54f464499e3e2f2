#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <bit>

#include "base/compiler_specific.h"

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

// The deepest nesting of dictionaries and lists that the reader will build
// (whatever larger limit a caller asks for) and that the writer will write.
// Keeping the two equal means that anything read can be written back.
inline constexpr size_t kAbsoluteMaxJSONDepth = 1000;

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_COMMON_H_

#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace base {
namespace internal {

// Tests on eight bytes at once, for scanning text a word at a time. Each
// tells whether any byte of `word` qualifies.
inline constexpr uint64_t kEachByte = 0x0101010101010101u;
inline constexpr uint64_t kEachHighBit = 0x8080808080808080u;
constexpr bool HasByteBelow(uint64_t word, uint8_t limit) {  // `limit` <= 0x80
  return ((word - kEachByte * limit) & ~word & kEachHighBit) != 0;
}
constexpr bool HasByte(uint64_t word, uint8_t byte) {
  return HasByteBelow(word ^ (kEachByte * byte), 1);
}
constexpr bool HasHighBitByte(uint64_t word) {
  return (word & kEachHighBit) != 0;
}
inline uint64_t LoadWord(const char* data) {
  uint64_t word;
  memcpy(&word, data, sizeof(word));
  return word;
}

// The deepest nesting of dictionaries and lists that the reader will build
// (whatever larger limit a caller asks for) and that the writer will write.
// Keeping the two equal means that anything read can be written back.
inline constexpr size_t kAbsoluteMaxJSONDepth = 1000;

}  // namespace internal
}  // namespace base

#endif  // BASE_JSON_JSON_COMMON_H_

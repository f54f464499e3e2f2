/*
 * Provides two byte hashes: a word-at-a-time one for speed and a byte-at-a-time one with fixed
 * results. FastHash loads words in host byte order, whereas PersistentHash does not depend on it.
 */
#include "base/hash/hash.h"

#include <string.h>

namespace base {

namespace {

constexpr uint64_t kMul = 0xc6a4a7935bd1e995ULL;

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  memcpy(&v, p, sizeof(v));
  return v;
}

}  // namespace

size_t FastHash(span<const uint8_t> data) {
  // Multiply-xorshift over 8-byte words, then a final avalanche.
  const uint8_t* p = data.data();
  size_t len = data.size();
  uint64_t h = 0x9e3779b97f4a7c15ULL ^ (static_cast<uint64_t>(len) * kMul);
  while (len >= 8) {
    uint64_t k = Load64(p);
    k *= kMul;
    k ^= k >> 47;
    k *= kMul;
    h ^= k;
    h *= kMul;
    p += 8;
    len -= 8;
  }
  if (len > 0) {
    // Missing tail bytes count as zero; the length mixed into the seed separates inputs that
    // differ only in trailing zeros.
    uint64_t tail = 0;
    memcpy(&tail, p, len);
    h ^= tail;
    h *= kMul;
  }
  h ^= h >> 47;
  h *= kMul;
  h ^= h >> 47;
  return static_cast<size_t>(h);
}

uint32_t PersistentHash(span<const uint8_t> data) {
  uint32_t h = 0x811c9dc5u;
  for (uint8_t byte : data) {
    h ^= byte;
    h *= 0x01000193u;
  }
  return h;
}

}  // namespace base

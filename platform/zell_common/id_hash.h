#ifndef ZELL_COMMON_ID_HASH_H_
#define ZELL_COMMON_ID_HASH_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <bit>

#include "base/check_op.h"
#include "base/containers/span.h"
#include "base/hash/hash.h"
#include "base/unguessable_token.h"

namespace zell {

// Packs the fields of an id little-endian into a small buffer and hashes the
// bytes, so the hash does not depend on the host's byte order or padding.
class IdHasher {
 public:
  void Add(uint32_t value) { AddBytes(value, 4); }
  void Add(uint64_t value) { AddBytes(value, 8); }
  void Add(const base::UnguessableToken& token) {
    Add(token.GetHighForSerialization());
    Add(token.GetLowForSerialization());
  }

  // For in-memory tables; may change between releases.
  size_t Fast() const { return base::FastHash(bytes()); }
  // Stable across processes and releases.
  uint32_t Persistent() const { return base::PersistentHash(bytes()); }

 private:
  void AddBytes(uint64_t value, size_t count) {
    DCHECK_LE(size_ + count, sizeof(buffer_));
    count = std::min(count, sizeof(buffer_) - size_);
    if constexpr (std::endian::native == std::endian::little) {
      // The low `count` bytes of `value` come first in memory.
      memcpy(buffer_ + size_, &value, count);
      size_ += count;
    } else {
      for (size_t i = 0; i < count; ++i)
        buffer_[size_++] = static_cast<uint8_t>(value >> (8 * i));
    }
  }
  base::span<const uint8_t> bytes() const {
    return base::span<const uint8_t>(buffer_, size_);
  }

  // The largest id (a surface range) packs to 2 * 32 bytes and a flag.
  uint8_t buffer_[72] = {};
  size_t size_ = 0;
};

}  // namespace zell

#endif  // ZELL_COMMON_ID_HASH_H_

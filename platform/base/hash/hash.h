#ifndef BASE_HASH_HASH_H_
#define BASE_HASH_HASH_H_

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "base/base_export.h"
#include "base/containers/span.h"

namespace base {

// A fast, well-mixed hash for in-memory tables. Its values are NOT stable:
// they may change between releases and must never be stored or sent.
BASE_EXPORT size_t FastHash(span<const uint8_t> data);
inline size_t FastHash(std::string_view str) {
  return FastHash(as_bytes(make_span(str)));
}

// A 32-bit hash whose values never change: 32-bit FNV-1a (offset basis
// 0x811c9dc5, prime 0x01000193) over the bytes in order. Suitable for
// values that are persisted or compared across processes; not for
// security.
BASE_EXPORT uint32_t PersistentHash(span<const uint8_t> data);
inline uint32_t PersistentHash(std::string_view str) {
  return PersistentHash(as_bytes(make_span(str)));
}

// The same function as PersistentHash.
inline uint32_t Hash(std::string_view str) {
  return PersistentHash(str);
}
inline uint32_t Hash(span<const uint8_t> data) {
  return PersistentHash(data);
}

}  // namespace base

#endif  // BASE_HASH_HASH_H_

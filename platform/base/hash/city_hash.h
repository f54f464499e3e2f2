#ifndef BASE_HASH_CITY_HASH_H_
#define BASE_HASH_CITY_HASH_H_

#include <stdint.h>

#include <string_view>

#include "base/base_export.h"
#include "base/containers/span.h"

namespace base {

// The published 64-bit CityHash of `data`, as released in version 1.0.2
// (the form most peers compute). Its values are stable: it is the string
// hash of the wire structs' hash operations, the same on every platform
// and in every process. Not for security.
BASE_EXPORT uint64_t CityHash64(span<const uint8_t> data);
inline uint64_t CityHash64(std::string_view str) {
  return CityHash64(as_bytes(make_span(str)));
}

}  // namespace base

#endif  // BASE_HASH_CITY_HASH_H_

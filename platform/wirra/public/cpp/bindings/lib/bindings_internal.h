#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <limits>
#include <type_traits>

#include "base/compiler_specific.h"

// Wire primitives shared by the runtime and the generated `_Data` types. All
// values are little-endian; every out-of-line object starts on an 8-byte
// boundary.

namespace wirra::internal {

// Objects pointed to may nest at most this deep (struct and out-of-line
// union pointers raise the depth; containers and inline unions test it).
inline constexpr int kMaxRecursionDepth = 200;

// Index value of an absent handle, interface or associated endpoint.
inline constexpr uint32_t kEncodedInvalidHandleValue = 0xFFFFFFFFu;

struct StructHeader {
  uint32_t num_bytes;
  uint32_t version;
};
static_assert(sizeof(StructHeader) == 8);

// One row of a versioned record's size table, oldest version first.
struct StructVersionSize {
  uint32_t version;
  uint32_t num_bytes;
};

struct ArrayHeader {
  uint32_t num_bytes;
  uint32_t num_elements;
};
static_assert(sizeof(ArrayHeader) == 8);

// Size word and tag of a 16-byte union; the 8-byte value follows.
struct UnionHeader {
  uint32_t size;
  uint32_t tag;
};
inline constexpr uint32_t kUnionDataSize = 16;

// Writes a record header (byte size, version) with one 64-bit store.
inline void WriteStructHeader(void* data, uint32_t num_bytes, uint32_t version) {
  const uint64_t word = static_cast<uint64_t>(num_bytes) | (static_cast<uint64_t>(version) << 32);
  memcpy(data, &word, sizeof(word));
}

// A union is null exactly when its size word is 0; nothing else of a null
// union is read.
ALWAYS_INLINE bool IsUnionDataNull(const void* union_data) {
  uint32_t size;
  memcpy(&size, union_data, sizeof(size));
  return size == 0;
}

// Relative 64-bit pointer: the distance from this slot to the target, 0 for
// null. Addresses are derived, never stored.
template <typename T>
struct Pointer {
  using BaseType = T;

  // Trivial, so that pointers can be union members; zero-filled buffer
  // memory is a null pointer.
  uint64_t offset;

  ALWAYS_INLINE bool is_null() const { return offset == 0; }

  // Only meaningful after the offset has been validated.
  ALWAYS_INLINE T* Get() { return is_null() ? nullptr : reinterpret_cast<T*>(Address() + offset); }
  ALWAYS_INLINE const T* Get() const {
    return is_null() ? nullptr : reinterpret_cast<const T*>(Address() + offset);
  }

  // Points this slot at |ptr|, which lies after it in the same buffer.
  void Set(const void* ptr) {
    if (!ptr) {
      offset = 0;
      return;
    }
    offset = reinterpret_cast<uintptr_t>(ptr) - Address();
  }

  ALWAYS_INLINE uintptr_t Address() const { return reinterpret_cast<uintptr_t>(this); }
};
static_assert(sizeof(Pointer<char>) == 8);
static_assert(std::is_trivial_v<Pointer<char>>);

// A handle field: an index into the message's handle table.
// Trivial like Pointer: writers store kEncodedInvalidHandleValue for an
// absent handle, since zero is the valid index 0.
struct Handle_Data {
  bool is_valid() const { return value != kEncodedInvalidHandleValue; }
  uint32_t value;
};
static_assert(sizeof(Handle_Data) == 4);

// A pending remote: the pipe's handle index and the interface version.
struct Interface_Data {
  bool is_valid() const { return handle.is_valid(); }
  Handle_Data handle;
  uint32_t version;
};
static_assert(sizeof(Interface_Data) == 8);

// A pending associated receiver: an index into the message's list of
// associated-endpoint ids.
struct AssociatedEndpointHandle_Data {
  bool is_valid() const { return value != kEncodedInvalidHandleValue; }
  uint32_t value;
};
static_assert(sizeof(AssociatedEndpointHandle_Data) == 4);

// A pending associated remote: associated-endpoint index and version.
struct AssociatedInterface_Data {
  bool is_valid() const { return handle.is_valid(); }
  AssociatedEndpointHandle_Data handle;
  uint32_t version;
};
static_assert(sizeof(AssociatedInterface_Data) == 8);

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_BINDINGS_INTERNAL_H_

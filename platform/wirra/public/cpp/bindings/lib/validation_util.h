#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <concepts>
#include <utility>

#include "base/compiler_specific.h"
#include "base/containers/span.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"

namespace wirra {
class Message;
}

namespace wirra::internal {

struct ContainerValidateParams;

// Kinds of wire objects, told apart by the shape of their Validate.
// Records: Validate(data, context). Unions: Validate(data, context, inlined).
// Containers (arrays, strings, maps): Validate(data, context, params).
template <typename T>
concept StructDataType = requires(const void* data, ValidationContext* context) {
  { T::Validate(data, context) } -> std::same_as<bool>;
};
template <typename T>
concept UnionDataType = requires(const void* data, ValidationContext* context) {
  { T::Validate(data, context, true) } -> std::same_as<bool>;
};
template <typename T>
concept ContainerDataType =
    requires(const void* data, ValidationContext* context, const ContainerValidateParams* params) {
      { T::Validate(data, context, params) } -> std::same_as<bool>;
    };

ALWAYS_INLINE bool IsAligned(const void* data) {
  return (reinterpret_cast<uintptr_t>(data) & 7) == 0;
}

// Whether |offset|, read from a pointer slot at |slot_address|, is below
// 2^32 and does not wrap the address space.
ALWAYS_INLINE bool IsValidPointerOffset(uintptr_t slot_address, uint64_t offset) {
  if (offset > 0xFFFFFFFFu)
    return false;
  return offset <= UINTPTR_MAX - slot_address;
}

// For a non-null pointer: code 18 when the context is already deeper than
// the limit, code 7 for an illegal offset. A null pointer passes.
[[gnu::cold]] bool ValidatePointerOffsetSlow(const void* slot,
                                             uint64_t offset,
                                             ValidationContext* context);
ALWAYS_INLINE bool ValidatePointerOffset(const void* slot,
                                         uint64_t offset,
                                         ValidationContext* context) {
  if (offset == 0 ||
      (!context->ExceedsMaxDepth() && IsValidPointerOffset(reinterpret_cast<uintptr_t>(slot), offset)))
    return true;
  return ValidatePointerOffsetSlow(slot, offset, context);
}
template <typename T>
ALWAYS_INLINE bool ValidatePointerOffset(const Pointer<T>& input, ValidationContext* context) {
  return ValidatePointerOffset(&input, input.offset, context);
}

// Record and union headers. Each checks alignment (1) and range (2), the
// header (3), and claims the object's bytes (2).
bool ValidateStructHeaderAndClaimMemory(const void* data, ValidationContext* context);
// Version 0 with exactly |v0_size| bytes.
[[gnu::cold]] bool ValidateUnversionedStructHeaderAndSizeAndClaimMemorySlow(
    const void* data,
    size_t v0_size,
    ValidationContext* context);
ALWAYS_INLINE bool ValidateUnversionedStructHeaderAndSizeAndClaimMemory(const void* data,
                                                                        size_t v0_size,
                                                                        ValidationContext* context) {
  // Fast path: the whole record is in range, so its header is too.
  if (IsAligned(data) && context->IsValidRange(data, v0_size)) {
    // Both header words in one comparison.
    const StructHeader expected{static_cast<uint32_t>(v0_size), 0};
    if (v0_size <= UINT32_MAX && memcmp(data, &expected, sizeof(expected)) == 0) {
      context->ClaimCheckedRange(data, v0_size);
      return true;
    }
  }
  return ValidateUnversionedStructHeaderAndSizeAndClaimMemorySlow(data, v0_size, context);
}

// ValidatePointerOffset() of a pointer followed one nesting level below
// the context's depth, without raising it: the same results and reports.
ALWAYS_INLINE bool ValidatePointerOffsetOneDeeper(const void* slot,
                                                  uint64_t offset,
                                                  ValidationContext* context) {
  if (LIKELY(offset == 0 || (context->stack_depth() < kMaxRecursionDepth &&
                             IsValidPointerOffset(reinterpret_cast<uintptr_t>(slot), offset))))
    return true;
  ScopedDepthTracker depth(context);
  return ValidatePointerOffsetSlow(slot, offset, context);
}

// The pointer and header checks of a non-null pointer to a header-only
// record of |size| bytes, one nesting level below the context's depth.
// Out of line: one copy serves every such field, so the validators that
// reach many of them stay small in the instruction cache. The fast path
// accepts only what the checks in order accept, with the same claim;
// anything else runs them in order (the slow path reports).
[[gnu::cold]] bool ValidateHeaderOnlyStructAtSlow(const void* slot,
                                                  uint64_t offset,
                                                  uint32_t size,
                                                  ValidationContext* context);
NOINLINE inline bool ValidateHeaderOnlyStructAt(const void* slot,
                                                uint64_t offset,
                                                uint32_t size,
                                                ValidationContext* context) {
  const void* data = reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(slot) + offset);
  if (LIKELY(context->stack_depth() < kMaxRecursionDepth &&
             IsValidPointerOffset(reinterpret_cast<uintptr_t>(slot), offset) && IsAligned(data) &&
             context->IsValidRange(data, size))) {
    // Both header words in one comparison.
    const StructHeader expected{size, 0};
    if (LIKELY(memcmp(data, &expected, sizeof(expected)) == 0)) {
      context->ClaimCheckedRange(data, size);
      return true;
    }
  }
  return ValidateHeaderOnlyStructAtSlow(slot, offset, size, context);
}

// Records whose whole check is their unversioned header (the generator
// marks them with kValidatesHeaderOnly): a pointer to one is checked in
// place, without a call to the record's Validate and without raising the
// depth, since nothing below the record is followed.
template <typename T>
concept HeaderOnlyStructDataType = StructDataType<T> && requires {
  { T::kSize } -> std::convertible_to<uint32_t>;
  requires T::kValidatesHeaderOnly;
};

// Records whose Validate() is also defined in their header as
// ValidateInPlace(data, context), for a non-null record: run in place.
template <typename T>
concept InPlaceStructDataType =
    StructDataType<T> && requires(const void* data, ValidationContext* context) {
      { T::ValidateInPlace(data, context) } -> std::same_as<bool>;
    };

// Follows a pointer to a record, or to a union held out of line, one
// nesting level deeper. A null pointer passes (nothing is followed).
template <typename T>
ALWAYS_INLINE bool ValidateStructPointer(const Pointer<T>& input, ValidationContext* context) {
  if (input.is_null())
    return true;
  if constexpr (HeaderOnlyStructDataType<T>) {
    return ValidateHeaderOnlyStructAt(&input, input.offset, T::kSize, context);
  } else {
    ScopedDepthTracker depth(context);
    if (!ValidatePointerOffset(input, context))
      return false;
    if constexpr (UnionDataType<T>)
      return T::Validate(input.Get(), context, false);
    else if constexpr (InPlaceStructDataType<T>)
      return T::ValidateInPlace(input.Get(), context);
    else
      return T::Validate(input.Get(), context);
  }
}

// Follows a pointer to an array, string or map; the depth is tested but
// not raised.
template <typename T>
ALWAYS_INLINE bool ValidateContainerPointer(const Pointer<T>& input,
                                            ValidationContext* context,
                                            const ContainerValidateParams* params) {
  if (input.is_null())
    return true;
  if (!ValidatePointerOffset(input, context))
    return false;
  return T::Validate(input.Get(), context, params);
}

// Either of the two above, by target kind.
template <typename T>
bool ValidatePointer(const Pointer<T>& input,
                     ValidationContext* context,
                     const ContainerValidateParams* params = nullptr) {
  if constexpr (ContainerDataType<T>)
    return ValidateContainerPointer(input, context, params);
  else
    return ValidateStructPointer(input, context);
}

// Code 8 naming |field_index| when the pointer is null.
template <typename T>
ALWAYS_INLINE bool ValidatePointerNonNullable(const Pointer<T>& input,
                                int field_index,
                                ValidationContext* context) {
  if (!input.is_null())
    return true;
  ReportNonNullableValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, field_index);
  return false;
}

template <typename T>
bool ValidateContainer(const T* data,
                       ValidationContext* context,
                       const ContainerValidateParams* params) {
  return T::Validate(data, context, params);
}

// An inline union (a record field or an array element): the depth is
// tested, not raised; a size word of 0 is a null union and passes.
template <typename T>
ALWAYS_INLINE bool ValidateInlinedUnion(const T& input, ValidationContext* context) {
  if (context->ExceedsMaxDepth()) {
    ReportValidationError(context, VALIDATION_ERROR_MAX_RECURSION_DEPTH);
    return false;
  }
  return T::Validate(&input, context, true);
}

// Code 8 naming |field_index| when the union's size word is 0.
template <typename T>
ALWAYS_INLINE bool ValidateInlinedUnionNonNullable(const T& input,
                                     int field_index,
                                     ValidationContext* context) {
  if (!IsUnionDataNull(&input))
    return true;
  ReportNonNullableValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, field_index);
  return false;
}

// The other headers, with the same checks and codes.
// |version_sizes| ascending, starting at version 0: a known version (or one
// between known versions) must have exactly the size of the newest listed
// version not above it; a newer version at least the newest size.
bool ValidateStructHeaderAndVersionSizeAndClaimMemory(
    const void* data,
    base::span<const StructVersionSize> version_sizes,
    ValidationContext* context);
// A union behind a pointer: 16 bytes with size word 16.
bool ValidateNonInlinedUnionHeaderAndClaimMemory(const void* data, ValidationContext* context);

// Handle, interface and associated-endpoint fields.
bool IsHandleOrInterfaceValid(const Handle_Data& input);
bool IsHandleOrInterfaceValid(const Interface_Data& input);
bool IsHandleOrInterfaceValid(const AssociatedEndpointHandle_Data& input);
bool IsHandleOrInterfaceValid(const AssociatedInterface_Data& input);

// Code 6 naming |field_index| for an invalid value.
template <typename T>
bool ValidateHandleOrInterfaceNonNullable(const T& input,
                                          int field_index,
                                          ValidationContext* context) {
  if (IsHandleOrInterfaceValid(input))
    return true;
  ReportNonNullableValidationError(context, VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
                                   field_index);
  return false;
}

// An invalid value passes; a valid one is claimed: code 5 for a handle (or
// pending remote) index, code 9 for an associated-endpoint index out of
// range or not above the last claimed one.
bool ValidateHandleOrInterface(const Handle_Data& input, ValidationContext* context);
bool ValidateHandleOrInterface(const Interface_Data& input, ValidationContext* context);
bool ValidateHandleOrInterface(const AssociatedEndpointHandle_Data& input,
                               ValidationContext* context);
bool ValidateHandleOrInterface(const AssociatedInterface_Data& input, ValidationContext* context);
bool ValidateAssociatedEndpointHandle(const AssociatedEndpointHandle_Data& input,
                                      ValidationContext* context);

// Enumerations. Closed enums of values 0..n-1 compare unsigned; others test
// membership in their sorted value list. Failures report code 16.
ALWAYS_INLINE bool IsEnumValueInRange(int32_t value, uint32_t num_values) {
  return static_cast<uint32_t>(value) < num_values;
}
bool IsEnumValueInSet(int32_t value, base::span<const int32_t> sorted_values);
[[gnu::cold]] bool ReportUnknownEnumValue(ValidationContext* context);
ALWAYS_INLINE bool ValidateKnownEnumValue(bool is_known, ValidationContext* context) {
  if (LIKELY(is_known))
    return true;
  ReportUnknownEnumValue(context);
  return false;
}
// Element check of enums that accept any value (extensible enums).
bool AcceptAnyEnumValue(int32_t value, ValidationContext* context);
// Reading an extensible enum: an unknown value becomes |default_value|.
template <typename E>
E ToKnownEnumValueOrDefault(int32_t value, bool (*is_known)(int32_t), E default_value) {
  return is_known(value) ? static_cast<E>(value) : default_value;
}

// Message header and role. The header must fit its version (code 13); a
// request expecting a reply and every reply need a request id (code 11).
bool ValidateMessageHeader(const Message* message, ValidationContext* context);
// Role checks on the flags (code 10).
bool ValidateMessageIsRequestWithoutResponse(const Message* message, ValidationContext* context);
bool ValidateMessageIsRequestExpectingResponse(const Message* message,
                                               ValidationContext* context);
bool ValidateMessageIsResponse(const Message* message, ValidationContext* context);

using ValidateFunction = bool (*)(const void* data, ValidationContext* context);

// Runs a parameter-record validator on the payload.
bool ValidateMessagePayload(const Message* message,
                            ValidationContext* context,
                            ValidateFunction validate);

// One method's record validators; no response validator for a method
// without reply.
struct GenericValidationInfo {
  ValidateFunction request_validator;
  ValidateFunction response_validator;
};

// Checks the header, finds the method by message name (unpacked: table
// rows in declaration order, the row index is the method ordinal; packed:
// the name is the ordinal and indexes the table; an empty row is an unknown
// method), checks the flags against the method and validates the payload.
// Every failure is reported under |interface_name|.
bool ValidateRequestGeneric(const Message* message,
                            const char* interface_name,
                            base::span<const std::pair<uint32_t, GenericValidationInfo>> table);
bool ValidateResponseGeneric(const Message* message,
                             const char* interface_name,
                             base::span<const std::pair<uint32_t, GenericValidationInfo>> table);
bool ValidateRequestGenericPacked(const Message* message,
                                  const char* interface_name,
                                  base::span<const GenericValidationInfo> table);
bool ValidateResponseGenericPacked(const Message* message,
                                   const char* interface_name,
                                   base::span<const GenericValidationInfo> table);

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_VALIDATION_UTIL_H_

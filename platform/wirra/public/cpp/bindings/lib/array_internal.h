#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <limits>
#include <type_traits>

#include "base/compiler_specific.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/validation_context.h"
#include "wirra/public/cpp/bindings/lib/validation_errors.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"

namespace wirra::internal {

// The rule a container field is checked with; one constant record per
// distinct rule, shared by the fields that use it.
struct ContainerValidateParams {
  // 0 = any count; otherwise the count of a fixed-size array.
  uint32_t expected_num_elements = 0;
  // Whether pointer, union or handle elements may be null or invalid.
  bool element_is_nullable = false;
  // Maps only: the rule of the key array.
  const ContainerValidateParams* key_validate_params = nullptr;
  // Arrays of containers: the elements' rule; maps: the value array's rule.
  const ContainerValidateParams* element_validate_params = nullptr;
  // Enumeration elements: their known-value check (reports its own error).
  bool (*validate_enum_func)(int32_t, ValidationContext*) = nullptr;
};

// The all-zero rule: any count, elements required, nothing nested.
inline constexpr ContainerValidateParams kDefaultContainerValidateParams{};

template <typename T>
struct IsPointer : std::false_type {};
template <typename T>
struct IsPointer<Pointer<T>> : std::true_type {};

template <typename T>
inline constexpr bool kIsHandleType =
    std::is_same_v<T, Handle_Data> || std::is_same_v<T, Interface_Data> ||
    std::is_same_v<T, AssociatedEndpointHandle_Data> ||
    std::is_same_v<T, AssociatedInterface_Data>;

// Storage of one element kind.
template <typename T>
struct ArrayDataTraits {
  using StorageType = T;
  static constexpr uint32_t kMaxNumElements =
      (std::numeric_limits<uint32_t>::max() - sizeof(ArrayHeader)) / sizeof(T);
  static uint32_t GetStorageSize(uint32_t num_elements) {
    return static_cast<uint32_t>(sizeof(ArrayHeader) + sizeof(T) * num_elements);
  }
};

// Bools are packed as bits, bit 0 of byte 0 first.
template <>
struct ArrayDataTraits<bool> {
  using StorageType = uint8_t;
  static constexpr uint32_t kMaxNumElements =
      static_cast<uint32_t>(std::min<uint64_t>(
          std::numeric_limits<uint32_t>::max(),
          (uint64_t{std::numeric_limits<uint32_t>::max()} - sizeof(ArrayHeader)) * 8));
  static uint32_t GetStorageSize(uint32_t num_elements) {
    return static_cast<uint32_t>(sizeof(ArrayHeader) + (uint64_t{num_elements} + 7) / 8);
  }
};

template <typename T>
class Array_Data;

template <typename T>
struct IsArrayData : std::false_type {};
template <typename T>
struct IsArrayData<Array_Data<T>> : std::true_type {};

// Array: an 8-byte header (byte size, count), then the elements at their
// width. Strings are arrays of char.
template <typename T>
class Array_Data {
 public:
  using Traits = ArrayDataTraits<T>;
  using StorageType = typename Traits::StorageType;
  using Element = T;

  Array_Data() = delete;

  ALWAYS_INLINE static bool Validate(const void* data,
                                     ValidationContext* context,
                                     const ContainerValidateParams* params) {
    if (!data)
      return true;
    if (!params)
      params = &kDefaultContainerValidateParams;
    // Fast path: an aligned, well-formed header of an array that fits. On
    // any failure the checks run again in order and report (nothing has
    // been claimed yet).
    if (LIKELY(IsAligned(data) && context->IsValidRange(data, sizeof(ArrayHeader)))) {
      ArrayHeader header;
      memcpy(&header, data, sizeof(header));
      if (LIKELY(header.num_elements <= Traits::kMaxNumElements &&
                 header.num_bytes >= Traits::GetStorageSize(header.num_elements) &&
                 (params->expected_num_elements == 0 ||
                  header.num_elements == params->expected_num_elements) &&
                 context->ClaimMemory(data, header.num_bytes))) {
        return static_cast<const Array_Data*>(data)->ValidateElements(context, params);
      }
    }
    return ValidateAndReport(data, context, params);
  }

  ALWAYS_INLINE uint32_t size() const { return header_.num_elements; }
  const ArrayHeader& header() const { return header_; }

  StorageType* storage() {
    return reinterpret_cast<StorageType*>(reinterpret_cast<uint8_t*>(this) + sizeof(ArrayHeader));
  }
  ALWAYS_INLINE const StorageType* storage() const {
    return reinterpret_cast<const StorageType*>(reinterpret_cast<const uint8_t*>(this) +
                                                sizeof(ArrayHeader));
  }

  // Element access; bounds are the caller's (a DCHECK here).
  T at(uint32_t index) const
    requires(std::is_same_v<T, bool>)
  {
    return (storage()[index / 8] >> (index % 8)) & 1;
  }
  void set(uint32_t index, bool value)
    requires(std::is_same_v<T, bool>)
  {
    const uint8_t bit = static_cast<uint8_t>(1u << (index % 8));
    storage()[index / 8] = value ? (storage()[index / 8] | bit) : (storage()[index / 8] & ~bit);
  }
  T& at(uint32_t index)
    requires(!std::is_same_v<T, bool>)
  {
    return storage()[index];
  }
  ALWAYS_INLINE const T& at(uint32_t index) const
    requires(!std::is_same_v<T, bool>)
  {
    return storage()[index];
  }

 private:
  // The header checks in order, each reporting its error; out of line and
  // cold to keep the fast path small.
  [[gnu::cold]] NOINLINE static bool ValidateAndReport(const void* data,
                                                       ValidationContext* context,
                                                       const ContainerValidateParams* params) {
    if (!IsAligned(data)) {
      ReportValidationError(context, VALIDATION_ERROR_MISALIGNED_OBJECT);
      return false;
    }
    if (!context->IsValidRange(data, sizeof(ArrayHeader))) {
      ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
      return false;
    }
    ArrayHeader header;
    memcpy(&header, data, sizeof(header));
    if (header.num_elements > Traits::kMaxNumElements ||
        header.num_bytes < Traits::GetStorageSize(header.num_elements)) {
      ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER);
      return false;
    }
    if (params->expected_num_elements != 0 &&
        header.num_elements != params->expected_num_elements) {
      ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_ARRAY_HEADER,
                            MakeMessageWithExpectedArraySize(
                                "fixed-size array has wrong number of elements",
                                header.num_elements, params->expected_num_elements));
      return false;
    }
    if (!context->ClaimMemory(data, header.num_bytes)) {
      ReportValidationError(context, VALIDATION_ERROR_ILLEGAL_MEMORY_RANGE);
      return false;
    }
    return static_cast<const Array_Data*>(data)->ValidateElements(context, params);
  }

  bool ValidateElements(ValidationContext* context, const ContainerValidateParams* params) const {
    const uint32_t n = size();
    if constexpr (std::is_same_v<T, bool>) {
      return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
      if constexpr (std::is_same_v<T, int32_t>) {
        if (params->validate_enum_func) {
          for (uint32_t i = 0; i < n; ++i) {
            if (!params->validate_enum_func(at(i), context))
              return false;
          }
        }
      }
      return true;
    } else if constexpr (IsPointer<T>::value) {
      using Target = typename T::BaseType;
      for (uint32_t i = 0; i < n; ++i) {
        if (at(i).is_null()) {
          if (params->element_is_nullable)
            continue;
          ReportArrayElementValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
                                            "null in array expecting valid pointers", n, i);
          return false;
        }
        bool ok;
        if constexpr (ContainerDataType<Target>)
          ok = ValidateContainerPointer(at(i), context, params->element_validate_params);
        else
          ok = ValidateStructPointer(at(i), context);
        if (!ok)
          return false;
      }
      return true;
    } else if constexpr (kIsHandleType<T>) {
      for (uint32_t i = 0; i < n; ++i) {
        if (!params->element_is_nullable && !IsHandleOrInterfaceValid(at(i))) {
          ReportArrayElementValidationError(
              context, VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE,
              "invalid handle or interface ID in array expecting valid handles or interface IDs",
              n, i);
          return false;
        }
        if (!ValidateHandleOrInterface(at(i), context))
          return false;
      }
      return true;
    } else {
      static_assert(UnionDataType<T>, "array element must be a number, pointer, handle or union");
      for (uint32_t i = 0; i < n; ++i) {
        if (!params->element_is_nullable && IsUnionDataNull(&at(i))) {
          ReportArrayElementValidationError(context, VALIDATION_ERROR_UNEXPECTED_NULL_POINTER,
                                            "null in array expecting valid unions", n, i);
          return false;
        }
        if (!ValidateInlinedUnion(at(i), context))
          return false;
      }
      return true;
    }
  }

  ArrayHeader header_;
  // Elements follow.
};

using String_Data = Array_Data<char>;

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_ARRAY_INTERNAL_H_

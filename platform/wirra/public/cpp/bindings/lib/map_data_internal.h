#ifndef WIRRA_PUBLIC_CPP_BINDINGS_LIB_MAP_DATA_INTERNAL_H_
#define WIRRA_PUBLIC_CPP_BINDINGS_LIB_MAP_DATA_INTERNAL_H_

#include <string.h>

#include "wirra/public/cpp/bindings/lib/array_internal.h"
#include "wirra/public/cpp/bindings/lib/bindings_internal.h"
#include "wirra/public/cpp/bindings/lib/validation_util.h"

namespace wirra::internal {

// Map: a 24-byte record (version 0) pointing to a key array and a value
// array of equal counts; entry i is (keys[i], values[i]).
template <typename Key, typename Value>
class Map_Data {
 public:
  static constexpr uint32_t kSize = 24;

  // Constructed in zero-filled buffer memory.
  Map_Data() { WriteStructHeader(this, kSize, 0); }

  // |params| gives the key rule (key_validate_params) and the value rule
  // (element_validate_params).
  static bool Validate(const void* data,
                       ValidationContext* context,
                       const ContainerValidateParams* params) {
    if (!data)
      return true;
    if (!params)
      params = &kDefaultContainerValidateParams;
    if (!ValidateStructHeaderAndClaimMemory(data, context))
      return false;
    StructHeader header;
    memcpy(&header, data, sizeof(header));
    if (header.num_bytes != kSize || header.version != 0) {
      ReportValidationError(context, VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER);
      return false;
    }
    const Map_Data* map = static_cast<const Map_Data*>(data);
    if (!ValidatePointerNonNullable(map->keys, 0, context) ||
        !ValidateContainerPointer(map->keys, context, params->key_validate_params)) {
      return false;
    }
    if (!ValidatePointerNonNullable(map->values, 1, context) ||
        !ValidateContainerPointer(map->values, context, params->element_validate_params)) {
      return false;
    }
    if (map->keys.Get()->size() != map->values.Get()->size()) {
      ReportValidationError(context, VALIDATION_ERROR_DIFFERENT_SIZED_ARRAYS_IN_MAP);
      return false;
    }
    return true;
  }

  StructHeader header_;
  Pointer<Array_Data<Key>> keys;
  Pointer<Array_Data<Value>> values;
};

}  // namespace wirra::internal

#endif  // WIRRA_PUBLIC_CPP_BINDINGS_LIB_MAP_DATA_INTERNAL_H_

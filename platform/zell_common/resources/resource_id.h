#ifndef ZELL_COMMON_RESOURCES_RESOURCE_ID_H_
#define ZELL_COMMON_RESOURCES_RESOURCE_ID_H_

#include <stddef.h>
#include <stdint.h>

#include "base/types/id_type.h"

namespace zell {

// The 32-bit id of a resource that a client lends with its frames. Each
// client chooses its own ids; the display maps them to ids of its own.
using ResourceId = base::IdTypeU32<class ResourceIdTag>;

// Id 0 names no resource: lookups with it find nothing.
inline constexpr ResourceId kInvalidResourceId;

// Hashes a resource id as its 32-bit value.
struct ResourceIdHasher {
  size_t operator()(const ResourceId& id) const {
    return static_cast<size_t>(id.GetUnsafeValue());
  }
};

}  // namespace zell

#endif  // ZELL_COMMON_RESOURCES_RESOURCE_ID_H_

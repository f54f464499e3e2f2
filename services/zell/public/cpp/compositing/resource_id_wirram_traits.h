/*
 * Carries a resource id as a plain uint32 and checks it only on reading: a reserved id can be
 * written, but the receiver then fails to read it.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_ID_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_ID_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "services/zell/public/wirram/compositing/resource_id.wirram-shared.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/resources/resource_id.h"

namespace wirra {

// The 3001 values from 4294964295 up are reserved and refused.
template <>
struct StructTraits<zell::wirram::ResourceIdDataView, zell::ResourceId> {
  static constexpr uint32_t kFirstReserved = 4294964295u;
  static uint32_t value(const zell::ResourceId& id) { return id.GetUnsafeValue(); }
  static bool Read(zell::wirram::ResourceIdDataView data, zell::ResourceId* out) {
    // 4294964294 is still read, while 4294964295 is refused and leaves `out` unchanged.
    if (data.value() >= kFirstReserved)
      return false;
    *out = zell::ResourceId::FromUnsafeValue(data.value());
    return true;
  }
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_RESOURCE_ID_WIRRAM_TRAITS_H_

#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_LOCAL_SURFACE_ID_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_LOCAL_SURFACE_ID_WIRRAM_TRAITS_H_

#include <stdint.h>

#include "base/unguessable_token.h"
#include "services/zell/public/wirram/compositing/local_surface_id.wirram-shared.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/surfaces/local_surface_id.h"

namespace wirra {

// Reading refuses an id that is not valid: a parent or child sequence
// number of 0, or the empty embed token (which the token reader refuses).
template <>
struct StructTraits<zell::wirram::LocalSurfaceIdDataView, zell::LocalSurfaceId> {
  static uint32_t parent_sequence_number(const zell::LocalSurfaceId& id) {
    return id.parent_sequence_number();
  }
  static uint32_t child_sequence_number(const zell::LocalSurfaceId& id) {
    return id.child_sequence_number();
  }
  static const base::UnguessableToken& embed_token(const zell::LocalSurfaceId& id) {
    return id.embed_token();
  }
  static bool Read(zell::wirram::LocalSurfaceIdDataView data, zell::LocalSurfaceId* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_LOCAL_SURFACE_ID_WIRRAM_TRAITS_H_

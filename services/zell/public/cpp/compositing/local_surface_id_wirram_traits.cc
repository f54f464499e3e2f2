/*
 * Rebuilds a local surface id from its message: the token is read first, then the id is built
 * whole and is_valid() decides the result.
 */
#include "services/zell/public/cpp/compositing/local_surface_id_wirram_traits.h"

#include "services/zell/public/wirram/compositing/local_surface_id.wirram.h"

namespace wirra {

// static
bool StructTraits<zell::wirram::LocalSurfaceIdDataView, zell::LocalSurfaceId>::Read(
    zell::wirram::LocalSurfaceIdDataView data,
    zell::LocalSurfaceId* out) {
  base::UnguessableToken embed_token;
  if (!data.ReadEmbedToken(&embed_token))
    return false;
  *out = zell::LocalSurfaceId(data.parent_sequence_number(), data.child_sequence_number(),
                              embed_token);
  // The value in out is already overwritten when this gives false.
  return out->is_valid();
}

}  // namespace wirra

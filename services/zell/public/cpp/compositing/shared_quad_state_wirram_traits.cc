/*
 * Rebuilds a shared quad state from its wire form directly in the caller's object, so a false
 * return can leave some fields already overwritten.
 */
#include "services/zell/public/cpp/compositing/shared_quad_state_wirram_traits.h"

#include "services/zell/public/wirram/compositing/shared_quad_state.wirram.h"

namespace wirra {

// static
bool StructTraits<zell::wirram::SharedQuadStateDataView, zell::SharedQuadState>::Read(
    zell::wirram::SharedQuadStateDataView data,
    zell::SharedQuadState* out) {
  if (!data.ReadQuadToTargetTransform(&out->quad_to_target_transform) ||
      !data.ReadQuadLayerRect(&out->quad_layer_rect) ||
      !data.ReadVisibleQuadLayerRect(&out->visible_quad_layer_rect) ||
      !data.ReadMaskFilterInfo(&out->mask_filter_info) || !data.ReadClipRect(&out->clip_rect)) {
    return false;
  }
  // Compared as a number before the cast below, so no value past the last enumerator becomes a
  // KvBlendMode; kLastMode itself still passes.
  if (data.blend_mode() > static_cast<uint32_t>(KvBlendMode::kLastMode))
    return false;
  out->are_contents_opaque = data.are_contents_opaque();
  out->opacity = data.opacity();
  out->blend_mode = static_cast<KvBlendMode>(data.blend_mode());
  out->sorting_context_id = data.sorting_context_id();
  out->is_fast_rounded_corner = data.is_fast_rounded_corner();
  return true;
}

}  // namespace wirra

/*
 * Describes to the bindings how the state shared by a group of quads is written and read. The
 * accessors supply its fields from a const object, the geometry by reference and the scalars by
 * value, and Read puts them back into a C++ struct. Transform, rectangles and mask filter info are
 * converted by the traits headers included here.
 */
#ifndef SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_QUAD_STATE_WIRRAM_TRAITS_H_
#define SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_QUAD_STATE_WIRRAM_TRAITS_H_

#include <stdint.h>

#include <optional>

#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_blend_mode.h"
#include "services/zell/public/wirram/compositing/shared_quad_state.wirram-shared.h"
#include "ui/gfx/wirram/geometry_wirram_traits.h"
#include "ui/gfx/wirram/mask_filter_info_wirram_traits.h"
#include "ui/gfx/wirram/transform_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"
#include "zell_common/quads/shared_quad_state.h"

namespace wirra {

// A blend mode beyond the 2D graphics library's last one is refused.
template <>
struct StructTraits<zell::wirram::SharedQuadStateDataView, zell::SharedQuadState> {
  using S = zell::SharedQuadState;
  static const gfx::Transform& quad_to_target_transform(const S& s) {
    return s.quad_to_target_transform;
  }
  static const gfx::Rect& quad_layer_rect(const S& s) { return s.quad_layer_rect; }
  static const gfx::Rect& visible_quad_layer_rect(const S& s) { return s.visible_quad_layer_rect; }
  static const gfx::MaskFilterInfo& mask_filter_info(const S& s) { return s.mask_filter_info; }
  // No clip rectangle and an empty one are different states, and the optional keeps them apart.
  static const std::optional<gfx::Rect>& clip_rect(const S& s) { return s.clip_rect; }
  static bool are_contents_opaque(const S& s) { return s.are_contents_opaque; }
  static float opacity(const S& s) { return s.opacity; }
  // Sent as a plain number rather than a wire enum, which is why Read has to check its range
  // itself.
  static uint32_t blend_mode(const S& s) { return static_cast<uint32_t>(s.blend_mode); }
  static int32_t sorting_context_id(const S& s) { return s.sorting_context_id; }
  static bool is_fast_rounded_corner(const S& s) { return s.is_fast_rounded_corner; }
  static bool Read(zell::wirram::SharedQuadStateDataView data, S* out);
};

}  // namespace wirra

#endif  // SERVICES_ZELL_PUBLIC_CPP_COMPOSITING_SHARED_QUAD_STATE_WIRRAM_TRAITS_H_

/*
 * Stores, compares and prints the layer properties that a run of quads shares. SetAll writes every
 * field except damage_list_index, which keeps its earlier value. Equals includes that index, while
 * ToString leaves it out, so two states can print the same text and still be unequal.
 */
#include "zell_common/quads/shared_quad_state.h"

#include <ostream>

#include "base/strings/stringprintf.h"

namespace zell {

SharedQuadState::SharedQuadState() = default;
SharedQuadState::SharedQuadState(const SharedQuadState&) = default;
SharedQuadState& SharedQuadState::operator=(const SharedQuadState&) = default;
SharedQuadState::~SharedQuadState() = default;

void SharedQuadState::SetAll(const gfx::Transform& transform,
                             const gfx::Rect& layer_rect,
                             const gfx::Rect& visible_layer_rect,
                             const gfx::MaskFilterInfo& filter_info,
                             const std::optional<gfx::Rect>& clip,
                             bool contents_opaque,
                             float opacity_f,
                             KvBlendMode blend,
                             int sorting_context,
                             bool fast_rounded_corner) {
  quad_to_target_transform = transform;
  quad_layer_rect = layer_rect;
  visible_quad_layer_rect = visible_layer_rect;
  mask_filter_info = filter_info;
  clip_rect = clip;
  are_contents_opaque = contents_opaque;
  opacity = opacity_f;
  blend_mode = blend;
  sorting_context_id = sorting_context;
  is_fast_rounded_corner = fast_rounded_corner;
}

// Every field has to match exactly, opacity included, with no tolerance for rounding. Two states
// given the same SetAll arguments still differ if one has a damage index of 3 and the other has
// none.
bool SharedQuadState::Equals(const SharedQuadState& other) const {
  return quad_to_target_transform == other.quad_to_target_transform &&
         quad_layer_rect == other.quad_layer_rect &&
         visible_quad_layer_rect == other.visible_quad_layer_rect &&
         mask_filter_info == other.mask_filter_info && clip_rect == other.clip_rect &&
         are_contents_opaque == other.are_contents_opaque && opacity == other.opacity &&
         blend_mode == other.blend_mode && sorting_context_id == other.sorting_context_id &&
         is_fast_rounded_corner == other.is_fast_rounded_corner &&
         damage_list_index == other.damage_list_index;
}

std::string SharedQuadState::ToString() const {
  // The temporary strings behind the c_str() pointers live until the end of the full return
  // expression, so they outlast the formatting call. The blend mode is printed as its number, and
  // a missing clip as "none", which keeps it distinct from an empty clip rect.
  return base::StringPrintf(
      "SharedQuadState(transform: %s, layer: %s, visible layer: %s, mask: %s, clip: %s, "
      "opaque: %d, opacity: %g, blend mode: %d, sorting context: %d, fast rounded corner: %d)",
      quad_to_target_transform.ToString().c_str(), quad_layer_rect.ToString().c_str(),
      visible_quad_layer_rect.ToString().c_str(), mask_filter_info.ToString().c_str(),
      clip_rect ? clip_rect->ToString().c_str() : "none", are_contents_opaque,
      static_cast<double>(opacity), static_cast<int>(blend_mode), sorting_context_id,
      is_fast_rounded_corner);
}

std::ostream& operator<<(std::ostream& out, const SharedQuadState& state) {
  return out << state.ToString();
}

}  // namespace zell

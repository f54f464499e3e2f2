#ifndef ZELL_COMMON_QUADS_SHARED_QUAD_STATE_H_
#define ZELL_COMMON_QUADS_SHARED_QUAD_STATE_H_

#include <stddef.h>

#include <iosfwd>
#include <optional>
#include <string>

#include "gfx/geometry/mask_filter_info.h"
#include "gfx/geometry/rect.h"
#include "gfx/geometry/transform.h"
#include "kelvar/core/kv_blend_mode.h"

namespace base::trace_event {
class TracedValue;
}  // namespace base::trace_event

namespace zell {

// What a run of quads of one layer shares: where the layer's space maps to in
// its render pass, the layer's rects, mask, clip, opacity and blending.
class SharedQuadState {
 public:
  SharedQuadState();
  SharedQuadState(const SharedQuadState&);
  SharedQuadState& operator=(const SharedQuadState&);
  ~SharedQuadState();

  void SetAll(const gfx::Transform& transform,
              const gfx::Rect& layer_rect,
              const gfx::Rect& visible_layer_rect,
              const gfx::MaskFilterInfo& filter_info,
              const std::optional<gfx::Rect>& clip,
              bool contents_opaque,
              float opacity_f,
              KvBlendMode blend,
              int sorting_context,
              bool fast_rounded_corner);

  // Same as SetAll's fields (the overlay damage index included).
  bool Equals(const SharedQuadState& other) const;

  // "SharedQuadState(transform: ..., layer: ..., ...)".
  std::string ToString() const;
  void AsValueInto(base::trace_event::TracedValue* value) const;

  // Maps the quads' layer space to the space of their render pass.
  gfx::Transform quad_to_target_transform;
  // The layer's bounds, and the part of them that is visible, in layer space.
  gfx::Rect quad_layer_rect;
  gfx::Rect visible_quad_layer_rect;
  // Rounded-corner bounds and gradient mask, in target space.
  gfx::MaskFilterInfo mask_filter_info;
  // In target space.
  std::optional<gfx::Rect> clip_rect;
  // Whether the layer's content covers every pixel of its rect opaquely.
  bool are_contents_opaque = false;
  float opacity = 1.0f;
  KvBlendMode blend_mode = KvBlendMode::kSrcOver;
  // Non-zero: the quads belong to a 3D rendering context sorted together.
  int sorting_context_id = 0;
  // The rounded corners may be drawn by a cheaper method.
  bool is_fast_rounded_corner = false;
  // Set by the display's aggregation: an index into the frame's surface
  // damage rect list, the entry that holds the damage of these quads.
  std::optional<size_t> damage_list_index;
};

std::ostream& operator<<(std::ostream& out, const SharedQuadState& state);

}  // namespace zell

#endif  // ZELL_COMMON_QUADS_SHARED_QUAD_STATE_H_
